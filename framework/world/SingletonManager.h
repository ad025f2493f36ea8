#pragma once

#include "engine/core/Exception.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/world/ManagerBase.h"
#include "framework/world/World.h"

/// Access point of a manager `T` (the deriving class itself), created on first use: a scene object named after the
/// class under the "World" object, carrying a `T` that has registered, created its components, woken and started
/// before Instance returns. The managers live for the process; a destroyed one counts as absent and is made anew.
///
/// Declare the manager with ENGINE_COMPONENT(T, ManagerBase): the type registry knows it as a ManagerBase.
template <class T>
class SingletonManager : public ManagerBase
{
public:
    /// The manager; InvalidOperationError before the world exists.
    static T* Instance()
    {
        if (T* live = _instance.Get())
            return live;
        engine::SceneObject* parent = World::Current().GetSceneObject();
        engine::SceneObject* object = engine::SceneObject::Create(T::StaticTypeName(), parent);
        T* made = object->template AddComponent<T>();
        _instance = made;
        made->IsInit();
        return made;
    }

protected:
    static inline engine::Ref<T> _instance;
};
