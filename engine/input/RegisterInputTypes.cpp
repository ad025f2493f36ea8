/*
 * Hooks input into the engine through RunOnce: two frame systems, one feeding the active script
 * and one building the frame's input, and a reset handler that clears both.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine
{
void RegisterInputTypes()
{
    RunOnce(
        []
        {
            // Called here so the core types come first, whatever order callers use.
            RegisterCoreTypes();
            Engine::AddSystem(FrameSystem::InputScript, "InputScript",
                              [] { InputScript::AdvanceActive(Time::RawDelta()); });
            Engine::AddSystem(FrameSystem::Input, "Input", [] { Input::BeginFrame(); });
            Engine::AddResetHandler(
                []
                {
                    InputScript::Stop();
                    Input::Reset();
                });
        });
}
} // namespace engine
