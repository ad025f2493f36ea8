#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "framework/world/WorldEntity.h"

#include <vector>

/// The one object that drives every framework entity: it registers the loaded scene's entities, brings them through
/// three initialisation passes, and calls them frame by frame through their hooks. It lives on a scene object named
/// "World", kept across scene changes, for the whole process.
///
/// The lists hold handles: an entity destroyed without leaving its list reads null and is skipped by every walk.
/// Walks go by index and re-read the count at every step, so entities may join or leave during a walk.
class World : public engine::Script
{
    ENGINE_COMPONENT(World, engine::Script)
public:
    using EntityList = std::vector<engine::Ref<WorldEntity>>;

    /// The single world; set at start-up (reads null before it and after the engine shuts down).
    static inline engine::Ref<World> instance;
    /// The world, or InvalidOperationError when start-up has not run: nothing may register before it.
    static World& Current();

    /// While set the per-frame step does nothing (the late-frame step still runs); only the game-over screen
    /// changes it.
    bool pause = false;
    /// Plain entities: actors, weapons, interactables, the map.
    EntityList entities;
    /// Screens.
    EntityList uiEntities;
    /// Managers, in the order they registered; kept across scene changes.
    EntityList managerEntities;

    /// The engine's start hook, called by the host once after the first scene has loaded: creates the "World"
    /// object (kept across scene changes from the start), runs the start-up hooks, then the initialisation passes
    /// over the first scene. A failure in a hook or an entity is reported, not thrown (InitializeData,
    /// InitializeEntity): the game plays on and the error panel shows it.
    static void RuntimeInitializeInitialize();
    /// Makes one instance of every registered concrete WorldInitialize class, in registration order, and runs its
    /// Initialize. A hook that throws is reported to the engine log and the next one runs.
    void InitializeData();
    /// The three passes over every entity loaded now (active or not, the kept managers included): registration and
    /// component creation for all; then awake for those whose `active` is set; then start for those. An entity whose
    /// step throws is reported to the engine log and the pass goes on with the next entity, so that every entity
    /// after it still wakes and starts.
    void InitializeEntity();
    /// Appends to `entities` unless already there.
    void AddEntity(WorldEntity* worldEntity);
    /// Appends to `uiEntities` unless already there.
    void AddUI(WorldEntity* worldEntity);
    /// After a scene unload: empties `entities` and `uiEntities`, then runs Release of every live manager.
    void Release();

    /// Removes the first entry that holds `entity`; true when one was removed.
    static bool RemoveFirst(EntityList& list, const WorldEntity* entity);
    static bool Contains(const EntityList& list, const WorldEntity* entity);

    /// The per-frame step (an engine callback): unless paused, entities, then screens, then managers.
    void OnUpdate() override;
    /// The late-frame step (an engine callback): entities only, paused or not.
    void OnLateUpdate() override;

private:
    static void WalkUpdate(const EntityList& list);
};
