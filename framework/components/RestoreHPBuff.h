#pragma once

#include "framework/components/Buff.h"

/// The one concrete buff: it only reports its start to the engine log.
class RestoreHPBuff : public Buff
{
public:
    /// As Buff::Start, then writes "RestoreHPBuff" to the engine log.
    void Start(WorldEntity* caster, WorldEntity* target) override;
};
