#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace engine
{
class Collider;
class RigidBody;
class SceneObject;
class Transform;

/// One point where two colliders touch.
struct ContactPoint
{
    /// World position, halfway between the two surfaces.
    Vector3 point;
    /// Unit world normal pointing from the other collider toward this one.
    Vector3 normal;
    /// Gap between the surfaces, scene units (negative: they overlap).
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What a script receives in OnContactBegin, OnContactPersist and OnContactEnd: the other side of the contact.
/// Valid during the callback only.
class Collision
{
public:
    /// The other collider, its object, its Transform and its rigid body (null for a static collider).
    Collider* collider = nullptr;
    SceneObject* sceneObject = nullptr;
    Transform* transform = nullptr;
    RigidBody* rigidBody = nullptr;
    /// This side's collider.
    Collider* thisCollider = nullptr;
    /// The touching points of this fixed step (empty for OnContactEnd).
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side relative to this one at the start of the step, units/s.
    Vector3 relativeVelocity;

    std::size_t ContactCount() const { return contacts.size(); }
    const ContactPoint& GetContact(std::size_t index) const { return contacts.at(index); }
};
} // namespace engine
