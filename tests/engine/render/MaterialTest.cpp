/*
 * Checks how a material stores its values and how its shader interprets them. Values live in the
 * material under a property id, while the shader says which properties are declared, what an unset
 * one reads as and which one is the main colour or texture. That split is why a value can outlast
 * a change of shader while HasProperty changes its answer. The shader test at the end covers the
 * lookup by name that the other tests rely on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

TEST(Material, ACopyHasEveryPropertyAndChangesToItStayInIt) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    Material source(Shader::Find("Lit"));
    source.SetName("Hider Body");
    source.SetColor("_BaseColor", Color(0.2f, 0.4f, 0.6f, 1.0f));
    source.SetFloat("_Glossiness", 0.25f);  // not declared by the shader: kept all the same
    source.SetVector("_Tiling", {2, 3, 4, 5});
    source.SetTexture("_BaseMap", texture);

    Material copy(source);
    EXPECT_EQ(copy.name(), "Hider Body");
    EXPECT_EQ(copy.shader(), source.shader());
    EXPECT_EQ(copy.GetColor("_BaseColor"), Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(copy.GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(copy.GetVector("_Tiling"), Vector4(2, 3, 4, 5));
    // Compares pointers: a copied material refers to the same texture object and does not clone
    // its pixels.
    EXPECT_EQ(copy.GetTexture("_BaseMap"), texture);

    copy.SetColor("_BaseColor", Color::red());
    copy.SetName("Hider Body (Runtime Painted)");
    EXPECT_EQ(source.GetColor("_BaseColor"), Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(source.name(), "Hider Body");
}

TEST(Material, ChangingTheShaderKeepsTheValuesAndHasPropertyFollowsTheShader) {
    Material m(Shader::Find("Lit"));
    m.SetColor("_BaseColor", Color::green());
    EXPECT_TRUE(m.HasProperty("_BaseColor"));
    EXPECT_FALSE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_PaintMap"));
    m.SetShader(Shader::Find("Painting/Paint Surface"));
    // The colour set under Lit is still stored, but HasProperty asks the current shader, which
    // does not declare it.
    EXPECT_FALSE(m.HasProperty("_BaseColor"));
    for (const char* name : {"_PaintMap", "_UnpaintedColor", "_SolidPaintColor", "_SolidPaintCoverage"})
        EXPECT_TRUE(m.HasProperty(name)) << name;
    // The getter still finds the stored value although the new shader has no such property, so
    // switching back to Lit would not lose it.
    EXPECT_EQ(m.GetColor("_BaseColor"), Color::green());
    // A material may be without a shader; HasProperty then answers false and does not fail.
    m.SetShader(nullptr);
    EXPECT_FALSE(m.HasProperty("_BaseColor"));
}

TEST(Material, UnsetPropertiesReadAsTheShadersDefaults) {
    Material brush(Shader::Find("Painting/Brush Stamp"));
    // Nothing has been set on this material, so the numbers come from the shader's declared
    // defaults.
    EXPECT_EQ(brush.GetFloat("_BrushHardness"), 0.55f);
    EXPECT_EQ(brush.GetFloat("_BrushOpacity"), 1.0f);
    EXPECT_EQ(brush.GetColor("_BrushColor"), Color::white());
    Material surface(Shader::Find("Painting/Paint Surface"));
    EXPECT_EQ(surface.GetFloat("_SolidPaintCoverage"), 0.0f);
    // A name that is neither set nor declared reads as zero, and an unset texture as null, so
    // callers get no error for a misspelt property.
    EXPECT_EQ(surface.GetFloat("_NotAProperty"), 0.0f);
    EXPECT_EQ(surface.GetTexture("_PaintMap"), nullptr);
}

TEST(Material, NamesAndIdsReachTheSameValue) {
    // An id belongs to the name and not to a shader or material: asking twice gives the same
    // number, and it can be turned back into the name.
    const int id = Shader::PropertyToID("_SolidPaintColor");
    EXPECT_EQ(Shader::PropertyToID("_SolidPaintColor"), id);
    EXPECT_NE(Shader::PropertyToID("_SolidPaintCoverage"), id);
    EXPECT_EQ(Shader::IdToName(id), "_SolidPaintColor");
    Material m(Shader::Find("Painting/Paint Surface"));
    // Writes by id and reads by name, then the reverse below, so both overloads have to end at the
    // same entry.
    m.SetColor(id, Color::yellow());
    EXPECT_EQ(m.GetColor("_SolidPaintColor"), Color::yellow());
    m.SetFloat("_SolidPaintCoverage", 1.0f);
    EXPECT_EQ(m.GetFloat(Shader::PropertyToID("_SolidPaintCoverage")), 1.0f);
}

TEST(Material, TheMainColourIsTheShadersOwnColourProperty) {
    struct Case {
        const char* shader;
        const char* colorName;
        const char* textureName;
    };
    // Lit names its main properties differently from the other four shaders, so SetColor without a
    // name has to ask the shader where to write.
    for (Case c : {Case{"Lit", "_BaseColor", "_BaseMap"}, Case{"Standard", "_Color", "_MainTex"},
                   Case{"Unlit", "_Color", "_MainTex"}, Case{"UI/Default", "_Color", "_MainTex"},
                   Case{"Particles/Unlit", "_Color", "_MainTex"}}) {
        Material m(Shader::Find(c.shader));
        m.SetColor(Color::magenta());
        EXPECT_EQ(m.GetColor(c.colorName), Color::magenta()) << c.shader;
        auto t = std::make_shared<Texture2D>(1, 1);
        m.SetMainTexture(t);
        EXPECT_EQ(m.GetTexture(c.textureName), t) << c.shader;
        EXPECT_TRUE(m.HasProperty(c.colorName)) << c.shader;
    }
}

TEST(Shader, FindsEveryBuiltInShaderByNameAndWarnsOfAnUnknownOne) {
    TestWorld world;
    for (const char* name : {"Standard", "Lit", "Unlit", "UI/Default", "Particles/Unlit",
                             "Painting/Paint Surface", "Painting/Brush Stamp"}) {
        auto s = Shader::Find(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->name(), name);
    }
    EXPECT_EQ(Shader::Find("Legacy/Missing"), nullptr);
    // Compares the whole list of warnings, so the successful lookups above must have logged none.
    EXPECT_EQ(world.Log().Warnings(), std::vector<std::string>{"Shader \"Legacy/Missing\" not found."});
    EXPECT_GE(Shader::Find("UI/Default")->renderQueue(), 3000);
    EXPECT_EQ(Shader::Find("Lit")->renderQueue(), 2000);
}

}  // namespace
