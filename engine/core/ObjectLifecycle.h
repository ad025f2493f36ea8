#pragma once

#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Scene;

/// Engine-internal construction of object trees without callbacks, and the callbacks when a tree goes live.
/// The scene loader, templates and Instantiate build trees detached, then hand them to a scene and activate them.
class ObjectLifecycle
{
public:
    /// A new object outside every scene; nothing runs until it is placed and activated.
    static std::unique_ptr<SceneObject> NewDetached(const std::string& name);
    /// Appends a detached child under `parent` (no callbacks).
    static SceneObject* AddChildDetached(SceneObject& parent, std::unique_ptr<SceneObject> child);
    /// Appends a component to a detached object (no callbacks).
    static Component* AddComponentDetached(SceneObject& object, std::unique_ptr<Component> component);
    /// Sets the own active flag without callbacks (detached trees only).
    static void SetActiveSelfDetached(SceneObject& object, bool active);
    /// Marks a detached tree as a template prototype: outside every scene, never active, never searched.
    static void MarkPrototype(SceneObject& root);

    /// Places a detached root in `scene` (or under `parent`), then brings it live: active objects get OnAwake and
    /// OnEnable (scripts are listed for OnStart).
    static SceneObject* Place(std::unique_ptr<SceneObject> root, Scene* scene, SceneObject* parent);
    /// Re-evaluates the active-in-hierarchy state of a subtree and runs OnAwake/OnEnable/OnDisable as it changes.
    static void RefreshActivity(SceneObject& object);
    /// Brings every root of a scene live at once: all active flags first, then the callbacks in hierarchy order.
    static void ActivateRoots(Scene& scene);
    /// Destroys a whole scene's contents at unload (OnDisable and OnDestroy in hierarchy order).
    static void DestroyTree(SceneObject& root);
    /// Frees everything marked destroyed (frame step 12).
    static void FreeDestroyed();

    /// OnAwake once, guarded.
    static void Awaken(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void DestroyObject(SceneObject* o);
    static void DestroyComponent(Component* c);

private:
    static void MarkActive(SceneObject& o, std::vector<SceneObject*>& activated);
    static void RunActivation(const std::vector<SceneObject*>& activated);
    static void Deactivate(SceneObject& o);
    static void MarkDying(SceneObject& o);
    static void NotifyDestroy(SceneObject& o);
    static void MarkTree(SceneObject& o);
};
} // namespace engine
