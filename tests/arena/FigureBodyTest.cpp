/*
 * Checks the body that content::MakeFigureBody hangs under a figure: its place, size and facing,
 * the colours of its materials, and the refusal of a null figure. The first two tests build the
 * same red and blue pair through TwoFigures, then measure the finished renderers, found either by
 * walking the figure's children or by name with Part.
 */
#include "content/arena/FigureBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

struct Figures {
    GameObject* red;
    GameObject* blue;
    GameObject* redBody;
    GameObject* blueBody;
};

Figures TwoFigures() {
    Figures f{};
    f.red = GameObject::Create("Red Figure");
    // Red is moved and turned before its body is made, so a body placed in world space instead of
    // relative to its figure would fail the checks.
    f.red->transform()->SetPosition(Vector3(3, 0.5f, 5));
    f.red->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    f.blue = GameObject::Create("Blue Figure");
    f.redBody = content::MakeFigureBody(f.red, Color(0.9f, 0.2f, 0.2f));
    f.blueBody = content::MakeFigureBody(f.blue, Color(0.2f, 0.3f, 0.9f));
    return f;
}

// Gives null both when the body has no such child and when the child has no renderer.
engine::Renderer* Part(GameObject* body, const std::string& name) {
    engine::Transform* t = body->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr;
}

}  // namespace

TEST(FigureBody, StandsOnTheFigureFeetUpAbout1Point8MetresFacingItsForward) {
    TestWorld world;
    Figures f = world.Build(TwoFigures);
    ASSERT_NE(f.redBody, nullptr);
    EXPECT_EQ(f.redBody->name(), "Figure Body");
    EXPECT_EQ(f.redBody->transform()->parent(), f.red->transform());

    std::vector<engine::Renderer*> parts;
    f.red->GetComponentsInChildren(parts, true);
    ASSERT_GE(parts.size(), 6u);
    // Seeding the union with a real part keeps it from taking in a point no part covers; the size
    // check above makes front() valid.
    engine::Bounds all = parts.front()->bounds();
    for (engine::Renderer* part : parts) {
        all.Encapsulate(part->bounds());
        EXPECT_EQ(part->gameObject()->GetComponent<engine::Collider>(), nullptr) << "the body only draws";
        ASSERT_NE(part->sharedMaterial(), nullptr);
        EXPECT_TRUE(part->sharedMaterial()->HasProperty("_BaseColor") ||
                    part->sharedMaterial()->HasProperty("_Color"));
    }
    // The figure's origin is its feet, so at height 0.5 the body must reach from about 0.5 to
    // about 2.3.
    Vector3 feet = f.red->transform()->position();
    EXPECT_NEAR(all.min().y, feet.y, 0.02f);
    EXPECT_NEAR(all.max().y, feet.y + 1.8f, 0.05f);
    EXPECT_NEAR(all.center.x, feet.x, 0.1f);
    EXPECT_NEAR(all.center.z, feet.z, 0.1f);
    // With the figure turned 90 degrees, world x runs along its forward axis, so this limit is on
    // the depth from front to back.
    EXPECT_LE(all.size().x, 0.9f);

    engine::Renderer* visor = Part(f.redBody, "Visor");
    engine::Renderer* head = Part(f.redBody, "Head");
    ASSERT_NE(visor, nullptr);
    ASSERT_NE(head, nullptr);
    Vector3 ahead = visor->bounds().center - head->bounds().center;
    // The dot product keeps only the part of the gap that lies along the facing, so a visor merely
    // higher or off to the side does not pass.
    EXPECT_GT(Vector3::Dot(ahead, f.red->transform()->forward()), 0.1f) << "the visor shows where it faces";
}

TEST(FigureBody, EachFigureWearsItsOwnColourOnItsOwnMaterials) {
    TestWorld world;
    Figures f = world.Build(TwoFigures);
    engine::Renderer* redTorso = Part(f.redBody, "Torso");
    engine::Renderer* blueTorso = Part(f.blueBody, "Torso");
    ASSERT_NE(redTorso, nullptr);
    ASSERT_NE(blueTorso, nullptr);
    EXPECT_EQ(redTorso->sharedMaterial()->color(), Color(0.9f, 0.2f, 0.2f));
    EXPECT_EQ(blueTorso->sharedMaterial()->color(), Color(0.2f, 0.3f, 0.9f));
    // Compares the material pointers: on a shared material, colouring one figure would recolour
    // the other.
    EXPECT_NE(redTorso->sharedMaterial(), blueTorso->sharedMaterial());

    // Limbs darker and the head lighter than the torso, so the shape reads at a distance.
    Color torso = redTorso->sharedMaterial()->color();
    Color limbs = Part(f.redBody, "Left Leg")->sharedMaterial()->color();
    Color head = Part(f.redBody, "Head")->sharedMaterial()->color();
    EXPECT_LT(limbs.grayscale(), torso.grayscale());
    EXPECT_GT(head.grayscale(), torso.grayscale());
    EXPECT_TRUE(world.Log().Errors().empty());
}

TEST(FigureBody, WithoutAFigureLogsOneErrorAndMakesNothing) {
    TestWorld world;
    EXPECT_EQ(content::MakeFigureBody(nullptr, Color::red()), nullptr);
    EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{"A figure body needs a figure to go on."});
}
