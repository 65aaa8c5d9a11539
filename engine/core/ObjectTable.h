#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// The table behind every ObjectHandle. Slots are reused with a new generation once their object
// is gone, so a handle never resolves to a different object than the one it was made for.
class ObjectTable {
public:
    static ObjectHandle Allocate(Object* object);
    // A slot with no object yet, filled by Bind; Instantiate reserves the copies' slots first.
    static ObjectHandle Reserve();
    static void Bind(ObjectHandle handle, Object* object);
    static void Release(ObjectHandle handle);
    // Inline: every Ref read goes through here, many times a frame.
    static Object* Get(ObjectHandle handle) {
        // Slot 0 (the null handle's) never holds an object, so it needs no test of its own.
        if (handle.index >= slotCount) return nullptr;
        const Slot& slot = slotData[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

    // While a clone is being made, handles of the template map to handles of the copy: Ref
    // copies and Object copies consult it. Null when no clone is in progress.
    using RemapTable = std::unordered_map<uint64_t, ObjectHandle>;
    static const RemapTable* ActiveRemap() { return activeRemap; }
    static void SetActiveRemap(const RemapTable* remap) { activeRemap = remap; }
    static uint64_t Key(ObjectHandle h) { return (uint64_t(h.generation) << 32) | h.index; }
    // Inline for the same reason as Get: every Ref copy asks, and nearly always no clone is being made.
    static ObjectHandle Remapped(ObjectHandle handle) {
        return activeRemap ? RemappedByClone(handle) : handle;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        bool reserved = false;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
    static ObjectHandle RemappedByClone(ObjectHandle handle);

    // Where Slots() keeps its slots now, updated whenever it grows. Constant-initialised, so it
    // reads as an empty table (every handle dead) even before any object exists, whatever the
    // order in which globals are made.
    static inline constinit const Slot* slotData = nullptr;
    static inline constinit size_t slotCount = 0;
    static inline constinit const RemapTable* activeRemap = nullptr;
};

}  // namespace engine
