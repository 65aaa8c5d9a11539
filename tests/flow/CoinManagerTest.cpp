/*
 * Checks the coin wallet: how it comes into being at start-up, how it reads and saves its balance
 * in the preferences, and whom it tells of a change. A test that needs a stored balance writes it
 * after making the world and before LoadFirstScene, because the wallet takes it up during that
 * load. Later calls go through CoinManager::Instance, which must keep pointing at the first wallet
 * for as long as that one lives.
 */
#include "game/flow/CoinManager.h"

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/core/StartupHooks.h"
#include "engine/prefs/Prefs.h"
#include "game/GameStartup.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;
using engine::Prefs;

namespace {

// Loads a first scene the way the app does, so that the start-up hook runs.
void LoadFirstScene(
    TestWorld& world, engine::SceneBuilder builder = [](engine::Scene&) {}) {
    RegisterGameStartupHooks();
    world.LoadScene("First", std::move(builder));
}

}  // namespace

TEST(CoinManager, TheStartupHookMakesOnePersistentWalletThatReadsTheStoredBalance) {
    struct Case {
        bool stored;
        int value;
        int reads;
    };
    // Nothing stored reads as 0, 120 reads as 120, and a negative balance such as -5 is raised to
    // 0.
    for (auto c : {Case{false, 0, 0}, Case{true, 120, 120}, Case{true, -5, 0}}) {
        TestWorld world;
        if (c.stored) Prefs::SetInt("Player.Coins", c.value);
        LoadFirstScene(world);
        CoinManager* wallet = CoinManager::Instance();
        ASSERT_NE(wallet, nullptr);
        EXPECT_EQ(wallet->gameObject()->name(), "CoinManager");
        EXPECT_TRUE(wallet->gameObject()->scene()->IsPersistent());
        EXPECT_EQ(wallet->Coins(), c.reads);
    }
}

TEST(CoinManager, AddingSavesRaisesTheNewBalanceAndSaturates) {
    TestWorld world;
    // Only 50 coins fit below the largest int, so adding 100 must stop at 2147483647 instead of
    // wrapping to a negative number.
    Prefs::SetInt("Player.Coins", 2147483647 - 50);
    LoadFirstScene(world);
    CoinManager* wallet = CoinManager::Instance();
    std::vector<int> raised;
    wallet->CoinsChanged.Add([&raised](int coins) { raised.push_back(coins); });
    // Zero and negative amounts are ignored: coins can't be taken away through this call, and
    // listeners hear nothing.
    wallet->AddCoins(0);
    wallet->AddCoins(-10);
    EXPECT_TRUE(raised.empty());
    wallet->AddCoins(100);
    EXPECT_EQ(wallet->Coins(), 2147483647);
    EXPECT_EQ(Prefs::GetInt("Player.Coins"), 2147483647);
    // AddCoins writes the preferences out itself, so no later save is needed.
    EXPECT_FALSE(Prefs::Current().HasUnsavedChanges());
    EXPECT_EQ(raised, std::vector<int>{2147483647});
}

TEST(CoinManager, EachChangeOfTheBalanceIsTracedWithTheAmountAdded) {
    TestWorld world;
    TraceRecorder trace;
    Prefs::SetInt("Player.Coins", 2147483647 - 50);
    LoadFirstScene(world);
    CoinManager* wallet = CoinManager::Instance();
    wallet->AddCoins(0);
    wallet->AddCoins(20);
    wallet->AddCoins(100);
    wallet->AddCoins(5);  // already full: nothing changes
    const auto events = trace.Events("coins");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["amount"], 20);
    EXPECT_EQ(events[0]["balance"], 2147483647 - 30);
    // Of the 100 coins asked for only 30 still fitted, and the trace reports what was really
    // added.
    EXPECT_EQ(events[1]["amount"], 30);
    EXPECT_EQ(events[1]["balance"], 2147483647);
}

TEST(CoinManager, ASecondWalletInALaterSceneRemovesItselfAndTheFirstKeepsItsListeners) {
    TestWorld world;
    LoadFirstScene(world);
    CoinManager* first = CoinManager::Instance();
    first->AddCoins(30);
    int heard = 0;
    // Added after the first 30 coins, so the count covers only what follows the second scene.
    first->CoinsChanged.Add([&heard](int) { ++heard; });
    engine::Ref<GameObject> second;
    world.LoadScene("Second", [&second](engine::Scene&) {
        second = GameObject::Create("Another Wallet");
        second->AddComponent<CoinManager>();
    });
    // The surplus wallet is gone after this frame, with its whole object.
    world.Step();
    EXPECT_FALSE(second);
    ASSERT_EQ(CoinManager::Instance(), first);
    first->AddCoins(5);
    EXPECT_EQ(first->Coins(), 35);
    EXPECT_EQ(heard, 1);
}

TEST(CoinManager, AnAdoptedInactiveWalletKeepsTheStoredBalanceBeforeItWakes) {
    TestWorld world;
    Prefs::SetInt("Player.Coins", 500);
    // The wallet is switched off while the scene is still being built, so it hasn't woken when the
    // start-up hook finds it. The hook must adopt it and not make another.
    LoadFirstScene(world, [](engine::Scene&) {
        auto* go = GameObject::Create("Wallet");
        go->AddComponent<CoinManager>();
        go->SetActive(false);
    });
    CoinManager* wallet = CoinManager::Instance();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->gameObject()->name(), "Wallet");
    EXPECT_FALSE(wallet->gameObject()->scene()->IsPersistent()) << "persistent only once it wakes";
    // The stored 500 has to be known already: a sum begun at zero would save 10 over it.
    wallet->AddCoins(10);
    EXPECT_EQ(Prefs::GetInt("Player.Coins"), 510) << "never a sum counted from zero";
    wallet->gameObject()->SetActive(true);
    EXPECT_TRUE(wallet->gameObject()->scene()->IsPersistent());
    EXPECT_EQ(wallet->Coins(), 510);
}

TEST(CoinManager, InstanceReadsEmptyOnceItsObjectIsGone) {
    TestWorld world;
    LoadFirstScene(world);
    engine::Destroy(CoinManager::Instance()->gameObject());
    // The destruction has taken effect once the frame is over.
    world.Step();
    EXPECT_EQ(CoinManager::Instance(), nullptr);
}
