#include "game/ai/HiderTarget.h"

#include <gtest/gtest.h>

#include "game/GameStartup.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;

namespace {
struct Registered {
    Registered() { RegisterGameStartupHooks(); }
};
}  // namespace

TEST(HiderTarget, TheCountFollowsEnableDisableAndCatch) {
    Registered hooks;
    TestWorld world;
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 0);
    auto* a = GameObject::Create("A")->AddComponent<HiderTarget>();
    auto* b = GameObject::Create("B")->AddComponent<HiderTarget>();
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 2);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 1);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 2);

    std::vector<HiderTarget*> caught;
    HiderTarget::KnockedDown().Add([&caught](HiderTarget* h) {
        EXPECT_EQ(HiderTarget::RemainingActiveCount(), 1) << "the count drops before listeners hear of it";
        caught.push_back(h);
    });
    EXPECT_TRUE(a->Catch());
    EXPECT_FALSE(a->Catch());
    EXPECT_EQ(caught, std::vector<HiderTarget*>{a});
    a->enabled = false;
    a->enabled = true;
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 1) << "a caught hider never counts again";
}

TEST(HiderTarget, TheStartupHookEmptiesTheRegistry) {
    Registered hooks;
    {
        TestWorld world;
        GameObject::Create("A")->AddComponent<HiderTarget>();
        HiderTarget::KnockedDown().Add([](HiderTarget*) {});
    }
    TestWorld world;  // runs the earliest start-up stage again
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 0);
    EXPECT_EQ(HiderTarget::KnockedDown().Count(), 0u);
}
