/*
 * Holds at most one timed effect per class and drops an effect right after the update that ends
 * it.
 */
#include "framework/components/BuffComponent.h"

#include "framework/util/WalkHeld.h"

#include <algorithm>
#include <typeinfo>

void BuffComponent::Add(std::shared_ptr<Buff> buff)
{
    if (!buff)
        return;
    for (const auto& held : _buffs)
        if (typeid(*held) == typeid(*buff))
        {
            // Only the time carries over: with 2 seconds left and a new buff of 5, the held one
            // goes on with 5 and keeps its own caster and target.
            held->time = buff->time;
            return;
        }
    _buffs.push_back(std::move(buff));
}

void BuffComponent::Remove(const std::shared_ptr<Buff>& buff)
{
    auto at = std::find(_buffs.begin(), _buffs.end(), buff);
    if (at != _buffs.end())
        _buffs.erase(at);
}

void BuffComponent::ComponentOnUpdate()
{
    WalkHeld(_buffs, m_walk,
             [this](const std::shared_ptr<Buff>& buff)
             {
                 buff->Update();
                 if (buff->end)
                     Remove(buff);
             });
}
