#pragma once

#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>

namespace engine
{
class SceneObject;
class Component;

/// Root of scene objects and components: a name, an identity that handles check, and the destroyed mark.
class Object
{
    ENGINE_ROOT_TYPE(Object)
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// Unique for the process; never reused.
    std::uint64_t InstanceId() const { return m_instanceId; }
    /// True from the moment Destroy marks the object; its memory lives until the end of the frame.
    bool IsDestroyed() const { return m_destroyed; }

    /// Slot and generation for Ref<T>.
    std::uint32_t HandleSlot() const { return m_slot; }
    std::uint32_t HandleGeneration() const { return m_generation; }

protected:
    friend class ObjectLifecycle;
    /// Marks the object destroyed: every Ref to it reads null from now on.
    void MarkDestroyed();

private:
    std::string m_name;
    std::uint64_t m_instanceId;
    std::uint32_t m_slot;
    std::uint32_t m_generation;
    bool m_destroyed = false;
};

/// Marks an object or component destroyed at once and frees it at the end of the frame. A second call does nothing.
void Destroy(Object* object);

/// True when `object` is null or destroyed: the engine's test for "absent".
inline bool IsAbsent(const Object* object)
{
    return object == nullptr || object->IsDestroyed();
}
} // namespace engine
