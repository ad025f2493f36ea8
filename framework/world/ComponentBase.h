#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class WorldEntity;

/// A behaviour attached to one entity: a plain object (not a scene component) that its entity creates, owns and
/// calls after its own hooks. Subclasses declare themselves with ENGINE_TYPE(Class, Base) and are registered in the
/// type registry, so that an entity's editor list can create them by simple class name.
class ComponentBase
{
    ENGINE_ROOT_TYPE(ComponentBase)
public:
    ComponentBase() = default;
    virtual ~ComponentBase() = default;

    /// Driven each frame only while set; set by EntityAddComponent, follows the entity's EntityEnable/Disable.
    bool active = false;
    /// The owning entity, set by EntityAddComponent; reads null once the entity is destroyed.
    engine::Ref<WorldEntity> entity;

    virtual void ComponentOnAwake() {}
    virtual void ComponentOnStart() {}
    virtual void ComponentOnEnable() {}
    virtual void ComponentOnDisable() {}
    virtual void ComponentOnUpdate() {}
    virtual void ComponentOnLastUpdate() {}

    void ComponentAwake() { ComponentOnAwake(); }
    void ComponentStart() { ComponentOnStart(); }
    void ComponentUpdate() { ComponentOnUpdate(); }
    void ComponentLastUpdate() { ComponentOnLastUpdate(); }
    /// Sets `active`, then runs ComponentOnEnable.
    void ComponentEnable();
    /// Clears `active`, then runs ComponentOnDisable.
    void ComponentDisable();
};
