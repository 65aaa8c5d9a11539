/*
 * Keeps the coin balance in memory and writes it through to the preferences on every addition.
 * Awake, adoption, reads and additions all pass through LoadBalanceOnce, so the stored value is in
 * place before anything uses or changes it.
 */
#include "game/flow/CoinManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Trace.h"
#include "engine/prefs/Prefs.h"
#include "game/PersistentSingleton.h"

CoinManager* CoinManager::Instance() {
    return PersistentSingleton<CoinManager>::Instance();
}

void CoinManager::EnsureInstance() {
    if (Instance()) return;
    if (auto* found = engine::FindObjectOfType<CoinManager>(true)) {
        PersistentSingleton<CoinManager>::Adopt(found);
        // A wallet adopted before its own creation step must still know the stored balance, so
        // that an early add never overwrites it with a sum counted from zero.
        found->LoadBalanceOnce();
        return;
    }
    engine::GameObject::Create("CoinManager")->AddComponent<CoinManager>();
}

void CoinManager::Awake() {
    if (!PersistentSingleton<CoinManager>::Claim(this)) return;
    LoadBalanceOnce();
}

void CoinManager::OnDestroy() {
    PersistentSingleton<CoinManager>::Release(this);
}

// Reads the preferences once; later calls keep the balance in memory. A missing or negative stored
// value counts as zero.
void CoinManager::LoadBalanceOnce() {
    if (balanceLoaded) return;
    balanceLoaded = true;
    coins = std::max(0, engine::Prefs::GetInt(CoinsKey, 0));
}

int CoinManager::Coins() {
    LoadBalanceOnce();
    return coins;
}

void CoinManager::AddCoins(int amount) {
    if (amount <= 0) return;
    LoadBalanceOnce();
    // Summing in 64 bits avoids int overflow before the clamp: 2147483640 plus 100 becomes
    // 2147483647, and the trace reports 7 as the amount.
    int64_t sum = int64_t(coins) + int64_t(amount);
    const int before = coins;
    coins = static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    // At the cap nothing is traced, yet the balance is still saved and listeners are still told.
    if (coins != before && engine::Trace::On())
        engine::Trace::Emit("coins", {{"amount", coins - before}, {"balance", coins}});
    engine::Prefs::SetInt(CoinsKey, coins);
    engine::Prefs::Save();
    if (CoinsChanged.Count() > 0) CoinsChanged.Invoke(coins);
}
