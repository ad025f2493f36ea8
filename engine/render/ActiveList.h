#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine
{
/// The components of one class that are active and enabled, in the order they became so. Components add themselves
/// in OnEnable and leave in OnDisable; entries are handles, so a target destroyed without OnDisable reads null and is
/// skipped (and dropped by the next Add or Remove).
template <class T>
class ActiveList
{
public:
    struct Entry
    {
        Ref<T> ref;
        std::uint64_t sequence = 0; ///< rises with every Add: later entries became active later
    };

    void Add(T* item)
    {
        Remove(item);
        m_entries.push_back({Ref<T>(item), ++m_sequence});
    }

    void Remove(const T* item)
    {
        std::erase_if(m_entries,
                      [&](const Entry& e)
                      {
                          T* t = e.ref.Get();
                          return t == nullptr || t == item;
                      });
    }

    /// Calls `visit(T&)` for every live entry, oldest first. The visit must not add or remove entries.
    template <class F>
    void ForEach(F&& visit) const
    {
        for (const Entry& e : m_entries)
            if (T* t = e.ref.Get())
                visit(*t);
    }

    /// The live entries, oldest first.
    std::vector<T*> Items() const
    {
        std::vector<T*> out;
        out.reserve(m_entries.size());
        ForEach([&](T& t) { out.push_back(&t); });
        return out;
    }

    const std::vector<Entry>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
    std::uint64_t m_sequence = 0;
};
} // namespace engine
