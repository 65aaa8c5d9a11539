#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

// The procedural humanoid's body: its skeleton in the rest pose (a T-pose, about 1.8 m tall,
// facing +Z) and the skinned mesh modelled on it.
namespace content {

// One bone of the rest pose. Every bone but the hands has no rest rotation; the hands are turned
// so that their +Z runs along the fingers, which makes a hand turned to look along a direction
// hold its gun pointing that way.
struct HumanoidRestBone {
    engine::HumanBodyBones bone;
    engine::HumanBodyBones parent;  // LastBone for the hips, whose parent is the model root
    engine::Vector3 localPosition;
    engine::Quaternion localRotation;
};

// In HumanBodyBones order (every parent comes before its children).
const std::array<HumanoidRestBone, engine::kHumanBoneCount>& HumanoidRestPose();

// A body part of the mesh: the bone that carries it, the vertices it owns and the region of the
// first texture coordinates that it alone covers (so paint on one part never shows on another).
struct HumanoidPart {
    std::string name;
    engine::HumanBodyBones bone;
    int subMesh = 0;  // 0 the body, 1 the visor
    int firstVertex = 0;
    int vertexCount = 0;
    engine::Rect uvRegion;
};

const std::vector<HumanoidPart>& HumanoidParts();

// The shared body mesh, in the model root's space, with bone weights indexing the bones in
// HumanBodyBones order and their bind poses. Two sub-meshes: the body and the visor. Do not
// change it; copy it first.
std::shared_ptr<engine::Mesh> HumanoidBodyMesh();

}  // namespace content
