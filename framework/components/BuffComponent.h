#pragma once

#include "framework/components/Buff.h"
#include "framework/world/ComponentBase.h"

#include <memory>
#include <vector>

/// The timed effects on an entity: advances each buff every frame of the world's loop and drops it once it has
/// ended.
class BuffComponent : public ComponentBase
{
    ENGINE_TYPE(BuffComponent, ComponentBase)
public:
    /// Appends `buff`, unless a buff of the same class is held: that one then takes the new buff's `time` and the
    /// new buff is dropped. Start is not called (the caller starts the buff).
    void Add(std::shared_ptr<Buff> buff);
    /// The list itself, in the order added.
    std::vector<std::shared_ptr<Buff>>& Get() { return _buffs; }
    /// Removes `buff` when held.
    void Remove(const std::shared_ptr<Buff>& buff);
    /// Each buff the list holds at the start of the walk, in list order (buffs added meanwhile wait for the next
    /// frame): Update, then drop it when it has ended.
    void ComponentOnUpdate() override;

protected:
    std::vector<std::shared_ptr<Buff>> _buffs;

private:
    std::vector<std::shared_ptr<Buff>> m_walk;
};
