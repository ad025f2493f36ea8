#pragma once

// Recording entities, components, screens and managers shared by the framework tests, and a harness that boots
// the engine and starts the world.

#include "engine/core/SceneObject.h"
#include "framework/managers/UIBase.h"
#include "framework/world/ComponentBase.h"
#include "framework/world/SingletonManager.h"
#include "framework/world/SingletonUI.h"
#include "framework/world/World.h"
#include "framework/world/WorldEntity.h"
#include "support/EngineHarness.h"

#include <functional>
#include <string>
#include <vector>

namespace probes
{
/// Every hook of the probes below, as "label.Hook", in call order.
inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

/// The calls whose label is `label` (without the label), in order.
inline std::vector<std::string> CallsOf(const std::string& label)
{
    std::vector<std::string> out;
    for (const std::string& c : Calls())
        if (c.rfind(label + ".", 0) == 0)
            out.push_back(c.substr(label.size() + 1));
    return out;
}

/// Hooks that a test can give behaviour, on top of recording the call.
template <class Self>
struct Actions
{
    std::function<void(Self&)> onInitialize, onAwake, onStart, onUpdate, onLate, onEnable, onDisable, onRelease;
};

#define PROBE_HOOK(Hook, action, Base)                                                                                 \
    void Hook() override                                                                                               \
    {                                                                                                                  \
        Calls().push_back(label + "." #Hook);                                                                          \
        Base::Hook();                                                                                                  \
        if (actions.action)                                                                                            \
            actions.action(*this);                                                                                     \
    }

#define PROBE_HOOKS(Base)                                                                                              \
    PROBE_HOOK(EntityOnInitialize, onInitialize, Base)                                                                 \
    PROBE_HOOK(EntityOnAwake, onAwake, Base)                                                                           \
    PROBE_HOOK(EntityOnStart, onStart, Base)                                                                           \
    PROBE_HOOK(EntityOnUpdate, onUpdate, Base)                                                                         \
    PROBE_HOOK(EntityOnLateUpdate, onLate, Base)                                                                       \
    PROBE_HOOK(EntityOnEnable, onEnable, Base)                                                                         \
    PROBE_HOOK(EntityOnDisable, onDisable, Base)                                                                       \
    PROBE_HOOK(Release, onRelease, Base)

/// A plain entity.
class WorldProbe : public WorldEntity
{
    ENGINE_COMPONENT(WorldProbe, WorldEntity)
public:
    std::string label = "e";
    int number = 0;
    engine::Ref<engine::SceneObject> templateRoot;
    Actions<WorldProbe> actions;
    static void DeclareFields(engine::FieldList<WorldProbe>& f)
    {
        f.Add<&WorldProbe::label>("label");
        f.Add<&WorldProbe::number>("number");
        f.Add<&WorldProbe::templateRoot>("templateRoot");
    }
    PROBE_HOOKS(WorldEntity)
};

/// A screen.
class ProbeScreen : public UIBase
{
    ENGINE_COMPONENT(ProbeScreen, UIBase)
public:
    std::string label = "s";
    Actions<ProbeScreen> actions;
    static void DeclareFields(engine::FieldList<ProbeScreen>& f) { f.Add<&ProbeScreen::label>("label"); }
    PROBE_HOOKS(UIBase)
};

/// A second kind of screen, for typed lookups.
class OtherScreen : public UIBase
{
    ENGINE_COMPONENT(OtherScreen, UIBase)
};

/// A one-of-a-kind screen.
class LoneScreen : public SingletonUI<LoneScreen>
{
    ENGINE_COMPONENT(LoneScreen, UIBase)
};

/// A manager created on first use.
class ProbeManager : public SingletonManager<ProbeManager>
{
    ENGINE_COMPONENT(ProbeManager, ManagerBase)
public:
    std::string label = "m";
    Actions<ProbeManager> actions;
    PROBE_HOOKS(ManagerBase)
};

/// A behaviour component.
class ProbeComponent : public ComponentBase
{
    ENGINE_TYPE(ProbeComponent, ComponentBase)
public:
    std::string label = "c";
    std::function<void(ProbeComponent&)> onUpdate;
    void ComponentOnAwake() override { Calls().push_back(label + ".Awake"); }
    void ComponentOnStart() override { Calls().push_back(label + ".Start"); }
    void ComponentOnEnable() override { Calls().push_back(label + ".Enable"); }
    void ComponentOnDisable() override { Calls().push_back(label + ".Disable"); }
    void ComponentOnUpdate() override
    {
        Calls().push_back(label + ".Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void ComponentOnLastUpdate() override { Calls().push_back(label + ".Last"); }
};

/// A second component class, for removal and lookup by type.
class OtherComponent : public ProbeComponent
{
    ENGINE_TYPE(OtherComponent, ProbeComponent)
};

/// Registers the probe classes (idempotent).
inline void RegisterProbes()
{
    engine::TypeRegistry::Register<WorldProbe>();
    engine::TypeRegistry::Register<ProbeScreen>();
    engine::TypeRegistry::Register<OtherScreen>();
    engine::TypeRegistry::Register<LoneScreen>();
    engine::TypeRegistry::Register<ProbeManager>();
    engine::TypeRegistry::Register<ProbeComponent>();
    engine::TypeRegistry::Register<OtherComponent>();
}

/// Boots the engine with an empty scene; Start() runs the world's start-up over what the test has built.
class WorldHarness : public testsupport::EngineHarness
{
public:
    WorldHarness()
    {
        RegisterProbes();
        Calls().clear();
    }

    void Start() { World::RuntimeInitializeInitialize(); }
    World& GetWorld() { return *World::instance; }

    /// A new object carrying a T with `label`, in the active scene (or under `parent`).
    template <class T>
    T* Add(const std::string& label, bool active = true, engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* object = Create(label, parent);
        T* entity = object->AddComponent<T>();
        entity->label = label;
        entity->active = active;
        return entity;
    }
};

/// The labels of the live entities of a world list, in order.
inline std::vector<std::string> Labels(const World::EntityList& list)
{
    std::vector<std::string> out;
    for (const auto& ref : list)
        if (WorldEntity* e = ref.Get())
            out.push_back(e->GetSceneObject()->Name());
    return out;
}
} // namespace probes
