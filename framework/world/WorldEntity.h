#pragma once

#include "engine/core/Script.h"
#include "framework/world/ComponentBase.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;
}

/// Base of every object the world drives: plain entities, screens (UIBase) and managers (ManagerBase). A scene
/// script whose life the world runs instead of the engine: it overrides none of the engine's frame callbacks.
/// It carries an ordered list of behaviour components that it owns and calls after its own hooks.
///
/// Walks over the component list go by index and re-read the count, so a component attached during a walk is
/// visited in the same walk; a component removed during a walk stays alive until the walk has left it.
class WorldEntity : public engine::Script
{
    ENGINE_COMPONENT(WorldEntity, engine::Script)
public:
    using ComponentList = std::vector<std::shared_ptr<ComponentBase>>;

    WorldEntity();
    ~WorldEntity() override;

    /// The framework's on/off state ("active" in scene files, true by default): only entities with it set get
    /// awake, start and per-frame calls. Separate from the scene object's own activation.
    bool active = true;
    /// Simple class names of components to create at initialisation ("components" in scene files); emptied once
    /// the components exist.
    std::vector<std::string> components;

    static void DeclareFields(engine::FieldList<WorldEntity>& f);

    // Hooks, in the order of an entity's life; all empty in the base but EntityOnInitialize.
    /// Registration: the base joins World::instance's entity list.
    virtual void EntityOnInitialize();
    virtual void EntityOnAwake() {}
    virtual void EntityOnStart() {}
    virtual void EntityOnEnable() {}
    virtual void EntityOnDisable() {}
    virtual void EntityOnUpdate() {}
    virtual void EntityOnLateUpdate() {}
    /// Never called by the framework.
    virtual void EntityOnRelease() {}
    /// Called on managers after a scene has been unloaded.
    virtual void Release() {}
    /// A shallow member-wise copy: a new entity of the same class, detached from every scene object, with every
    /// declared field copied (references still point at the same targets), the same flags, and the same component
    /// objects in its list.
    virtual std::unique_ptr<WorldEntity> Clone() const;

    // Drivers.
    /// Once in the entity's life: EntityOnAwake, then ComponentOnAwake of every component (active or not).
    void EntityAwake();
    /// Once in the entity's life: EntityOnStart, then ComponentOnStart of every component.
    void EntityStart();
    /// Catches up with the scene passes unless already woken and started: EntityOnInitialize,
    /// ComponentInitialize, EntityAwake, EntityStart.
    void IsInit();
    /// Creates the components named in `components` (once; unknown names and non-components are skipped).
    void ComponentInitialize();
    /// EntityOnInitialize, then ComponentInitialize.
    void EntityInitialize();
    /// EntityOnUpdate, then ComponentOnUpdate of each active component (the caller tests `active`).
    void EntityUpdate();
    /// EntityOnLateUpdate, then ComponentOnLastUpdate of each active component.
    void EntityLateUpdate();
    /// Sets the `active` flag of every component; no component hook runs.
    void ComponentEnable();
    /// Clears the `active` flag of every component; no component hook runs.
    void ComponentDisable();

    /// Switches the entity on: `active`, the scene object, IsInit, EntityOnEnable, the components' flags.
    /// Nothing when already active.
    void EntityEnable();
    /// Switches the entity off: `active`, the scene object, EntityOnDisable, the components' flags.
    /// Nothing when already inactive.
    void EntityDisable();

    /// Attaches `component` (active, owned by this entity) at the end of the list and returns it; no hook runs.
    ComponentBase* EntityAddComponent(std::shared_ptr<ComponentBase> component);
    template <class T>
    T* EntityAddComponent()
    {
        return static_cast<T*>(EntityAddComponent(std::make_shared<T>()));
    }
    /// The first component that is a T, or null.
    template <class T>
    T* EntityGetComponent() const
    {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    const ComponentList& EntityGetComponents() const { return _components; }
    const ComponentList& GetComponents() const { return _components; }
    /// Removes the first occurrence of `component`; no hook runs and it keeps its `entity`.
    void EntityRemoveComponent(const ComponentBase* component);
    /// Removes every component that is a T.
    template <class T>
    void EntityRemoveComponent()
    {
        std::erase_if(_components,
                      [](const std::shared_ptr<ComponentBase>& c) { return dynamic_cast<T*>(c.get()) != nullptr; });
    }

    /// Copies `original` (a template root or a live object), under `parent` when given. When the copy's root carries
    /// a WorldEntity, runs its IsInit (whatever its `active` flag) and returns it; otherwise null.
    static WorldEntity* EntityInstantiate(const engine::SceneObject* original, engine::SceneObject* parent = nullptr);
    /// Drops `entity` from the world's entity and screen lists (not the manager list), then destroys its whole
    /// scene object when `destroyObj` is set, else only the entity.
    static void EntityDestroy(WorldEntity* entity, bool destroyObj);

protected:
    ComponentList _components;
    bool _initAwake = false;
    bool _initStart = false;

private:
    bool _componentsCreated = false;
};
