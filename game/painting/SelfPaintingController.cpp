#include "game/painting/SelfPaintingController.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"

void SelfPaintingController::SetEliminatedWhite() {
    if (!playerRenderer) return;
    engine::MaterialPropertyBlock block;
    playerRenderer->GetPropertyBlock(block);
    const engine::Color white = engine::Color::white();
    block.SetColor("_BaseColor", white);
    block.SetColor("_Color", white);
    block.SetColor("_SolidPaintColor", white);
    block.SetFloat("_SolidPaintCoverage", 1.0f);
    playerRenderer->SetPropertyBlock(block);
}

bool SelfPaintingController::IsPointerInsideLookTrackpad() const {
    if (!lookTrackpad) return false;
    const int touches = engine::Input::touchCount();
    if (touches > 0) {
        for (int i = 0; i < touches; ++i) {
            engine::Touch t = engine::Input::GetTouch(i);
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
            if (lookTrackpad->ContainsScreenPoint(t.position)) return true;
        }
        return false;
    }
    if (engine::Application::isMobilePlatform() || !engine::Input::GetMouseButton(0)) return false;
    engine::Vector3 mouse = engine::Input::mousePosition();
    return lookTrackpad->ContainsScreenPoint(engine::Vector2(mouse.x, mouse.y));
}

void SelfPaintingController::Update() {
    BlockCameraLook = false;
    LookTrackpadPressed = lookTrackpad && lookTrackpad->IsPressed() && IsPointerInsideLookTrackpad();
}

void SelfPaintingController::OnDisable() {
    PointerModeActive = false;
    BlockCameraLook = false;
    LookTrackpadPressed = false;
}
