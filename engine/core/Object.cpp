#include "engine/core/Object.h"

#include "engine/core/ObjectLifecycle.h"
#include "engine/core/Ref.h"
#include "engine/core/ThreadCheck.h"

#include <vector>

namespace engine
{
namespace
{
struct SlotEntry
{
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct HandleTable
{
    std::vector<SlotEntry> slots{SlotEntry{}}; // slot 0 is never used
    std::vector<std::uint32_t> free;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

std::uint64_t g_nextInstanceId = 1;

void BumpGeneration(SlotEntry& slot)
{
    // Zero marks an empty handle, so a wrapped counter goes on at 1.
    if (++slot.generation == 0)
        slot.generation = 1;
}
} // namespace

namespace detail
{
Object* ResolveHandle(std::uint32_t slot, std::uint32_t generation)
{
    // The main thread grows the table whenever it makes an object; another thread could read freed memory.
    ENGINE_MAIN_THREAD_ONLY("Ref::Get");
    auto& table = Table();
    if (slot >= table.slots.size())
        return nullptr;
    const SlotEntry& s = table.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
} // namespace detail

Object::Object() : m_instanceId(g_nextInstanceId)
{
    ENGINE_MAIN_THREAD_ONLY("making an engine object");
    ++g_nextInstanceId;
    auto& table = Table();
    if (!table.free.empty())
    {
        m_slot = table.free.back();
        table.free.pop_back();
    }
    else
    {
        m_slot = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    SlotEntry& slot = table.slots[m_slot];
    slot.object = this;
    m_generation = slot.generation;
}

Object::~Object()
{
    SlotEntry& slot = Table().slots[m_slot];
    // For a marked object, MarkDestroyed has already raised the generation.
    if (!m_destroyed)
        BumpGeneration(slot);
    slot.object = nullptr;
    Table().free.push_back(m_slot);
}

void Object::MarkDestroyed()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    BumpGeneration(Table().slots[m_slot]);
}
} // namespace engine
