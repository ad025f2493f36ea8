#pragma once

#include "engine/core/Object.h"
#include "engine/core/ThreadCheck.h"

#include <cstdint>
#include <type_traits>

namespace engine
{
namespace detail
{
/// The handle table: a slot per live object with a generation that changes when the object is destroyed.
Object* ResolveHandle(std::uint32_t slot, std::uint32_t generation);
} // namespace detail

/// A weak, generation-checked handle: reads null from the moment its target is marked destroyed.
class RefBase
{
public:
    RefBase() = default;
    explicit RefBase(const Object* object)
    {
        ENGINE_MAIN_THREAD_ONLY("Ref of an object");
        if (object && !object->IsDestroyed())
        {
            m_slot = object->HandleSlot();
            m_generation = object->HandleGeneration();
        }
    }
    Object* GetObject() const { return m_generation ? detail::ResolveHandle(m_slot, m_generation) : nullptr; }
    void Reset()
    {
        m_slot = 0;
        m_generation = 0;
    }
    bool SameTarget(const RefBase& other) const { return m_slot == other.m_slot && m_generation == other.m_generation; }

private:
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0; // 0: empty
};

template <class T>
class Ref : public RefBase
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(ToObject(object)) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(ToObject(static_cast<T*>(other.Get()))) {}

    /// The target, or null once it is destroyed (or never set, or not a T).
    T* Get() const
    {
        Object* o = GetObject();
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    static const Object* ToObject(T* object)
    {
        if constexpr (std::is_base_of_v<Object, T>)
            return object;
        else
            return dynamic_cast<const Object*>(object);
    }
};
} // namespace engine
