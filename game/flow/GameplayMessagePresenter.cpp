/*
 * Shows a message by rewriting the label's mesh vertices frame by frame, then waits and fades the
 * label through a tween. ShowGameplayMessage first clears whatever is running, prepares the text
 * and mesh, and starts the routine on the owner. messageRunning and messageRoutine tell
 * HideGameplayMessage whether there is a routine to stop.
 */
#include "game/flow/GameplayMessagePresenter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Names.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/WaitForTween.h"
#include "engine/ui/RichText.h"
#include "game/flow/GameplaySceneBinding.h"

using engine::Ref;
using engine::Vector3;

GameplayMessagePresenter::GameplayMessagePresenter(engine::Behaviour& owner,
                                                   const GameplaySceneBinding& scene)
    : owner(owner), scene(scene) {}

void GameplayMessagePresenter::ShowGameplayMessage(std::string_view message) {
    engine::RichText* label = scene.messageText.get();
    if (!label || engine::Names::Trimmed(message).empty()) return;
    // The old routine and fade must end before the label is set up, or they would go on changing
    // the new message's letters and alpha.
    HideGameplayMessage();
    label->gameObject()->SetActive(true);
    label->SetAlpha(1.0f);
    label->SetText(std::string(message));
    // The routine copies the letters' vertices as it starts, so the mesh must already match the
    // new text.
    label->ForceMeshUpdate();
    messageRunning = true;
    messageRoutine = owner.StartRoutine(AnimateGameplayMessage());
}

void GameplayMessagePresenter::HideGameplayMessage() {
    if (messageRunning) {
        owner.StopRoutine(messageRoutine);
        messageRoutine = {};
        messageRunning = false;
    }
    if (scene.messageText) {
        engine::Tween::Kill(scene.messageText);
        scene.messageText->gameObject()->SetActive(false);
    }
}

// Each letter grows from nothing about its own centre, overshooting a little before it settles.
engine::Routine GameplayMessagePresenter::AnimateGameplayMessage() {
    Ref<engine::RichText> label = scene.messageText;
    auto& info = label->textInfo();
    // Resting positions are copied because the loop overwrites the live vertices; scaling those
    // again each frame would compound.
    std::vector<std::vector<Vector3>> rest;
    for (const auto& mesh : info.meshInfo)
        rest.push_back(mesh.vertices);
    const int n = info.characterCount;
    // The last letter starts after n - 1 delays and then needs its full pop-in: ten letters take
    // 0.035 * 9 + 0.32 = 0.635 seconds.
    const float popIn = kLetterDelay * static_cast<float>(std::max(0, n - 1)) + kLetterPopIn;
    float elapsed = 0.0f;
    while (elapsed < popIn) {
        elapsed += engine::Time::deltaTime();
        auto& now = label->textInfo();
        for (int i = 0; i < n && i < static_cast<int>(now.characterInfo.size()); ++i) {
            const auto& ch = now.characterInfo[static_cast<size_t>(i)];
            if (!ch.isVisible) continue;
            size_t m = static_cast<size_t>(ch.materialReferenceIndex);
            size_t v = static_cast<size_t>(ch.vertexIndex);
            // Skips a letter whose four vertices don't lie within the copied mesh, as the live
            // text info is fetched anew each frame.
            if (m >= rest.size() || v + 3 >= rest[m].size() || m >= now.meshInfo.size()) continue;
            // Letter 4 starts at 0.14 seconds, so at 0.30 it is halfway. Letters whose turn hasn't
            // come clamp to 0.
            float progress =
                engine::Mathf::Clamp01((elapsed - kLetterDelay * static_cast<float>(i)) / kLetterPopIn);
            float s = engine::Easing::Evaluate(engine::Ease::OutBack, progress);
            // Vertices v and v + 2 are opposite corners of the letter's quad, so their midpoint is
            // its centre.
            Vector3 centre = (rest[m][v] + rest[m][v + 2]) * 0.5f;
            for (size_t k = 0; k < 4; ++k)
                now.meshInfo[m].vertices[v + k] = centre + (rest[m][v + k] - centre) * s;
        }
        label->UpdateVertexData(engine::RichText::VertexData::Positions);
        co_await engine::NextFrame();
        // The label may be destroyed during any wait, so it is tested again after each one.
        if (!label) co_return;
    }
    co_await engine::Seconds(kHoldSeconds);
    if (!label) co_return;
    auto fade = engine::Tween::To([label] { return label ? label->alpha() : 0.0f; },
                                  [label](float a) {
                                      if (label) label->SetAlpha(a);
                                  },
                                  0.0f, kFadeOutSeconds);
    // HideGameplayMessage kills tweens by this target, which is how it reaches a fade in progress.
    fade->SetTarget(Ref<engine::Object>(label.get()));
    co_await engine::WaitForTween(fade);
    messageRunning = false;
    messageRoutine = {};
    if (label) label->gameObject()->SetActive(false);
}
