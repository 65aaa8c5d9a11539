#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Identity of an engine object: a slot in the object table and the generation it had when the
// object was made. A destroyed object's slot gets a new generation, so old handles read as empty.
struct ObjectHandle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;

    bool operator==(const ObjectHandle&) const = default;
    auto operator<=>(const ObjectHandle&) const = default;
};

// Base of everything the engine owns and hands out through Ref<T>: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return objectName; }
    virtual void SetName(std::string value) { objectName = std::move(value); }
    ObjectHandle handle() const { return objectHandle; }
    uint64_t instanceId() const { return (uint64_t(objectHandle.generation) << 32) | objectHandle.index; }

    // True from the moment Destroy is called on this object (or an owner of it).
    bool IsDestroying() const { return destroying; }

    // How this object names itself in log lines that take it as context.
    virtual std::string ContextName() const { return objectName; }

    // Looks up a live object by handle; nullptr for an empty or dead handle.
    static Object* Resolve(ObjectHandle handle);

protected:
    // Copies make a new object (a new slot) with the same name; used by Instantiate, which
    // maps the template's handle to the copy's so that references inside a template follow.
    Object(const Object& other);

    std::string objectName;

private:
    friend class ObjectTable;
    friend class Engine;
    friend class GameObject;
    friend class Component;
    ObjectHandle objectHandle;
    bool destroying = false;
};

}  // namespace engine
