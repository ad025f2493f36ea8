/*
 * Extends the base start of a buff with one log line.
 */
#include "framework/components/RestoreHPBuff.h"

#include "engine/core/Log.h"

void RestoreHPBuff::Start(WorldEntity* caster, WorldEntity* target)
{
    Buff::Start(caster, target);
    engine::Log::Message("RestoreHPBuff");
}
