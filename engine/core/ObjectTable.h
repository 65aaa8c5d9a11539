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
    static Object* Get(ObjectHandle handle);
    static size_t LiveCount();

    // While a clone is being made, handles of the template map to handles of the copy: Ref
    // copies and Object copies consult it. Null when no clone is in progress.
    using RemapTable = std::unordered_map<uint64_t, ObjectHandle>;
    static const RemapTable* ActiveRemap();
    static void SetActiveRemap(const RemapTable* remap);
    static uint64_t Key(ObjectHandle h) { return (uint64_t(h.generation) << 32) | h.index; }
    static ObjectHandle Remapped(ObjectHandle handle);

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        bool reserved = false;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

}  // namespace engine
