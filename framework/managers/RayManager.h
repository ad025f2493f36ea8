#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "framework/world/SingletonManager.h"

/// Wraps the physics ray cast for the projectiles and for line-of-sight tests. Every cast uses the default layer
/// selection and reports the nearest hit.
class RayManager : public SingletonManager<RayManager>
{
    ENGINE_COMPONENT(RayManager, ManagerBase)
public:
    /// Casts from `camera` through the screen point `pos` (pixels), without length limit; true, with `hit`, when
    /// something is hit.
    bool ScreenPointToRay(const engine::Camera* camera, engine::Vector2 pos, engine::RayHit& hit) const;
    /// Casts from the point `self` in the direction `target` (not a point: callers pass aim point minus origin),
    /// without length limit.
    bool Ray(engine::Vector3 self, engine::Vector3 target) const;
    bool Ray(engine::Vector3 self, engine::Vector3 target, engine::RayHit& hit) const;
    /// Line of sight: casts from `self`'s position towards `target`'s, at most `dis` long; true only when the
    /// nearest hit's collider is on `target`'s own object (a collider on a child of it does not count).
    bool Ray(const engine::SceneObject* self, const engine::SceneObject* target, float dis) const;
};
