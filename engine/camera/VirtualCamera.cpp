/*
 * Keeps the enabled virtual cameras in one shared registry, picks the live one by priority and
 * works out its pose. OnEnable and OnDisable maintain the registry that Live and All read.
 * UpdatePose writes the follow and look-at result into the object's transform, and Output reads
 * that transform back, so UpdatePose has to run first for the output to match the targets.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/render/ActiveList.h"

namespace engine
{
namespace
{
ActiveList<VirtualCamera>& Registry()
{
    static ActiveList<VirtualCamera> list;
    return list;
}
} // namespace

void VirtualCamera::DeclareFields(FieldList<VirtualCamera>& f)
{
    f.Add<&VirtualCamera::m_follow>("follow");
    f.Add<&VirtualCamera::m_lookAt>("lookAt");
    f.Add<&VirtualCamera::m_followOffset>("followOffset");
    f.Add<&VirtualCamera::m_fieldOfView>("fieldOfView");
    f.Add<&VirtualCamera::m_roll>("roll");
    f.Add<&VirtualCamera::m_priority>("priority");
}

VirtualCamera* VirtualCamera::Live()
{
    VirtualCamera* best = nullptr;
    // Later entries became active later, so ">=" lets them win ties.
    Registry().ForEach(
        [&](VirtualCamera& v)
        {
            // Priorities 10, 20, 20 in activation order give the third camera, since 20 >= 20
            // replaces the second.
            if (!best || v.m_priority >= best->m_priority)
                best = &v;
        });
    return best;
}

std::vector<VirtualCamera*> VirtualCamera::All()
{
    return Registry().Items();
}

void VirtualCamera::ResetRegistry()
{
    Registry().Clear();
}

void VirtualCamera::OnEnable()
{
    Registry().Add(this);
}

void VirtualCamera::OnDisable()
{
    Registry().Remove(this);
}

void VirtualCamera::SetFieldOfView(float degrees)
{
    m_fieldOfView = Scalar::Clamp(degrees, 1.0f, 179.0f);
}

void VirtualCamera::UpdatePose()
{
    Transform* self = GetTransform();
    if (!self)
        return;
    Vector3 position = self->Position();
    Quaternion rotation = self->Rotation();
    if (Transform* follow = m_follow.Get())
    {
        rotation = follow->Rotation();
        position = follow->Position() + rotation * m_followOffset;
    }
    if (Transform* target = m_lookAt.Get())
    {
        // The position already includes the follow step, so the camera aims from where it will
        // stand.
        Vector3 toTarget = target->Position() - position;
        // A target at the camera's own position gives no direction: keep the rotation.
        if (toTarget.LengthSquared() > Scalar::Epsilon * Scalar::Epsilon)
            rotation = Quaternion::Facing(toTarget, Vector3::Up());
    }
    if (m_follow || m_lookAt)
        self->SetPose(position, rotation);
}

CameraPose VirtualCamera::Output() const
{
    CameraPose pose;
    if (const Transform* self = GetTransform())
    {
        pose.position = self->Position();
        // Multiplying on the right rolls about the camera's own forward axis. The object is not
        // written, so roll does not build up over frames.
        pose.rotation = self->Rotation() * Quaternion::AxisAngle(m_roll, Vector3::Forward());
    }
    // DeclareFields also exposes the member directly, a way in that bypasses the clamp in
    // SetFieldOfView.
    pose.fieldOfView = Scalar::Clamp(m_fieldOfView, 1.0f, 179.0f);
    return pose;
}
} // namespace engine
