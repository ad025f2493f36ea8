#pragma once

#include "engine/core/Event.h"
#include "framework/util/Callbacks.h"
#include "framework/world/SingletonManager.h"

#include <memory>
#include <string>

namespace engine
{
class Scene;
class SceneOperation;
} // namespace engine

/// Loads scenes by name and ties the engine's scene events to the world: after an unload the world empties its
/// per-scene lists and releases the managers' per-scene state; after a load it runs its initialisation passes over
/// the new scene.
class ScenesManager : public SingletonManager<ScenesManager>
{
    ENGINE_COMPONENT(ScenesManager, ManagerBase)
public:
    /// Subscribes to the engine's scene-loaded and scene-unloaded events for the manager's life.
    ScenesManager();
    ~ScenesManager() override;

    /// Optional; run at the end of both scene-event handlers.
    OnVoid<> onLoadedCallback;

    /// Replaces the current scene by `name` at the end of this frame.
    void Load(const std::string& name);
    /// Starts a background load of `name` held at its activation point, polling it on the calling thread until it
    /// gets there; `ua` (may be empty) receives progress / 0.9 after each poll, the last value being 1 at the hold
    /// point. A name the engine refuses reports nothing (the engine logs the error) and leaves no load held.
    void LoadAsync(const std::string& name, OnVoid<float> ua = {});
    /// Lets the held background load activate (at the end of the frame); nothing when no load is held.
    void IntoScene();
    /// Starts a background unload of `name`.
    void UnLoad(const std::string& name);

    /// Scene-loaded handler: logs "Loaded", runs the world's initialisation passes, then `onLoadedCallback`.
    void Loaded(engine::Scene& scene, int mode = 0);
    /// Scene-unloaded handler: logs "Unloaded", releases the world, then `onLoadedCallback`.
    void Unloaded(engine::Scene& scene);

    void EntityOnUpdate() override {}

    /// The handle of the last background load (null before the first, and after a refused one).
    const std::shared_ptr<engine::SceneOperation>& PendingLoad() const { return _asyncOperation; }

private:
    std::shared_ptr<engine::SceneOperation> _asyncOperation;
    engine::Event<engine::Scene&>::Token _loadedToken = 0;
    engine::Event<engine::Scene&>::Token _unloadedToken = 0;
};
