#include "framework/world/World.h"

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "framework/world/WorldInitialize.h"

#include <algorithm>

World& World::Current()
{
    World* world = instance.Get();
    if (!world)
        throw engine::InvalidOperationError("there is no world yet: World::RuntimeInitializeInitialize has not run");
    return *world;
}

void World::RuntimeInitializeInitialize()
{
    engine::SceneObject* object = engine::SceneObject::Create("World");
    World* world = object->AddComponent<World>();
    // Must precede the passes: registering entities reach the world through Current.
    instance = world;
    // Kept before the passes: a failing hook must not leave the world and its managers to the next scene change.
    engine::KeepAcrossScenes(object);
    world->InitializeData();
    world->InitializeEntity();
}

void World::InitializeData()
{
    // Each hook is guarded: a failure is reported (the error panel shows it) and the game plays on.
    for (const engine::TypeInfo* type : engine::TypeRegistry::DerivedFrom(WorldInitialize::StaticType()))
        engine::Engine::Guard(
            [type]
            {
                if (std::unique_ptr<WorldInitialize> hook = engine::TypeRegistry::Create<WorldInitialize>(*type))
                    hook->Initialize();
            });
}

void World::InitializeEntity()
{
    std::vector<engine::Ref<WorldEntity>> loaded;
    for (WorldEntity* entity : engine::FindAll<WorldEntity>(true))
        loaded.emplace_back(entity);
    // Each entity's step is guarded: a pass that ended at a failing entity would leave the ones after it registered
    // and updated every frame without ever waking or starting.
    for (const auto& ref : loaded)
        if (WorldEntity* entity = ref.Get())
            engine::Engine::Guard([entity] { entity->EntityInitialize(); });
    for (const auto& ref : loaded)
        if (WorldEntity* entity = ref.Get(); entity && entity->active)
            engine::Engine::Guard([entity] { entity->EntityAwake(); });
    for (const auto& ref : loaded)
        if (WorldEntity* entity = ref.Get(); entity && entity->active)
            engine::Engine::Guard([entity] { entity->EntityStart(); });
}

bool World::Contains(const EntityList& list, const WorldEntity* entity)
{
    return std::any_of(list.begin(), list.end(), [entity](const auto& ref) { return ref.Get() == entity; });
}

bool World::RemoveFirst(EntityList& list, const WorldEntity* entity)
{
    // Matching is by address, so a null argument would match an entry whose entity has been
    // destroyed.
    auto it = std::find_if(list.begin(), list.end(), [entity](const auto& ref) { return ref.Get() == entity; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

void World::AddEntity(WorldEntity* worldEntity)
{
    // An entity can register more than once, for example in a scene pass and again through IsInit;
    // the membership test keeps it from being updated twice per frame.
    if (!engine::IsAbsent(worldEntity) && !Contains(entities, worldEntity))
        entities.emplace_back(worldEntity);
}

void World::AddUI(WorldEntity* worldEntity)
{
    if (!engine::IsAbsent(worldEntity) && !Contains(uiEntities, worldEntity))
        uiEntities.emplace_back(worldEntity);
}

void World::Release()
{
    // Emptied before the managers run, so whatever a manager registers from its Release stays in
    // the lists.
    entities.clear();
    uiEntities.clear();
    for (std::size_t i = 0; i < managerEntities.size(); ++i)
        if (WorldEntity* manager = managerEntities[i].Get())
            manager->Release();
}

void World::WalkUpdate(const EntityList& list)
{
    // The handle and the flag are read just before the call, since an earlier entity's update can
    // destroy or switch off a later one.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (WorldEntity* entity = list[i].Get(); entity && entity->active)
            entity->EntityUpdate();
}

void World::OnUpdate()
{
    if (pause)
        return;
    WalkUpdate(entities);
    WalkUpdate(uiEntities);
    WalkUpdate(managerEntities);
}

void World::OnLateUpdate()
{
    for (std::size_t i = 0; i < entities.size(); ++i)
        if (WorldEntity* entity = entities[i].Get(); entity && entity->active)
            entity->EntityLateUpdate();
}
