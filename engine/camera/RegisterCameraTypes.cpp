#include "engine/RegisterEngineTypes.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"

namespace engine
{
void RegisterCameraTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterRenderTypes();

    TypeRegistry::Register<VirtualCamera>();
    TypeRegistry::Register<CameraRig>();
    Engine::AddSystem(FrameSystem::CameraRig, "camera rig", &CameraRig::DriveAll);
    Engine::AddResetHandler(
        []
        {
            VirtualCamera::ResetRegistry();
            CameraRig::ResetRegistry();
        });
}
} // namespace engine
