#pragma once

namespace engine
{
/// Registers every engine class in the type registry. Idempotent; called by the host and by each test's main.
void RegisterEngineTypes();

// One registration list per module, each idempotent and calling the lists of the modules it builds on.
void RegisterMathTypes();
void RegisterCoreTypes();
void RegisterInputTypes();
void RegisterRenderTypes();
void RegisterUiTypes();
void RegisterPhysicsTypes();
void RegisterNavigationTypes();
void RegisterAnimationTypes();
void RegisterAudioTypes();
void RegisterIkTypes();
void RegisterCameraTypes();
void RegisterTweenTypes();
void RegisterIoTypes();
void RegisterSdkTypes();
} // namespace engine
