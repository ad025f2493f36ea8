/*
 * Keeps idle scene objects on a stack and their handle keys in a hash set, which lets Push reject
 * duplicates without scanning. The two must change together: Push adds to both, TakeTop removes
 * from both, and Clear empties both. Both Pop overloads ask TakeTop first and copy the template
 * only when no stacked object is still alive.
 */
#include "framework/managers/Pool.h"

#include "engine/core/Exception.h"

#include <algorithm>

namespace
{
// Slot and generation share one number: slot 2 with generation 5 gives 0x0000000200000005. Zero
// marks a free cell in KeySet, so the two must not both be 0.
std::uint64_t KeyOf(const engine::SceneObject* obj)
{
    return (static_cast<std::uint64_t>(obj->HandleSlot()) << 32) | obj->HandleGeneration();
}

// Folds the high bits into the low ones, since Find masks away all but the low bits and the slot
// sits in the upper half of the key.
std::size_t Hash(std::uint64_t key)
{
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}
} // namespace

// --- KeySet: linear probing with backward-shift deletion, so no tombstones pile up over many pushes and pops.

std::size_t Pool<engine::SceneObject>::KeySet::Find(std::uint64_t key) const
{
    // The table must not be empty. Its size is a power of two, so size - 1 works as a mask, and
    // the probe loop ends because Insert keeps at least half the cells free.
    const std::size_t mask = m_cells.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (m_cells[i] != 0 && m_cells[i] != key)
        i = (i + 1) & mask;
    return i;
}

bool Pool<engine::SceneObject>::KeySet::Contains(std::uint64_t key) const
{
    return !m_cells.empty() && m_cells[Find(key)] == key;
}

void Pool<engine::SceneObject>::KeySet::Grow()
{
    std::vector<std::uint64_t> old = std::move(m_cells);
    m_cells.assign(old.empty() ? 16 : old.size() * 2, 0);
    for (std::uint64_t key : old)
        if (key != 0)
            m_cells[Find(key)] = key;
}

void Pool<engine::SceneObject>::KeySet::Insert(std::uint64_t key)
{
    // With 16 cells the eighth key still fits (8 * 2 = 16), while a ninth doubles the table to 32.
    // An empty table grows to 16 on the first insert.
    if ((m_count + 1) * 2 > m_cells.size())
        Grow();
    std::size_t i = Find(key);
    if (m_cells[i] == key)
        return;
    m_cells[i] = key;
    ++m_count;
}

void Pool<engine::SceneObject>::KeySet::Erase(std::uint64_t key)
{
    if (m_cells.empty())
        return;
    const std::size_t mask = m_cells.size() - 1;
    std::size_t hole = Find(key);
    if (m_cells[hole] != key)
        return;
    m_cells[hole] = 0;
    --m_count;
    // Move back every later key of the cluster whose home lies at or before the hole.
    for (std::size_t i = (hole + 1) & mask; m_cells[i] != 0; i = (i + 1) & mask)
    {
        std::size_t home = Hash(m_cells[i]) & mask;
        // A key may move only if the hole lies on its probe path from home to i. With hole 3 and i
        // 5, home 3 moves and home 4 stays. The second case covers a wrapped walk: with hole 14
        // and i 1, home 14 moves but homes 15 and 0 stay.
        bool reachable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
        if (reachable)
        {
            m_cells[hole] = m_cells[i];
            m_cells[i] = 0;
            hole = i;
        }
    }
}

void Pool<engine::SceneObject>::KeySet::Clear()
{
    std::fill(m_cells.begin(), m_cells.end(), 0);
    m_count = 0;
}

// --- Pool

Pool<engine::SceneObject>::Pool(const engine::SceneObject* go, int count) : _go(const_cast<engine::SceneObject*>(go))
{
    for (int i = 0; i < count; ++i)
        Push(MakeCopy(nullptr));
}

engine::SceneObject* Pool<engine::SceneObject>::MakeCopy(engine::SceneObject* parent) const
{
    const engine::SceneObject* go = _go.Get();
    if (!go)
        throw engine::InvalidOperationError("Pool: the template of this pool no longer exists");
    return engine::Instantiate(go, parent);
}

engine::SceneObject* Pool<engine::SceneObject>::TakeTop()
{
    while (!_stack.empty())
    {
        Entry top = _stack.back();
        _stack.pop_back();
        // The key comes from the entry because a destroyed object can no longer supply it; it is
        // erased even for a dead copy, so the set keeps matching the stack.
        _keys.Erase(top.key);
        if (engine::SceneObject* obj = top.object.Get())
            return obj;
    }
    return nullptr;
}

engine::SceneObject* Pool<engine::SceneObject>::Pop()
{
    if (engine::SceneObject* top = TakeTop())
        return top;
    return MakeCopy(nullptr);
}

engine::SceneObject* Pool<engine::SceneObject>::Pop(engine::SceneObject* parent)
{
    engine::SceneObject* obj = TakeTop();
    if (!obj)
        return MakeCopy(parent);
    obj->SetParent(parent);
    return obj;
}

void Pool<engine::SceneObject>::Push(engine::SceneObject* obj)
{
    if (engine::IsAbsent(obj))
        return;
    const std::uint64_t key = KeyOf(obj);
    if (_keys.Contains(key))
        return;
    _keys.Insert(key);
    _stack.push_back(Entry{obj, key});
}

void Pool<engine::SceneObject>::Clear()
{
    _stack.clear();
    _keys.Clear();
}

void Pool<engine::SceneObject>::DestroyIdle()
{
    for (const Entry& e : _stack)
        if (engine::SceneObject* obj = e.object.Get())
            engine::Destroy(obj);
    Clear();
}
