#pragma once

#include "engine/core/Scene.h"

#include <cstddef>
#include <memory>

namespace engine
{
namespace detail
{
class PhysicsWorldImpl;
}

/// The collision world of one scene: its colliders, bodies, controllers and wheels, created on first use and
/// destroyed with the scene. The engine steps the worlds of the active scene and of the kept objects.
class PhysicsWorld final : public SceneExtension
{
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The world of `scene`, created on first use.
    static PhysicsWorld& Of(Scene& scene);

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    /// Advances this world by one step of `seconds` (the engine's fixed step calls it with 1/64) and buffers the
    /// contact and trigger events; DeliverEvents hands them to the scripts.
    void Step(float seconds);
    void DeliverEvents();
    /// The end events of colliders destroyed with the scene reach the objects kept across scenes.
    void OnObjectsDestroyed() override;

    // Engine internals.
    detail::PhysicsWorldImpl& Impl() { return *m_impl; }

private:
    std::unique_ptr<detail::PhysicsWorldImpl> m_impl;
};
} // namespace engine
