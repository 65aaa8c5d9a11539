/*
 * Stores keyframes per bone and for the root, and samples them at any time. Adding goes through
 * one sorted insert, and the samplers rely on that order to find the neighbouring keys by binary
 * search. Key times may exceed the clip's length, which then grows to fit.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {

// Inserts in time order; a key at the same time replaces the old one.
template <class Key>
void Insert(std::vector<Key>& keys, Key key) {
    // The first key not earlier than the new one is either the key to replace or the place to
    // insert before.
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        keys.insert(at, key);
    }
}

// The pair of keys around `time` and the fraction between them; both the same key outside the
// keyed range.
template <class Key>
void Bracket(const std::vector<Key>& keys, float time, const Key*& a, const Key*& b, float& t) {
    // Needs at least one key; the samplers return early for an empty list. A time exactly on a key
    // takes that key as `a` with a fraction of 0. With keys at 0, 1 and 3, time 1.5 gives the pair
    // 1 and 3 and t = 0.5 / 2 = 0.25.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float value, const Key& k) { return value < k.time; });
    if (after == keys.begin()) {
        a = b = &keys.front();
        t = 0.0f;
        return;
    }
    if (after == keys.end()) {
        a = b = &keys.back();
        t = 0.0f;
        return;
    }
    b = &*after;
    a = &*(after - 1);
    float span = b->time - a->time;
    t = span > 0.0f ? (time - a->time) / span : 0.0f;
}

}  // namespace

float AnimationClip::TimeOfFrame(float frame) const {
    // At 30 frames a second frame 45 is 1.5 s, which a clip of 1 s clamps to 1. The AtFrame adders
    // divide for themselves, since clamping would stop a late key from extending the clip.
    float seconds = frame / std::max(frameRate, 1.0f);
    return std::clamp(seconds, 0.0f, std::max(length, 0.0f));
}

void AnimationClip::Extend(float time) {
    length = std::max(length, time);
}

void AnimationClip::AddRotationKey(HumanBodyBones bone, float time, const Quaternion& value) {
    auto i = static_cast<size_t>(bone);
    if (i >= rotationCurves.size()) return;
    // Stored at unit length, because interpolation between keys expects unit quaternions.
    Insert(rotationCurves[i], RotationKey{time, value.normalized()});
    Extend(time);
}

void AnimationClip::AddRootPositionKey(float time, const Vector3& value) {
    Insert(rootPositionKeys, PositionKey{time, value});
    Extend(time);
}

void AnimationClip::AddRotationKeyAtFrame(HumanBodyBones bone, float frame, const Quaternion& value) {
    AddRotationKey(bone, frame / std::max(frameRate, 1.0f), value);
}

void AnimationClip::AddRootPositionKeyAtFrame(float frame, const Vector3& value) {
    AddRootPositionKey(frame / std::max(frameRate, 1.0f), value);
}

bool AnimationClip::AnimatesBone(HumanBodyBones bone) const {
    auto i = static_cast<size_t>(bone);
    return i < rotationCurves.size() && !rotationCurves[i].empty();
}

const std::vector<RotationKey>& AnimationClip::RotationKeys(HumanBodyBones bone) const {
    // The result is a reference, so the empty list for an out-of-range bone has to outlive the
    // call.
    static const std::vector<RotationKey> none;
    auto i = static_cast<size_t>(bone);
    return i < rotationCurves.size() ? rotationCurves[i] : none;
}

bool AnimationClip::SampleRotation(HumanBodyBones bone, float time, Quaternion& out) const {
    const auto& keys = RotationKeys(bone);
    if (keys.empty()) return false;
    const RotationKey *a, *b;
    float t;
    Bracket(keys, time, a, b, t);
    out = a == b ? a->value : Quaternion::Slerp(a->value, b->value, t);
    return true;
}

bool AnimationClip::SampleRootPosition(float time, Vector3& out) const {
    if (rootPositionKeys.empty()) return false;
    const PositionKey *a, *b;
    float t;
    Bracket(rootPositionKeys, time, a, b, t);
    out = a == b ? a->value : Vector3::LerpUnclamped(a->value, b->value, t);
    return true;
}

}  // namespace engine
