#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// The player's coin balance: one persistent wallet for the whole run, stored under "Player.Coins"
// and announced whenever it grows. Coins are only ever added.
class CoinManager final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(CoinManager, 0)
    PLEXO_SINGLE_INSTANCE()

    static constexpr const char* CoinsKey = "Player.Coins";

    // The live wallet, or nullptr once its object is gone.
    static CoinManager* Instance();
    // Start-up hook: adopts a wallet already in the first scene (inactive ones too), else makes one.
    static void EnsureInstance();

    int Coins();
    // Adds a positive amount, saturating at the largest int, saves and raises CoinsChanged.
    void AddCoins(int amount);

    engine::Event<int> CoinsChanged;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadBalanceOnce();

    int coins = 0;
    bool balanceLoaded = false;
};
