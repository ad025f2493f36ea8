/*
 * Counts an effect's remaining time down by frame time and flags its end; looping effects skip the
 * count.
 */
#include "framework/components/Buff.h"

#include "engine/core/Time.h"

void Buff::Start(WorldEntity* caster, WorldEntity* target)
{
    end = false;
    _caster = caster;
    _target = target;
}

void Buff::Update()
{
    if (loop)
        return;
    time -= engine::Time::DeltaTime();
    if (time <= 0)
        Stop();
}

void Buff::Stop()
{
    end = true;
}
