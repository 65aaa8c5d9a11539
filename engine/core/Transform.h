#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class WorldPoseWatcher;
namespace detail {
const std::vector<std::unique_ptr<GameObject>>& ChildrenOf(const GameObject& object);
GameObject* ParentOf(const GameObject& object);
}  // namespace detail

enum class Space { World, Self };

// Position, rotation and scale of a game object relative to its parent, and the ordered list of
// its children (which it owns).
class Transform : public Component {
public:
    PLEXO_COMPONENT(Transform, 0)
    Transform() = default;
    Transform(const Transform& other);  // copies the local pose only; Instantiate rebuilds children
    ~Transform() override;

    // Hierarchy
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root() const;
    // True for itself and for any descendant of `ancestor`.
    bool IsChildOf(const Transform* ancestor) const;
    // A path of direct children such as "1/Highlight": exact names, inactive children included.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Local pose
    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World pose
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);

    // Bumped whenever this transform's local pose or parent changes.
    uint64_t version() const { return poseVersion; }
    // Changes whenever the world pose may have changed: this transform's or an ancestor's local
    // pose or parent. Cheap to ask: no walk up the hierarchy.
    uint64_t worldVersion() const;
    // Counts, across the process, world poses going stale, parents, layers and scenes changing: while
    // it stands still nothing a cache of world poses and layers depends on has moved (physics asks
    // before each query). It only ever grows, so any change seen by anyone shows to everyone.
    static uint64_t SceneChangeCount() { return sceneChanges; }
    // The part of SceneChangeCount that is not world poses: parents, layers, scenes and transforms
    // replaced. While it stands still, a cache that has its transforms watched (WorldPoseWatcher)
    // hears of everything it keeps that can change.
    static uint64_t StructureChangeCount() { return structureChanges; }
    static void NoteSceneChange() {
        ++sceneChanges;
        ++structureChanges;
    }

protected:
    // Subclasses that keep derived layout (RectTransform) hear of hierarchy changes here.
    virtual void OnParentChanged() {}
    virtual void OnLocalPoseChanged() {}

    // Copies the hierarchy and pose of the transform this one replaces on its object.
    virtual void AdoptFrom(Transform& old);

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class WorldPoseWatcher;
    friend const std::vector<std::unique_ptr<GameObject>>& detail::ChildrenOf(const GameObject&);
    friend GameObject* detail::ParentOf(const GameObject&);

    Vector3 localPos = Vector3::zero();
    Quaternion localRot = Quaternion::identity();
    Vector3 localScl = Vector3::one();
    Transform* parentTransform = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    uint64_t poseVersion = 0;

    // World pose kept until this transform or an ancestor changes, so reading a pose costs no walk
    // up the hierarchy. A stale transform's descendants are all stale too, which lets marking stop
    // at the first one already marked. The values are computed exactly as an uncached walk would.
    void MarkWorldStale();
    const Matrix4x4& CachedLocalToWorld() const;
    const Quaternion& CachedRotation() const;
    mutable Matrix4x4 worldMatrix;
    mutable Quaternion worldRotation = Quaternion::identity();
    mutable bool worldMatrixStale = true;
    mutable bool worldRotationStale = true;
    // Bumped when the cache goes stale; asking for it makes the matrix current, so the next change
    // is sure to bump it again. Every bump goes through here, which tells the watchers.
    uint64_t worldPoseVersion = 0;
    void BumpWorldVersion();
    WorldPoseWatcher* watchers = nullptr;  // a list through WorldPoseWatcher::nextWatcher
    static inline uint64_t sceneChanges = 0;
    static inline uint64_t structureChanges = 0;
};

}  // namespace engine
