#pragma once

#include "framework/world/ComponentBase.h"

/// An empty component; nothing adds it.
class PlayerStateComponent : public ComponentBase
{
    ENGINE_TYPE(PlayerStateComponent, ComponentBase)
};
