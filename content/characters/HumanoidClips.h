#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"

namespace content {

// The procedural humanoid's clips, at 30 frames a second, keyed on every bone and the hips'
// position (shared by every character).
struct HumanoidClips {
    std::shared_ptr<engine::AnimationClip> idle, walk, run;
    std::shared_ptr<engine::AnimationClip> crouchIdle, crouchWalk;
    std::shared_ptr<engine::AnimationClip> crawlIdle, crawl;
    std::shared_ptr<engine::AnimationClip> jump, land, climb, sit;
    // The poses clip "Humanoid|Take 001": 12 frames, T-pose on frames 0-1, hands up on 5-7 and
    // the floor sit on 9-12 (its hips high enough that the model lowered by 1.12 m sits on the
    // ground), so frames 0, 6 and 10 each hold their pose exactly.
    std::shared_ptr<engine::AnimationClip> poses;
};

const HumanoidClips& SharedHumanoidClips();

// Frames of the poses clip.
inline constexpr int kTPoseFrame = 0;
inline constexpr int kHandsUpFrame = 6;
inline constexpr int kSitPoseFrame = 10;

}  // namespace content
