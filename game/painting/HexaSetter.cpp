/*
 * Swaps a renderer's materials for private copies that use the paint surface shader, and keeps
 * their solid colour equal to clr. Start finds the renderer and makes the copies; SetColor and
 * Update both end in Apply, the latter when clr has moved away from lastAppliedColor. The
 * instanced flag holds both back until the copies exist, and OnDestroy puts the original materials
 * back.
 */
#include "game/painting/HexaSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

int SolidPaintColorId() {
    static const int id = engine::Shader::PropertyToID("_SolidPaintColor");
    return id;
}

int SolidPaintCoverageId() {
    static const int id = engine::Shader::PropertyToID("_SolidPaintCoverage");
    return id;
}

// Colours closer than this (summed squared channel differences) count as the same colour.
constexpr float kSameColour = 1e-10f;

// One channel off by a byte step, 1/255, gives about 1.5e-5 and counts as different; a difference
// of 0.000001 gives 1e-12 and counts as the same.
bool Same(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kSameColour;
}

}  // namespace

void HexaSetter::Start() {
    if (!targetRenderer) targetRenderer = GetComponentInChildren<engine::Renderer>(true);
    if (!targetRenderer) {
        engine::Log::Error("HexaSetter could not find a Renderer.", this);
        enabled = false;
        return;
    }
    if (!paintSurfaceShader) {
        engine::Log::Error("HexaSetter is missing the Self Paint Surface shader.", this);
        enabled = false;
        return;
    }
    CreateInstances();
    Apply(clr);
}

void HexaSetter::CreateInstances() {
    originalMaterials = targetRenderer->sharedMaterials();
    instancedMaterials.clear();
    for (const auto& source : originalMaterials) {
        // An empty slot stays empty, so each copy keeps the slot number of its original.
        if (!source) {
            instancedMaterials.push_back(nullptr);
            continue;
        }
        auto copy = std::make_shared<engine::Material>(*source);
        copy->SetName(source->name() + " (HexaSetter Instance)");
        copy->SetShader(paintSurfaceShader);
        copy->SetFloat(SolidPaintCoverageId(), 1.0f);
        instancedMaterials.push_back(copy);
    }
    targetRenderer->SetSharedMaterials(instancedMaterials);
    instanced = true;
}

void HexaSetter::SetColor(engine::Color color) {
    clr = color;
    if (instanced) Apply(clr);
}

void HexaSetter::Apply(engine::Color color) {
    for (const auto& m : instancedMaterials) {
        if (m) m->SetColor(SolidPaintColorId(), color);
    }
    lastAppliedColor = color;
}

void HexaSetter::Update() {
    // Picks up a colour changed on the component by other means than SetColor.
    if (instanced && !Same(clr, lastAppliedColor)) Apply(clr);
}

void HexaSetter::OnDestroy() {
    // Without the instanced test a failed Start would hand the renderer an empty material list
    // here.
    if (targetRenderer && instanced) targetRenderer->SetSharedMaterials(originalMaterials);
    instancedMaterials.clear();
    originalMaterials.clear();
    instanced = false;
}
