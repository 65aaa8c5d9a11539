#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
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
