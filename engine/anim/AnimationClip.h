#pragma once

#include <string>

namespace engine {

// A named piece of animation with its frame rate and length, shared by the states that play it.
// States take their duration from it; the bone keyframes (local rotations of the bones and the
// root's position) and their sampling belong here too and arrive with the skeleton.
class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float frameRate, float length)
        : name(std::move(name)), frameRate(frameRate), length(length) {}

    std::string name;
    float frameRate = 30.0f;  // frames a second
    float length = 0.0f;      // seconds

    // The time in seconds of a frame number, clamped to the clip (a frame rate below 1 counts as 1).
    float TimeOfFrame(float frame) const;
};

}  // namespace engine
