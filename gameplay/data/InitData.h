#pragma once

#include "framework/world/WorldInitialize.h"

/// The game's start-up hook for the world; it has nothing to do.
class InitData : public WorldInitialize
{
    ENGINE_TYPE(InitData, WorldInitialize)
public:
    void Initialize() override {}
};
