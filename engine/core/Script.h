#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Collision;
class Collider;

/// A component with frame callbacks. Within a phase, scripts run in the order in which they were first enabled.
/// Every callback runs through the engine's guard: an exception is logged and the next callback goes on.
class Script : public Component
{
    ENGINE_COMPONENT(Script, Component)
public:
    Script();
    ~Script() override;

    /// Starts `routine` on this script: it runs at once up to its first wait, then resumes as its waits end.
    /// It stops when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    /// Registers a handler for the named message (SceneObject::Send); several per name run in order.
    void OnMessage(const std::string& name, std::function<void(const MessageArgument&)> handler);
    bool HandleMessage(const std::string& name, const MessageArgument& argument);

    // Frame callbacks, all empty in the base.
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    // Physics callbacks, delivered after each fixed step.
    virtual void OnContactBegin(const Collision&) {}
    virtual void OnContactPersist(const Collision&) {}
    virtual void OnContactEnd(const Collision&) {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerPersist(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}

    bool Started() const { return m_started; }

private:
    friend class ScriptRunner;
    bool m_started = false;
    bool m_listed = false;
    std::vector<std::pair<std::string, std::function<void(const MessageArgument&)>>> m_handlers;
};
} // namespace engine
