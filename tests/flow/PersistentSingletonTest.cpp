#include "game/PersistentSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "game/ads/Ads_Manager.h"
#include "game/flow/AudioManager.h"
#include "game/flow/CoinManager.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The first service to wake is kept across a scene load; a copy brought by the next scene
// removes its whole object; once the kept one is destroyed the place reads empty.
template <class T>
void KeepsTheFirstAcrossLoadsAndDropsLaterCopies() {
    SCOPED_TRACE(T::kTypeName);
    TestWorld world;
    Ref<GameObject> first;
    world.LoadScene("First", [&first](engine::Scene&) {
        first = GameObject::Create("Service");
        first->AddComponent<T>();
    });
    ASSERT_TRUE(first);
    ASSERT_EQ(PersistentSingleton<T>::Instance(), first->GetComponent<T>());
    EXPECT_TRUE(first->scene()->IsPersistent());

    Ref<GameObject> copy;
    world.LoadScene("Second", [&copy](engine::Scene&) {
        copy = GameObject::Create("Service Copy");
        copy->AddComponent<T>();
    });
    world.Step();
    EXPECT_FALSE(copy) << "the copy's object is destroyed";
    ASSERT_TRUE(first) << "the first outlives the load";
    EXPECT_EQ(PersistentSingleton<T>::Instance(), first->GetComponent<T>());

    engine::Destroy(first.get());
    world.Step();
    EXPECT_EQ(PersistentSingleton<T>::Instance(), nullptr);
}

}  // namespace

TEST(PersistentSingleton, EachServiceKeepsTheFirstAcrossLoadsAndDropsLaterCopies) {
    KeepsTheFirstAcrossLoadsAndDropsLaterCopies<Ads_Manager>();
    KeepsTheFirstAcrossLoadsAndDropsLaterCopies<AudioManager>();
    KeepsTheFirstAcrossLoadsAndDropsLaterCopies<CoinManager>();
}
