/*
 * Wraps the physics implementation of one scene as a scene extension and finds the worlds of the
 * active and the kept scene. PhysicsWorld::Of gives a scene its world on first use, while
 * FindWorld only looks and returns null for a scene that has none. Stepping, counting and event
 * delivery pass straight through to the implementation.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine
{
PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<detail::PhysicsWorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene)
{
    PhysicsWorld& world = scene.Extension<PhysicsWorld>();
    // The constructor has no scene to take, so it is handed over here.
    world.m_impl->Bind(&scene);
    return world;
}

std::size_t PhysicsWorld::ColliderCount() const
{
    return m_impl->ColliderCount();
}

std::size_t PhysicsWorld::BodyCount() const
{
    return m_impl->BodyCount();
}

void PhysicsWorld::Step(float seconds)
{
    m_impl->Step(seconds);
}

void PhysicsWorld::DeliverEvents()
{
    m_impl->DeliverEvents();
}

void PhysicsWorld::OnObjectsDestroyed()
{
    // Before the scene and its world are freed: a kept collider may have touched (or been parented under) them.
    m_impl->Contacts().DeliverEndsOfDestroyed();
    if (detail::PhysicsWorldImpl* kept = detail::FindWorld(SceneManager::KeptScene()); kept && kept != m_impl.get())
        kept->Contacts().DeliverEndsOfDestroyed();
}

namespace detail
{
PhysicsWorldImpl* FindWorld(Scene* scene)
{
    if (!scene)
        return nullptr;
    PhysicsWorld* world = scene->FindExtension<PhysicsWorld>();
    return world ? &world->Impl() : nullptr;
}

// Puts the active scene's world first and returns 0, 1 or 2; only that many entries are set. A
// scene that is both active and kept is entered once.
int QueryWorlds(PhysicsWorldImpl* out[2])
{
    int n = 0;
    Scene* active = SceneManager::ActiveScene();
    if (PhysicsWorldImpl* world = FindWorld(active); world && !world->Empty())
        out[n++] = world;
    Scene* kept = SceneManager::KeptScene();
    if (kept != active)
        if (PhysicsWorldImpl* world = FindWorld(kept); world && !world->Empty())
            out[n++] = world;
    return n;
}
} // namespace detail
} // namespace engine
