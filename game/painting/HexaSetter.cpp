#include "game/painting/HexaSetter.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"

void HexaSetter::Awake() {
    if (!targetRenderer) targetRenderer = GetComponentInChildren<engine::Renderer>(true);
}

void HexaSetter::SetColor(engine::Color color) {
    clr = color;
    if (!targetRenderer) targetRenderer = GetComponentInChildren<engine::Renderer>(true);
    if (!targetRenderer) return;
    engine::MaterialPropertyBlock block;
    targetRenderer->GetPropertyBlock(block);
    block.SetColor("_BaseColor", color);
    block.SetColor("_Color", color);
    block.SetColor("_SolidPaintColor", color);
    block.SetFloat("_SolidPaintCoverage", 1.0f);
    targetRenderer->SetPropertyBlock(block);
}
