#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

// The player hider's pose menu for hiding in plain sight: the emotes button opens a menu whose
// choices freeze the animator on a frame of the pose clip (T-pose, hands up, sit, the sit also
// lowering the model to the ground) or return to the standing animation.
class PlayerPoseController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(PlayerPoseController, 0)

    static void AddRequiredComponents(engine::GameObject& go);

    void TogglePosesMenu();
    void SelectIdle();
    void SelectTPose();
    void SelectHandsUp();
    void SelectSitDown();

    bool IsSitOffsetApplied() const { return sitOffsetApplied; }

    // Set with the scene. Animation:
    engine::Ref<engine::Animator> animator;  // the one on this object when empty
    std::shared_ptr<engine::AnimationClip> poseClip;
    int tPoseFrame = 0;
    int handsUpFrame = 6;
    int sitDownFrame = 10;
    // The match canvas's existing controls.
    engine::Ref<engine::Button> emotesButton;
    engine::Ref<engine::GameObject> posesMenu;
    engine::Ref<engine::Button> idleButton;
    engine::Ref<engine::Button> tPoseButton;
    engine::Ref<engine::Button> handsUpButton;
    engine::Ref<engine::Button> sitDownButton;
    // Sit pose.
    engine::Ref<engine::Transform> sitOffsetTarget;  // the first child when empty
    float sitPlayerYOffset = -1.12f;                 // metres, local

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyPoseFrame(int frame, const char* poseName);
    void SetSitOffset(bool on);
    void HideMenu();
    void Bind(engine::Button* button, void (PlayerPoseController::*choice)());

    struct Binding {
        engine::Ref<engine::Button> button;
        engine::ListenerHandle handle;
    };

    bool sitOffsetApplied = false;
    std::vector<Binding> bindings;
};
