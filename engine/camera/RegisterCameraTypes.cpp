/*
 * Registers the camera component types, the rig's frame step and the reset of both registries with
 * the engine, all inside one RunOnce call.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"

namespace engine
{
void RegisterCameraTypes()
{
    RunOnce(
        []
        {
            RegisterRenderTypes();

            TypeRegistry::Register<VirtualCamera>();
            TypeRegistry::Register<CameraRig>();
            Engine::AddSystem(FrameSystem::CameraRig, "camera rig", &CameraRig::DriveAll);
            Engine::AddResetHandler(
                []
                {
                    // From here until a camera is enabled again, VirtualCamera::Live returns null.
                    VirtualCamera::ResetRegistry();
                    CameraRig::ResetRegistry();
                });
        });
}
} // namespace engine
