#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

namespace engine
{
/// Position, rotation and scale of a scene object relative to its parent (left-handed, y up, degrees).
/// World values are cached and recomputed when this transform or an ancestor changes.
class Transform final : public Component
{
    ENGINE_COMPONENT(Transform, Component)
public:
    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const { return m_localRotation.ToEuler(); }
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s);

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(const Vector3& degrees);
    /// World scale, approximated as the product of the local scales (exact without rotated non-uniform parents).
    Vector3 WorldScale() const;
    void SetPose(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    /// Turns so that +z points along `forward`.
    void SetForward(const Vector3& forward);

    const Matrix4x4& LocalToWorld() const;
    Matrix4x4 WorldToLocal() const;
    Vector3 PointToWorld(const Vector3& local) const;
    Vector3 PointToLocal(const Vector3& world) const;
    /// Directions ignore scale; vectors include it.
    Vector3 DirectionToWorld(const Vector3& local) const;
    Vector3 DirectionToLocal(const Vector3& world) const;
    Vector3 VectorToWorld(const Vector3& local) const;
    Vector3 VectorToLocal(const Vector3& world) const;

    /// Turns so that +z faces `worldPoint`, with `up` as the up hint.
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up());
    void Translate(const Vector3& delta, bool inWorldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

    // Hierarchy, forwarded to the scene object.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const;
    Transform* Child(std::size_t index) const;
    std::size_t IndexInParent() const;
    void MoveToIndex(std::size_t index);
    void MoveToLast();
    Transform* Find(const std::string& path) const;
    Transform* Root() const;
    bool IsChildOf(const Transform* ancestor) const;

    /// Changes whenever the world pose of this transform changes (its own or an ancestor's move, a re-parent).
    std::uint64_t Version() const;

    static void DeclareFields(FieldList<Transform>& f);

    /// Marks this subtree's world values stale (engine internal).
    void InvalidateWorld();
    /// A child joined this transform (engine internal).
    void ChildAdded() { CountCleanChild(); }

private:
    void UpdateWorld() const;
    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale{1, 1, 1};
    mutable Matrix4x4 m_world = Matrix4x4::Identity();
    mutable Quaternion m_worldRotation{};
    mutable bool m_worldDirty = true;
    /// At least as many as the children with fresh world values (it counts each one that turns fresh or joins), so
    /// that an invalidation stops walking the children once it has found that many: an object with many children
    /// that are never read, such as inactive models, moves without visiting them each time.
    mutable std::uint32_t m_cleanChildren = 0;
    void CountCleanChild() const
    {
        if (m_cleanChildren != UINT32_MAX)
            ++m_cleanChildren;
    }
    mutable std::uint64_t m_version = 1; ///< stamp of the newest change known here (see Version)
};
} // namespace engine
