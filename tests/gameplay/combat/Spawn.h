#pragma once

// Copies of the vehicle, gun and soldier templates placed in a running scene.

#include "engine/core/Assets.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "framework/world/WorldEntity.h"

#include <string>

namespace gameplaytest
{
/// The template at `path` made as the map makes it, at `at` turned by `yaw` degrees.
template <class T>
T* Spawn(const std::string& path, engine::Vector3 at, float yaw = 0)
{
    WorldEntity* made = WorldEntity::EntityInstantiate(engine::Assets::LoadTemplate(path));
    made->GetTransform()->SetPosition(at);
    made->GetTransform()->SetRotation(engine::Quaternion::FromEuler(0, yaw, 0));
    engine::Physics::SyncTransforms();
    return dynamic_cast<T*>(made);
}
} // namespace gameplaytest
