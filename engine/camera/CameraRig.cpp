/*
 * Copies the live virtual camera's pose and field of view onto the rig's own object. Enabled rigs
 * sit in a shared registry that DriveAll walks, and Drive remembers the camera it used for
 * LiveCamera and ActiveVignette.
 */
#include "engine/camera/CameraRig.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Camera.h"
#include "engine/render/Vignette.h"

namespace engine
{
namespace
{
ActiveList<CameraRig>& Registry()
{
    static ActiveList<CameraRig> list;
    return list;
}
} // namespace

VirtualCamera* CameraRig::LiveCamera() const
{
    return m_live.Get();
}

Vignette* CameraRig::ActiveVignette() const
{
    if (VirtualCamera* live = m_live.Get())
        if (Vignette* v = live->GetComponent<Vignette>())
            return v;
    return GetComponent<Vignette>();
}

void CameraRig::Drive()
{
    VirtualCamera* live = VirtualCamera::Live();
    // Stored before the null check, so that LiveCamera reports null once no virtual camera is
    // live.
    m_live = live;
    if (!live)
        return;
    // The pose has to be updated before Output is read, or the rig would copy the one from before
    // this step.
    live->UpdatePose();
    CameraPose pose = live->Output();
    if (Transform* self = GetTransform())
        self->SetPose(pose.position, pose.rotation);
    if (Camera* camera = GetComponent<Camera>())
        camera->SetFieldOfView(pose.fieldOfView);
}

void CameraRig::DriveAll()
{
    Registry().ForEach([](CameraRig& rig) { rig.Drive(); });
}

void CameraRig::ResetRegistry()
{
    Registry().Clear();
}

void CameraRig::OnEnable()
{
    Registry().Add(this);
}

void CameraRig::OnDisable()
{
    Registry().Remove(this);
}
} // namespace engine
