#pragma once

#include "engine/core/Object.h"

#include <vector>

namespace engine
{
class SceneObject;
class Transform;

/// Anything attached to a scene object. The engine calls the lifecycle hooks below for every component:
/// OnAwake once when its object is first active in the hierarchy, OnEnable/OnDisable when it becomes
/// active-and-enabled or stops being so, OnDestroy when it is destroyed.
class Component : public Object
{
    ENGINE_TYPE(Component, Object)
public:
    Component();
    ~Component() override;

    SceneObject* GetSceneObject() const { return m_owner; }
    Transform* GetTransform() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy (and not destroyed).
    bool IsLive() const;

    /// Components of the same object.
    template <class T>
    T* GetComponent() const;

protected:
    virtual void OnAwake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class ObjectLifecycle;
    SceneObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awakened = false;
    bool m_enabledCalled = false; // OnEnable ran and OnDisable has not
};
} // namespace engine
