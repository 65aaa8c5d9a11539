/*
 * Keeps an arrow on the nearest free hider by choosing the target afresh on every update, so the
 * arrow moves to another hider once the current one is caught or further away. The arrow object's
 * own active flag is the only state: Show sets it, LateUpdate works while it is set, and
 * UpdateHiderIndicator clears it when there is nothing to point at.
 */
#include "game/flow/HiderHintIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/ai/HiderTarget.h"
#include "game/flow/GameplaySceneBinding.h"
#include "game/flow/MatchRoster.h"

using engine::Vector2;
using engine::Vector3;

HiderHintIndicator::HiderHintIndicator(const GameplaySceneBinding& scene, const MatchRoster& roster)
    : scene(scene), roster(roster) {}

void HiderHintIndicator::Show() {
    if (!scene.hiderIndicator || !FindNearestActiveHider()) return;
    // Activated before the update, since the update may switch the arrow off again, for instance
    // when there is no camera.
    scene.hiderIndicator->gameObject()->SetActive(true);
    UpdateHiderIndicator();
}

void HiderHintIndicator::LateUpdate() {
    if (scene.hiderIndicator && scene.hiderIndicator->gameObject()->activeSelf()) UpdateHiderIndicator();
}

// Compares squared distances, which order the same as real ones: offsets of (3, 4, 0) and (6, 0,
// 0) give 25 and 36, so the first wins. `!best` admits the first candidate whatever the starting
// distance, and a tie keeps the earlier supporter.
HiderTarget* HiderHintIndicator::FindNearestActiveHider() const {
    if (!scene.playerHunter) return nullptr;
    HiderTarget* best = nullptr;
    float bestDistance = 0.0f;
    const Vector3 from = scene.playerHunter->transform()->position();
    for (const auto& supporter : roster.ActiveSupporters()) {
        if (!supporter || !supporter->activeInHierarchy()) continue;
        auto* target = supporter->GetComponent<HiderTarget>();
        if (!target || target->IsCaught()) continue;
        float d = (target->AimPoint() - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = target;
            bestDistance = d;
        }
    }
    return best;
}

// The arrow sits where the line from the bounds' centre towards the hider leaves the bounds (less
// the arrow's own half size) and turns along that line; a hider behind the camera is pointed at
// from the opposite side.
void HiderHintIndicator::UpdateHiderIndicator() {
    // Used without a null check; both callers test `hiderIndicator` first.
    engine::RectTransform* arrow = scene.hiderIndicator.get();
    HiderTarget* target = FindNearestActiveHider();
    engine::RectTransform* bounds = arrow->parentRect();
    if (!target || !scene.mainCamera || !bounds) {
        arrow->gameObject()->SetActive(false);
        return;
    }
    Vector3 screen = scene.mainCamera->WorldToScreenPoint(target->AimPoint());
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(bounds, Vector2(screen.x, screen.y),
                                                                     local);
    engine::Rect r = bounds->rect();
    Vector2 centre = r.center();
    Vector2 d = local - centre;
    if (screen.z < 0.0f) d = d * -1.0f;
    // A hider almost exactly at the centre gives no usable direction, so the arrow points right.
    if (d.sqrMagnitude() < 0.001f) d = Vector2(1, 0);
    Vector2 arrowSize = arrow->rect().size();
    // Half the arrow's size is held back so that it stays wholly inside; an arrow larger than the
    // bounds gets zero room instead of a negative one.
    float roomX = std::max(0.0f, r.width * 0.5f - arrowSize.x * 0.5f);
    float roomY = std::max(0.0f, r.height * 0.5f - arrowSize.y * 0.5f);
    // `k` starts at 1 and can only shrink, so a hider within the room keeps its own position. With
    // bounds of 800 by 600 and an arrow of 100 by 100 the room is 350 by 250; d = (700, 250) gives
    // ratios 0.5 and 1, so the arrow sits at (350, 125) from the centre. The 0.001 tests avoid
    // dividing by zero.
    float k = 1.0f;
    if (std::fabs(d.x) > 0.001f) k = std::min(k, roomX / std::fabs(d.x));
    if (std::fabs(d.y) > 0.001f) k = std::min(k, roomY / std::fabs(d.y));
    arrow->SetAnchoredPosition(centre + d * k);
    // Scaling by `k` does not change the direction, so the unscaled `d` serves here: (700, 250)
    // turns the arrow by about 19.7 degrees, and a direction straight right by 0.
    arrow->SetLocalRotation(engine::Quaternion::Euler(0, 0, std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg));
}
