/*
 * Checks how a solid colour gets onto a character's renderer through private copies of its
 * materials, and what remains when that cannot work. Characters are put together inside the
 * world's build step, so colour, shader and materials are set before the component first runs.
 * From then on a colour arrives either by a call, which shows at once, or through the public
 * field, which is picked up on the next step. Destroying the component gives the renderer its own
 * materials back.
 */
#include "game/painting/HexaSetter.h"

#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/render/MeshRenderer.h"
#include "tests/painting/PaintingFixture.h"
#include "tests/support/TestWorld.h"

using namespace painting_fixture;

namespace {

struct Character {
    HexaSetter* setter = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

// A character whose renderer sits on a child, as the humanoids' bodies do.
Character MakeCharacter(const std::string& name, std::vector<std::shared_ptr<engine::Material>> materials,
                        bool shader = true, bool renderer = true) {
    Character c;
    auto* root = GameObject::Create(name);
    if (renderer) {
        auto* body = GameObject::Create("Body", root->transform());
        c.renderer = body->AddComponent<engine::MeshRenderer>();
        c.renderer->SetSharedMaterials(std::move(materials));
    }
    // The shader is assigned after the component is added, so the component can look for it and
    // for the renderer only when it first runs. Leaving out either one sets up the error cases.
    c.setter = root->AddComponent<HexaSetter>();
    if (shader) c.setter->paintSurfaceShader = engine::Shader::Find("Painting/Paint Surface");
    return c;
}

}  // namespace

TEST(HexaSetter, ShowsItsColourFromTheFirstFrameOnPrivateCopies) {
    TestWorld world;
    auto body = MaterialOn("Lit", "Body");
    auto visor = MaterialOn("Lit", "Visor");
    const Color red(0.9f, 0.35f, 0.3f, 1), green(0.35f, 0.8f, 0.4f, 1);
    auto [a, b] = world.Build([&] {
        // The three slots cover a material of its own, one shared with the other character, and an
        // empty one that must be skipped without losing its place.
        Character a = MakeCharacter("A", {body, visor, nullptr});
        Character b = MakeCharacter("B", {MaterialOn("Lit", "Body B"), visor});
        a.setter->clr = red;
        b.setter->clr = green;
        // Caught before it first ran: the caught colour shows from its first frame.
        b.setter->SetColor(Color::white());
        return std::pair{a, b};
    });
    const auto& copies = a.renderer->sharedMaterials();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->name(), "Body (HexaSetter Instance)");
    EXPECT_EQ(copies[0]->shader()->name(), "Painting/Paint Surface");
    EXPECT_FLOAT_EQ(copies[0]->GetFloat("_SolidPaintCoverage"), 1.0f);
    EXPECT_EQ(copies[0]->GetColor("_SolidPaintColor"), red);
    EXPECT_EQ(copies[2], nullptr) << "an empty slot stays empty";
    EXPECT_EQ(b.renderer->sharedMaterials()[1]->GetColor("_SolidPaintColor"), Color::white());

    // The shared visor: each character has its own copy.
    EXPECT_NE(copies[1], b.renderer->sharedMaterials()[1]);
    a.setter->SetColor(Color::blue());
    EXPECT_EQ(copies[1]->GetColor("_SolidPaintColor"), Color::blue()) << "at once";
    EXPECT_EQ(b.renderer->sharedMaterials()[1]->GetColor("_SolidPaintColor"), Color::white());
    // The shared material itself keeps its shader; only the copies were switched to the paint
    // shader.
    EXPECT_EQ(visor->shader()->name(), "Lit");

    // A change made on the field shows the next frame; one below the threshold is not written.
    a.setter->clr = Color::yellow();
    world.Step();
    EXPECT_EQ(copies[0]->GetColor("_SolidPaintColor"), Color::yellow());
    Color nearly = Color::yellow();
    // 5e-6 is below the threshold, so the last applied colour stays plain yellow. Adding 2e-5 puts
    // the field 2.5e-5 away from it, and this time it is written.
    nearly.r += 5e-6f;
    a.setter->clr = nearly;
    world.Step();
    EXPECT_EQ(a.setter->LastAppliedColor(), Color::yellow());
    nearly.r += 2e-5f;
    a.setter->clr = nearly;
    world.Step();
    EXPECT_EQ(a.setter->LastAppliedColor(), nearly);

    // Destroyed: the character's own materials are back.
    engine::Destroy(a.setter);
    // The materials are compared after a step, which gives the destruction time to be carried out.
    world.Step();
    EXPECT_EQ(a.renderer->sharedMaterials(),
              (std::vector<std::shared_ptr<engine::Material>>{body, visor, nullptr}));
}

TEST(HexaSetter, WithoutARendererOrTheShaderItLogsOneErrorAndKeepsTheMaterials) {
    struct Case {
        bool renderer, shader;
        const char* error;
    };
    for (Case c : {Case{false, true, "HexaSetter could not find a Renderer."},
                   Case{true, false, "HexaSetter is missing the Self Paint Surface shader."}}) {
        TestWorld world;
        auto body = MaterialOn("Lit", "Body");
        // Both cases must end with the component disabled, and the one with a renderer must still
        // show the very material it was given, not a copy.
        Character ch = world.Build([&] { return MakeCharacter("A", {body}, c.shader, c.renderer); });
        EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{c.error});
        EXPECT_FALSE(ch.setter->enabled);
        if (ch.renderer) {
            EXPECT_EQ(ch.renderer->sharedMaterials()[0], body);
        }
        // A disabled component still takes the colour into its field, so a caller need not know
        // that the set-up failed.
        ch.setter->SetColor(Color::red());
        EXPECT_EQ(ch.setter->clr, Color::red());
    }
}
