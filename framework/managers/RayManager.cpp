#include "framework/managers/RayManager.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

bool RayManager::ScreenPointToRay(const engine::Camera* camera, engine::Vector2 pos, engine::RayHit& hit) const
{
    return engine::Physics::Raycast(camera->RayFromScreen(pos), hit);
}

bool RayManager::Ray(engine::Vector3 self, engine::Vector3 target) const
{
    engine::RayHit hit;
    return Ray(self, target, hit);
}

bool RayManager::Ray(engine::Vector3 self, engine::Vector3 target, engine::RayHit& hit) const
{
    return engine::Physics::Raycast(self, target, hit);
}

bool RayManager::Ray(const engine::SceneObject* self, const engine::SceneObject* target, float dis) const
{
    const engine::Vector3 from = self->GetTransform()->Position();
    engine::RayHit hit;
    if (!engine::Physics::Raycast(from, target->GetTransform()->Position() - from, hit, dis))
        return false;
    return hit.collider && hit.collider->GetSceneObject() == target;
}
