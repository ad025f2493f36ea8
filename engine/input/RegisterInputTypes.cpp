#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine
{
void RegisterInputTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterCoreTypes();
    // The script feeds its due events first, so they take effect in this very frame.
    Engine::AddSystem(FramePhase::Input, -100, "InputScript", [] { InputScript::AdvanceActive(Time::RawDelta()); });
    Engine::AddSystem(FramePhase::Input, 0, "Input", [] { Input::BeginFrame(); });
    Engine::AddResetHandler(
        []
        {
            InputScript::Stop();
            Input::Reset();
        });
}
} // namespace engine
