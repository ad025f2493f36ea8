#pragma once

#include "framework/world/WorldEntity.h"

/// Entity base of every manager: it registers in the world's manager list (once) instead of the entity list.
/// Managers hang under the kept "World" object and outlive every scene.
class ManagerBase : public WorldEntity
{
    ENGINE_COMPONENT(ManagerBase, WorldEntity)
public:
    void EntityOnInitialize() override;
};
