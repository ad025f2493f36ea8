/*
 * Holds timed effects, advances them each frame and drops the ended ones; adding a class already
 * held refreshes its time instead.
 */
#include "framework/components/BuffComponent.h"

#include <algorithm>
#include <typeinfo>

void BuffComponent::Add(std::shared_ptr<Buff> buff)
{
    if (!buff)
        return;
    // Since Buff has virtual methods, typeid on the object compares the actual derived classes.
    for (const auto& held : _buffs)
        if (typeid(*held) == typeid(*buff))
        {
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
    // By index, re-reading the size: a buff's update may add or remove buffs.
    for (std::size_t i = 0; i < _buffs.size();)
    {
        std::shared_ptr<Buff> buff = _buffs[i];
        buff->Update();
        // The update may have shifted the list, so the position is looked up again. If the buff at
        // index 1 removed itself, the next one now sits at 1, and i must stay.
        auto at = std::find(_buffs.begin(), _buffs.end(), buff);
        if (at == _buffs.end())
            continue;
        i = static_cast<std::size_t>(at - _buffs.begin());
        if (buff->end)
            _buffs.erase(at);
        else
            ++i;
    }
}
