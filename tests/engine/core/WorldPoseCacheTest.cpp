#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldPoseWatcher.h"
#include "engine/math/Matrix4x4.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The world pose as a walk up the hierarchy computes it, with no cache: what a cached read must
// equal to the last bit, since traces of seeded matches must not change.
Matrix4x4 WalkMatrix(const Transform* t) {
    Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? WalkMatrix(t->parent()) * local : local;
}
Quaternion WalkRotation(const Transform* t) {
    return t->parent() ? WalkRotation(t->parent()) * t->localRotation() : t->localRotation();
}
Vector3 WalkPosition(const Transform* t) {
    return t->parent() ? WalkMatrix(t->parent()).MultiplyPoint3x4(t->localPosition()) : t->localPosition();
}

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

Vector3 RandomVector(float range) {
    return Vector3(engine::Random::Range(-range, range), engine::Random::Range(-range, range),
                   engine::Random::Range(-range, range));
}

// Counts what it hears.
class Listener final : public engine::WorldPoseWatcher {
public:
    int heard = 0;

protected:
    void OnWorldPoseStale() override { ++heard; }
};

}  // namespace

TEST(WorldPoseCache, EveryEditOfAnAncestorReachesTheDescendantsBitForBit) {
    TestWorld world;
    engine::Random::InitState(7);
    std::vector<Transform*> nodes;
    for (int i = 0; i < 24; ++i) {
        Transform* parent =
            nodes.empty() || i % 5 == 0 ? nullptr : nodes[engine::Random::Range(0, (int)nodes.size())];
        nodes.push_back(GameObject::Create("Node", parent)->transform());
        nodes.back()->SetLocalPosition(RandomVector(3));
        nodes.back()->SetLocalRotation(Quaternion::Euler(RandomVector(180)));
    }
    // What each node looked like and which world version it had when last seen.
    std::vector<Matrix4x4> seen(nodes.size());
    std::vector<uint64_t> seenVersion(nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
        seen[k] = WalkMatrix(nodes[k]);
        seenVersion[k] = nodes[k]->worldVersion();
    }
    for (int step = 0; step < 400; ++step) {
        Transform* t = nodes[engine::Random::Range(0, (int)nodes.size())];
        switch (engine::Random::Range(0, 7)) {
            case 0:
                t->SetLocalPosition(RandomVector(3));
                break;
            case 1:
                t->SetLocalRotation(Quaternion::Euler(RandomVector(180)));
                break;
            case 2:
                t->SetLocalScale(Vector3::one() + RandomVector(0.5f));
                break;
            case 3:
                t->SetPosition(RandomVector(5));
                break;
            case 4:
                t->Rotate(RandomVector(30), engine::Space::World);
                break;
            case 5: {
                Transform* other = nodes[engine::Random::Range(0, (int)nodes.size())];
                t->SetParent(other == t ? nullptr : other,
                             engine::Random::Range(0, 2) == 0);  // cycles are refused
                break;
            }
            default:
                t->SetParent(nullptr, true);
                break;
        }
        // Read in a shuffled order so that a child is sometimes cached before its parent is read.
        for (size_t k = 0; k < nodes.size(); ++k) {
            const Transform* n = nodes[(k * 7 + static_cast<size_t>(step)) % nodes.size()];
            ASSERT_TRUE(SameBits(n->localToWorldMatrix(), WalkMatrix(n))) << "step " << step;
            ASSERT_TRUE(SameBits(n->rotation(), WalkRotation(n))) << "step " << step;
            ASSERT_TRUE(SameBits(n->position(), WalkPosition(n))) << "step " << step;
        }
        // A world pose that changed always shows as a new world version (what physics relies on to
        // sync only what moved); asking twice with no change in between gives the same one.
        for (size_t k = 0; k < nodes.size(); ++k) {
            Matrix4x4 now = WalkMatrix(nodes[k]);
            uint64_t version = nodes[k]->worldVersion();
            if (!SameBits(now, seen[k])) {
                ASSERT_NE(version, seenVersion[k]) << "step " << step << " node " << k;
            }
            ASSERT_EQ(version, nodes[k]->worldVersion());
            seen[k] = now;
            seenVersion[k] = version;
        }
    }
}

TEST(WorldPoseCache, AMovedGrandparentMovesACachedGrandchild) {
    TestWorld world;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    auto* c = GameObject::Create("C", b->transform());
    c->transform()->SetLocalPosition(Vector3(0, 0, 1));
    EXPECT_EQ(c->transform()->position(), Vector3(0, 0, 1));  // now cached
    a->transform()->SetPosition(Vector3(5, 0, 0));
    EXPECT_EQ(c->transform()->position(), Vector3(5, 0, 1));
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(c->transform()->position().x, 6.0f, 1e-5f);
    EXPECT_NEAR(c->transform()->forward().x, 1.0f, 1e-5f);
    // Leaving the hierarchy keeps the world pose; the old parent no longer moves it.
    c->transform()->SetParent(nullptr, true);
    a->transform()->SetPosition(Vector3(-9, 0, 0));
    EXPECT_NEAR(c->transform()->position().x, 6.0f, 1e-5f);
}

// Physics syncs only the bodies and colliders whose watched transforms said they went stale, so a
// world version that moves on unheard would leave a collider where it was.
TEST(WorldPoseWatcher, HearsEveryChangeOfItsTransformsWorldVersion) {
    TestWorld world;
    engine::Random::InitState(11);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 16; ++i) {
        Transform* parent = objects.empty() || i % 4 == 0
                                ? nullptr
                                : objects[engine::Random::Range(0, (int)objects.size())]->transform();
        objects.push_back(GameObject::Create("Node", parent));
        objects.back()->transform()->SetLocalPosition(RandomVector(3));
    }
    std::vector<Listener> listeners(objects.size());
    std::vector<uint64_t> seenVersion(objects.size());
    std::vector<int> heardWhenSeen(objects.size());
    for (size_t k = 0; k < objects.size(); ++k) {
        listeners[k].Watch(objects[k]->transform());
        seenVersion[k] = objects[k]->transform()->worldVersion();
    }
    for (int step = 0; step < 300; ++step) {
        GameObject* go = objects[engine::Random::Range(0, (int)objects.size())];
        Transform* t = go->transform();
        // Sometimes two edits with nothing read between them: the first one leaves the pose stale.
        for (int edits = engine::Random::Range(1, 3); edits > 0; --edits) {
            switch (engine::Random::Range(0, 6)) {
                case 0:
                    t->SetLocalPosition(RandomVector(3));
                    break;
                case 1:
                    t->SetLocalRotation(Quaternion::Euler(RandomVector(180)));
                    break;
                case 2:
                    t->SetLocalScale(Vector3::one() + RandomVector(0.5f));
                    break;
                case 3: {
                    Transform* other = objects[engine::Random::Range(0, (int)objects.size())]->transform();
                    t->SetParent(other == t ? nullptr : other, engine::Random::Range(0, 2) == 0);
                    break;
                }
                case 4:
                    // A new transform takes over the object, and with it the old one's watchers.
                    go->AddComponent<Transform>();
                    t = go->transform();
                    break;
                default:
                    t->SetParent(nullptr, true);
                    break;
            }
        }
        for (size_t k = 0; k < objects.size(); ++k) {
            const Transform* now = objects[k]->transform();
            ASSERT_EQ(listeners[k].watched(), now) << "step " << step << " node " << k;
            uint64_t version = now->worldVersion();
            if (version != seenVersion[k]) {
                ASSERT_GT(listeners[k].heard, heardWhenSeen[k]) << "step " << step << " node " << k;
            }
            seenVersion[k] = version;
            heardWhenSeen[k] = listeners[k].heard;
        }
    }
}

TEST(WorldPoseWatcher, WatchersComeAndGoWithoutDisturbingEachOtherOrTheirTransforms) {
    TestWorld world;
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Listener first, second, third;
    first.Watch(a);
    second.Watch(a);
    third.Watch(a);
    // A pose nobody has read since it last changed is stale already: reading it makes the next
    // change one that moves the world version on.
    a->worldVersion();
    a->SetLocalPosition(Vector3(1, 0, 0));
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 1);
    EXPECT_EQ(third.heard, 1);

    // The one in the middle of the transform's list goes elsewhere; the others still hear.
    second.Watch(b);
    a->worldVersion();
    b->worldVersion();
    a->SetLocalPosition(Vector3(2, 0, 0));
    b->SetLocalPosition(Vector3(2, 0, 0));
    EXPECT_EQ(first.heard, 2);
    EXPECT_EQ(second.heard, 2);
    EXPECT_EQ(third.heard, 2);

    // One that stops, and one that is destroyed while watching, hear nothing more, and the
    // transform goes on without them.
    first.Watch(nullptr);
    EXPECT_EQ(first.watched(), nullptr);
    {
        Listener shortLived;
        shortLived.Watch(a);
    }
    a->worldVersion();
    a->SetLocalPosition(Vector3(3, 0, 0));
    EXPECT_EQ(first.heard, 2);
    EXPECT_EQ(third.heard, 3);

    // A transform destroyed with its object lets its watchers go.
    engine::Destroy(a->gameObject());
    world.Step();
    EXPECT_EQ(third.watched(), nullptr);
    EXPECT_EQ(second.watched(), b);
}
