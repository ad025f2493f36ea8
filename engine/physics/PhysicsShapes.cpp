/*
 * Turns the engine's colliders into Bullet collision shapes and maps Bullet hits back to
 * colliders. World scale is baked into a shape when BuildShape makes it, so a changed scale needs
 * a new shape, while a changed pose needs only ColliderPose. Mesh data is copied into the
 * ColliderBackend, which must outlive the shape that points into it. Bad mesh indices are logged
 * and give an empty shape, so callers still get something to register.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsBackend.h"

#include <algorithm>
#include <cmath>

namespace engine::detail
{
namespace
{
float MaxAbs(float a, float b)
{
    return std::max(std::fabs(a), std::fabs(b));
}

std::unique_ptr<btCollisionShape> BuildBox(Vector3 size, Vector3 scale)
{
    // Bullet takes half extents. A mirrored scale counts by its size, so size 2 at scale -3 gives
    // 3, and a flat side of 0 is raised to 0.0001 below.
    btVector3 half(std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                   std::fabs(size.z * scale.z) * 0.5f);
    half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box: a thin box needs a thinner margin to keep its size.
    btScalar thinnest = std::min(half.x(), std::min(half.y(), half.z()));
    if (thinnest < 2 * box->getMargin())
        box->setMargin(thinnest * 0.5f);
    return box;
}

// The height covers both round ends, while Bullet wants the straight part between them. With
// radius 0.5, height 2 and scale (2, 1, 1) along y, r becomes 1 and the straight part 2 - 2 * 1 =
// 0, which leaves a sphere of radius 1.
std::unique_ptr<btCollisionShape> BuildCapsule(float radius, float height, int axis, Vector3 scale)
{
    float r, h;
    switch (axis)
    {
    case 0:
        r = radius * MaxAbs(scale.y, scale.z);
        h = height * std::fabs(scale.x);
        break;
    case 2:
        r = radius * MaxAbs(scale.x, scale.y);
        h = height * std::fabs(scale.z);
        break;
    default:
        r = radius * MaxAbs(scale.x, scale.z);
        h = height * std::fabs(scale.y);
        break;
    }
    r = std::max(r, 1e-4f);
    float cylinder = std::max(h - 2 * r, 0.0f);
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2)
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

std::unique_ptr<btCollisionShape> BuildMesh(const Collider& collider, const ColliderShape& shape, Vector3 scale,
                                            ColliderBackend& backend)
{
    const auto& vertices = *shape.vertices;
    const auto& triangles = *shape.triangles;
    if (triangles.size() % 3 != 0)
    {
        Log::Error("MeshCollider on \"" + collider.GetSceneObject()->Path() + "\": " +
                   std::to_string(triangles.size()) + " triangle indices is not a multiple of 3; the mesh is empty");
        return std::make_unique<btEmptyShape>();
    }
    for (int index : triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
        {
            Log::Error("MeshCollider on \"" + collider.GetSceneObject()->Path() + "\": triangle index " +
                       std::to_string(index) + " is outside its " + std::to_string(vertices.size()) +
                       " vertices; the mesh is empty");
            return std::make_unique<btEmptyShape>();
        }
    // Tested after the index loop: a non-empty list that got this far has a valid index, hence at
    // least one vertex, which &meshVertices[0] below needs.
    if (triangles.empty())
        return std::make_unique<btEmptyShape>();
    backend.meshVertices.clear();
    backend.meshVertices.reserve(vertices.size());
    for (Vector3 v : vertices)
        backend.meshVertices.push_back(ToBullet(Vector3::Scale(v, scale)));
    // Bullet stores pointers to these arrays and not copies, so they are filled before the
    // interface is made and stay in the backend while the shape is used.
    backend.meshIndices = triangles;
    backend.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles.size() / 3), backend.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(backend.meshVertices.size()), const_cast<btScalar*>(&backend.meshVertices[0].x()),
        static_cast<int>(sizeof(btVector3)));
    return std::make_unique<btBvhTriangleMeshShape>(backend.meshInterface.get(), true);
}
} // namespace

Collider* ResolveCollider(const btCollisionObject* object, int childIndex)
{
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag)
        return nullptr;
    if (tag->kind != ObjectTag::Kind::Body)
        return tag->collider;
    const auto& children = tag->body->children;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size())
        return children[childIndex];
    // Without a usable index the hit is clear only when the body has a single child; with several,
    // the result is null and not a guess.
    return children.size() == 1 ? children[0] : nullptr;
}

bool QueryAccepts(const Collider& collider, std::uint32_t mask, bool hitTriggers)
{
    if (!hitTriggers && collider.IsTrigger())
        return false;
    // Layer 3 against mask 9 (binary 1001) shifts to 1 and passes; layer 1 shifts to 4, whose low
    // bit is 0. The & 31 keeps the shift below 32.
    return (mask >> (collider.GetSceneObject()->Layer() & 31)) & 1u;
}

RigidBody* FindEnabledBody(const SceneObject* object)
{
    // The object's own body comes first, then the nearest one above it; a body that is not live is
    // passed over and the search goes on upwards.
    for (const SceneObject* o = object; o; o = o->Parent())
        if (RigidBody* body = o->GetComponent<RigidBody>())
            if (body->IsLive())
                return body;
    return nullptr;
}

btTransform ColliderPose(const Collider& collider)
{
    const Transform* t = collider.GetTransform();
    Quaternion rotation = t->Rotation();
    Vector3 position = t->Position() + rotation * Vector3::Scale(collider.Center(), t->WorldScale());
    // A controller's capsule stays upright whatever way its object faces.
    if (dynamic_cast<const CharacterController*>(&collider))
        rotation = Quaternion::Identity();
    return ToBullet(position, rotation);
}

std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, Vector3 scale, ColliderBackend& backend)
{
    ColliderShape shape = collider.Shape();
    switch (shape.kind)
    {
    case ColliderShapeKind::Box:
        return BuildBox(shape.size, scale);
    case ColliderShapeKind::Sphere:
        return std::make_unique<btSphereShape>(
            std::max(shape.radius * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z)), 1e-4f));
    case ColliderShapeKind::Capsule:
        return BuildCapsule(shape.radius, shape.height, shape.direction, scale);
    case ColliderShapeKind::Mesh:
        if (shape.vertices && shape.triangles)
            return BuildMesh(collider, shape, scale, backend);
        break;
    case ColliderShapeKind::HeightField:
        return BuildHeightField(collider, shape, scale);
    }
    return std::make_unique<btEmptyShape>();
}
} // namespace engine::detail
