/*
 * Keeps an object's local pose and its place in the hierarchy, and derives the world pose from
 * them on demand. A change marks the cached world matrix and rotation stale down the tree and
 * tells the watchers; the next read rebuilds them from the parent's caches. World setters convert
 * to local values and go through the local setters. SetParent moves the owning pointer between
 * sibling lists, which are a parent's children or the scene's roots.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WorldPoseWatcher.h"

namespace engine {

// Copies the local pose only; parent, children and watchers belong to the original.
Transform::Transform(const Transform& other)
    : Component(other), localPos(other.localPos), localRot(other.localRot), localScl(other.localScl) {}

Transform::~Transform() {
    // Each Watch(nullptr) has to unlink the head of the list, or this loop would not end.
    while (watchers)
        watchers->Watch(nullptr);
}

void Transform::BumpWorldVersion() {
    ++worldPoseVersion;
    // The next link is read after the callback, so a watcher must not unlink or move itself inside
    // OnWorldPoseStale.
    for (WorldPoseWatcher* w = watchers; w; w = w->nextWatcher)
        w->OnWorldPoseStale();
}

// Takes over the place of another transform: local pose, parent, children and watchers. The
// children's parent pointers must be turned to this one, as they still name the old transform.
void Transform::AdoptFrom(Transform& old) {
    localPos = old.localPos;
    localRot = old.localRot;
    localScl = old.localScl;
    parentTransform = old.parentTransform;
    children = std::move(old.children);
    old.children.clear();
    for (auto& child : children)
        child->transform()->parentTransform = this;
    // Whoever watched the old transform watches what its object's transform is now.
    while (old.watchers) {
        WorldPoseWatcher* w = old.watchers;
        w->Watch(this);
    }
    ++poseVersion;
    // Set directly because MarkWorldStale returns early when both flags are already set, which
    // would skip the version and the watchers.
    worldMatrixStale = worldRotationStale = true;
    BumpWorldVersion();
    for (auto& child : children)
        child->transform()->MarkWorldStale();
}

void Transform::MarkWorldStale() {
    // A child's cache is rebuilt only after its parent's, so when both flags are set here
    // everything below is stale already and the walk can stop.
    if (worldMatrixStale && worldRotationStale) return;
    worldMatrixStale = worldRotationStale = true;
    BumpWorldVersion();
    ++sceneChanges;
    for (auto& child : children)
        child->transform()->MarkWorldStale();
}

uint64_t Transform::worldVersion() const {
    // Clears the matrix flag so that the next change gets past the early return in MarkWorldStale.
    // A reader who sees 6 then sees at least 7 after a move; without the refresh it could see 6
    // again.
    CachedLocalToWorld();
    return worldPoseVersion;
}

const Matrix4x4& Transform::CachedLocalToWorld() const {
    if (worldMatrixStale) {
        Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
        // Refreshes the ancestors first, up to the nearest valid one. With an unrotated, unscaled
        // parent at (10, 0, 0), a local position of (1, 0, 0) ends up at (11, 0, 0).
        worldMatrix = parentTransform ? parentTransform->CachedLocalToWorld() * local : local;
        worldMatrixStale = false;
    }
    return worldMatrix;
}

const Quaternion& Transform::CachedRotation() const {
    if (worldRotationStale) {
        worldRotation = parentTransform ? parentTransform->CachedRotation() * localRot : localRot;
        worldRotationStale = false;
    }
    return worldRotation;
}

Transform* Transform::parent() const {
    return parentTransform;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds.", this);
        return nullptr;
    }
    return children[static_cast<size_t>(index)]->transform();
}

namespace {
// Returns the live list that owns this object, so changes to it change the hierarchy. It depends
// on the current parent.
std::vector<std::unique_ptr<GameObject>>& SiblingsOf(Transform* t) {
    Transform* p = t->parent();
    if (p) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(detail::ChildrenOf(*p->gameObject()));
    return t->gameObject()->scene()->RootsForEngine();
}
}  // namespace

int Transform::GetSiblingIndex() const {
    auto& list = SiblingsOf(const_cast<Transform*>(this));
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    }
    return 0;
}

// The index is the final position and is clamped to the list. Moving A to 2 in A, B, C, D first
// leaves B, C, D and then gives B, C, A, D.
void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingsOf(this);
    int from = GetSiblingIndex();
    if (index < 0) index = 0;
    if (index >= static_cast<int>(list.size())) index = static_cast<int>(list.size()) - 1;
    if (index == from) return;
    std::unique_ptr<GameObject> self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
    if (parentTransform) parentTransform->OnParentChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingsOf(this).size()) - 1);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTransform)
        t = t->parentTransform;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    if (!ancestor) return false;
    for (const Transform* t = this; t; t = t->parentTransform) {
        // A transform counts as a child of itself, which lets SetParent refuse both cases with one
        // test.
        if (t == ancestor) return true;
    }
    return false;
}

// Walks a path such as "a/b" one level at a time, taking the first child with each name and never
// going back to try a later one of the same name. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        Transform* next = nullptr;
        for (const auto& child : at->children) {
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

void Transform::DetachChildren() {
    // SetParent removes the child from this list, which ends the loop. Working from the back,
    // children A, B, C join the scene's roots as C, B, A.
    while (!children.empty())
        children.back()->transform()->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("An object can't become a child of itself or of its own children.", this);
        return;
    }
    // The world pose has to be read while the old parent is still set.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    // Also looked up before parentTransform changes, or it would find the new siblings.
    auto& from = SiblingsOf(this);
    std::unique_ptr<GameObject> self;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == gameObject()) {
            // From here until the push_back this local is the only owner; leaving the function in
            // between would destroy the object.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    // A detached object becomes a root of the scene it is already in.
    Scene* scene = newParent ? newParent->gameObject()->scene() : gameObject()->scene();
    parentTransform = newParent;
    MarkWorldStale();
    gameObject()->SetSceneRecursive(scene);
    if (newParent) {
        newParent->children.push_back(std::move(self));
    } else {
        scene->RootsForEngine().push_back(std::move(self));
    }
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        // Divides out the new parent's scale: a world scale of 2 under a parent of 4 becomes 0.5.
        // An axis where the parent's scale is 0 gets 0.
        localScl = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
    }
    ++poseVersion;
    // The scale was written without its setter, and MarkWorldStale may return early on flags set
    // above, so the flags, version and children are handled directly.
    worldMatrixStale = worldRotationStale = true;
    BumpWorldVersion();
    for (auto& child : children)
        child->transform()->MarkWorldStale();
    // The notifications come last, when the list, scene and pose all have their final values.
    OnParentChanged();
    Engine::Current().NoteHierarchyChange();
    Engine::Current().UpdateActivation(gameObject());
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPos = p;
    ++poseVersion;
    MarkWorldStale();
    // Called after the caches are marked stale, so an override that reads the world pose gets the
    // new one.
    OnLocalPoseChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized so that repeated rotations don't build up rounding error in the length.
    localRot = q.normalized();
    ++poseVersion;
    MarkWorldStale();
    OnLocalPoseChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScl = s;
    ++poseVersion;
    MarkWorldStale();
    OnLocalPoseChanged();
}

Vector3 Transform::position() const {
    // Needs only the parent's matrix, so this transform's own cache stays as it was.
    return parentTransform ? parentTransform->CachedLocalToWorld().MultiplyPoint3x4(localPos) : localPos;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return CachedRotation();
}

void Transform::SetRotation(const Quaternion& q) {
    // Removes the parent's turn: with the parent at 90 degrees and 120 wanted about the same axis,
    // the local rotation is 30.
    SetLocalRotation(parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies the local scales axis by axis and ignores rotations, so it is exact only when no
// rotated axes mix with uneven scales.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScl;
    for (const Transform* t = parentTransform; t; t = t->parentTransform)
        s = Vector3::Scale(s, t->localScl);
    return s;
}

void Transform::SetForward(const Vector3& f) {
    SetRotation(Quaternion::LookRotation(f, Vector3::up()));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    return CachedLocalToWorld();
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return CachedLocalToWorld().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformDirection(const Vector3& d) const {
    // Uses rotation alone, so the length is kept; TransformVector applies scale as well, and
    // neither adds the position.
    return rotation() * d;
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than 0.00001 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        SetLocalRotation(localRot * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRot * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    Vector3 offset = position() - point;
    // Moves along the circle and then turns by the same angle, so the object keeps the same side
    // towards the point. Half a turn about y around the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * offset);
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // The step follows the object's axes but not its scale: (0, 0, 1) moves one world unit
        // even at scale 5.
        SetPosition(position() + TransformDirection(translation));
    } else {
        SetPosition(position() + translation);
    }
}

}  // namespace engine
