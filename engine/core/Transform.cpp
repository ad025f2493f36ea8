/*
 * Stores a local pose and derives the world pose from it on demand. The setters, world-space ones
 * included, end in a local value and InvalidateWorld, which stamps the change and marks clean
 * descendants dirty. The next world read goes through UpdateWorld, which brings the ancestors up
 * to date first. Const reads thus write the cached values and the parent's count of clean
 * children.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine
{
void Transform::DeclareFields(FieldList<Transform>& f)
{
    f.Add<&Transform::m_localPosition>("localPosition")
        .Add<&Transform::m_localRotation>("localRotation")
        .Add<&Transform::m_localScale>("localScale");
}

namespace
{
/// One counter for every transform: a later change always has a larger stamp than any earlier one.
std::uint64_t NextStamp()
{
    static std::uint64_t stamp = 1;
    return ++stamp;
}
} // namespace

std::uint64_t Transform::Version() const
{
    // The invalidation walk stops at dirty transforms, so a dirty one may not have heard of an ancestor's later
    // move: the newest stamp up its dirty chain (and of the first clean ancestor) is its version.
    std::uint64_t version = m_version;
    if (m_worldDirty)
        if (Transform* parent = Parent())
            version = std::max(version, parent->Version());
    return version;
}

void Transform::InvalidateWorld()
{
    // Stamped before the early return, so that a second move of a dirty transform still shows in
    // Version.
    m_version = NextStamp();
    if (m_worldDirty)
        return; // a dirty transform's descendants are dirty too
    m_worldDirty = true;
    SceneObject* o = GetSceneObject();
    if (!o)
        return;
    // Stale children need no visit: their version already follows this one's (see Version).
    for (std::size_t i = 0; i < o->ChildCount() && m_cleanChildren > 0; ++i)
    {
        Transform* child = o->Child(i)->GetTransform();
        if (!child->m_worldDirty)
        {
            child->InvalidateWorld();
            --m_cleanChildren;
        }
    }
    // The count may run high, since ChildAdded also counts a child that is dirty. With a count of
    // 2 and one clean child, the loop visits all children and a leftover 1 is dropped here.
    m_cleanChildren = 0;
}

void Transform::UpdateWorld() const
{
    if (!m_worldDirty)
        return;
    Matrix4x4 local = Matrix4x4::Compose(m_localPosition, m_localRotation, m_localScale);
    if (Transform* parent = Parent())
    {
        // LocalToWorld cleans the parent first, and through it the chain up to the root. The
        // rotation is kept apart from the matrix, free of scale, and normalised so that rounding
        // does not build up with depth.
        m_world = parent->LocalToWorld() * local;
        m_worldRotation = (parent->Rotation() * m_localRotation).Normalized();
        // Without this count the parent's next InvalidateWorld could skip this child and leave its
        // world pose stale.
        parent->CountCleanChild();
    }
    else
    {
        m_world = local;
        m_worldRotation = m_localRotation;
    }
    // Must run while the dirty flag is still set, or Version would not ask the parent: with an own
    // stamp of 5 and a parent stamp of 9, this stores 9.
    m_version = Version(); // the parent is clean now; its stamp would be lost with the dirty flag
    m_worldDirty = false;
}

void Transform::SetLocalPosition(const Vector3& p)
{
    m_localPosition = p;
    InvalidateWorld();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    m_localRotation = q.Normalized();
    InvalidateWorld();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees)
{
    SetLocalRotation(Quaternion::FromEuler(degrees));
}

void Transform::SetLocalScale(const Vector3& s)
{
    m_localScale = s;
    InvalidateWorld();
}

const Matrix4x4& Transform::LocalToWorld() const
{
    UpdateWorld();
    return m_world;
}

Matrix4x4 Transform::WorldToLocal() const
{
    return LocalToWorld().Inverse();
}

Vector3 Transform::Position() const
{
    return LocalToWorld().GetPosition();
}

void Transform::SetPosition(const Vector3& p)
{
    Transform* parent = Parent();
    // The local position is what the parent's matrix maps onto `p`, so the parent's scale and
    // rotation are undone here.
    SetLocalPosition(parent ? parent->PointToLocal(p) : p);
}

Quaternion Transform::Rotation() const
{
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(const Quaternion& q)
{
    Transform* parent = Parent();
    // Solves parent * local = q for the local rotation.
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * q : q);
}

void Transform::SetEulerAngles(const Vector3& degrees)
{
    SetRotation(Quaternion::FromEuler(degrees));
}

void Transform::SetPose(const Vector3& p, const Quaternion& q)
{
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::WorldScale() const
{
    Vector3 s = m_localScale;
    for (Transform* p = Parent(); p; p = p->Parent())
        s = Vector3::Scale(s, p->m_localScale);
    return s;
}

Vector3 Transform::Forward() const
{
    return Rotation() * Vector3::Forward();
}

Vector3 Transform::Right() const
{
    return Rotation() * Vector3::Right();
}

Vector3 Transform::Up() const
{
    return Rotation() * Vector3::Up();
}

void Transform::SetForward(const Vector3& forward)
{
    SetRotation(Quaternion::Facing(forward, Vector3::Up()));
}

Vector3 Transform::PointToWorld(const Vector3& local) const
{
    return LocalToWorld().TransformAffine(local);
}

Vector3 Transform::PointToLocal(const Vector3& world) const
{
    return WorldToLocal().TransformAffine(world);
}

Vector3 Transform::DirectionToWorld(const Vector3& local) const
{
    return Rotation() * local;
}

Vector3 Transform::DirectionToLocal(const Vector3& world) const
{
    return Quaternion::Inverse(Rotation()) * world;
}

Vector3 Transform::VectorToWorld(const Vector3& local) const
{
    return LocalToWorld().TransformDirection(local);
}

Vector3 Transform::VectorToLocal(const Vector3& world) const
{
    return WorldToLocal().TransformDirection(world);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up)
{
    Vector3 forward = worldPoint - Position();
    // This is a squared length: a point nearer than 1e-6 units gives no usable direction, so the
    // rotation stays as it is.
    if (forward.LengthSquared() < 1e-12f)
        return;
    SetRotation(Quaternion::Facing(forward, up));
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace)
{
    // A local delta is turned but not scaled: under scale 2, a delta of length 1 still moves 1
    // world unit.
    SetPosition(Position() + (inWorldSpace ? delta : DirectionToWorld(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace)
{
    Quaternion r = Quaternion::FromEuler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own
    // axes.
    if (inWorldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(m_localRotation * r);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    Quaternion r = Quaternion::AxisAngle(degrees, axis);
    // With 180 degrees about y, point (1,0,0) and position (3,0,0), the offset (2,0,0) becomes
    // (-2,0,0) and the position (-1,0,0). The rotation below turns by the same amount, so the
    // object keeps the same side towards the point.
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

Transform* Transform::Parent() const
{
    SceneObject* o = GetSceneObject();
    return o && o->Parent() ? o->Parent()->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose)
{
    // A null parent makes this a root. This call and the hierarchy calls below need a scene
    // object, whereas Parent returns null without one.
    GetSceneObject()->SetParent(parent ? parent->GetSceneObject() : nullptr, keepWorldPose);
}

std::size_t Transform::ChildCount() const
{
    return GetSceneObject()->ChildCount();
}

Transform* Transform::Child(std::size_t index) const
{
    return GetSceneObject()->Child(index)->GetTransform();
}

std::size_t Transform::IndexInParent() const
{
    return GetSceneObject()->IndexInParent();
}

void Transform::MoveToIndex(std::size_t index)
{
    GetSceneObject()->MoveToIndex(index);
}

void Transform::MoveToLast()
{
    GetSceneObject()->MoveToLast();
}

Transform* Transform::Find(const std::string& path) const
{
    SceneObject* found = GetSceneObject()->FindChild(path);
    return found ? found->GetTransform() : nullptr;
}

Transform* Transform::Root() const
{
    const Transform* t = this;
    while (Transform* p = t->Parent())
        t = p;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    // The walk starts at this transform, so it counts as its own child; a null ancestor gives
    // false.
    for (const Transform* t = this; t; t = t->Parent())
        if (t == ancestor)
            return true;
    return false;
}
} // namespace engine
