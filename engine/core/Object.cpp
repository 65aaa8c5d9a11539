/*
 * Gives each Object a slot in a shared table for its lifetime and retires the slot's generation
 * when the object dies. Construction allocates a slot, or during a clone fills one reserved
 * beforehand, and destruction releases it for reuse.
 */
#include "engine/core/Object.h"

#include "engine/core/ObjectTable.h"

namespace engine {

namespace {
size_t liveCount = 0;
}  // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty: it is the null handle
    return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

ObjectHandle ObjectTable::Reserve() {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        // Growing may move the slots, so the cached pointer and count that Get reads are refreshed
        // at once.
        slotData = slots.data();
        slotCount = slots.size();
    }
    slots[index].reserved = true;
    slots[index].object = nullptr;
    return ObjectHandle{index, slots[index].generation};
}

ObjectHandle ObjectTable::Allocate(Object* object) {
    ObjectHandle h = Reserve();
    Bind(h, object);
    return h;
}

// Expects a handle fresh from Reserve; until this runs, the handle resolves to nullptr.
void ObjectTable::Bind(ObjectHandle handle, Object* object) {
    auto& slot = Slots()[handle.index];
    slot.object = object;
    slot.reserved = false;
    ++liveCount;
}

void ObjectTable::Release(ObjectHandle handle) {
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return;
    auto& slot = slots[handle.index];
    // A second release of the same handle stops here, so an index cannot enter the free list
    // twice.
    if (slot.generation != handle.generation) return;
    if (slot.object) --liveCount;
    slot.object = nullptr;
    slot.reserved = false;
    // Once {5, 1} is released, slot 5 is reused as {5, 2} and the old handle reads as nullptr.
    // Generation 0 is skipped on wrap-around because it belongs to the empty handle.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    FreeList().push_back(handle.index);
}

size_t ObjectTable::LiveCount() {
    return liveCount;
}

// Needs an active remap, which Remapped checks before calling; handles outside the template come
// back unchanged.
ObjectHandle ObjectTable::RemappedByClone(ObjectHandle handle) {
    auto it = activeRemap->find(Key(handle));
    return it == activeRemap->end() ? handle : it->second;
}

Object::Object() : objectHandle(ObjectTable::Allocate(this)) {}

Object::Object(const Object& other) : objectName(other.objectName) {
    ObjectHandle mapped = ObjectTable::Remapped(other.objectHandle);
    // The first copy takes the reserved slot, which references in the clone already point to. With
    // no mapping, or with that slot already filled, the copy gets a slot of its own.
    if (mapped != other.objectHandle && ObjectTable::Get(mapped) == nullptr) {
        objectHandle = mapped;
        ObjectTable::Bind(mapped, this);
    } else {
        objectHandle = ObjectTable::Allocate(this);
    }
}

Object::~Object() {
    ObjectTable::Release(objectHandle);
}

Object* Object::Resolve(ObjectHandle handle) {
    return ObjectTable::Get(handle);
}

}  // namespace engine
