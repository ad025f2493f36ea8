#pragma once

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/ThreadCheck.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace engine
{
/// The steps of one frame, in order. Modules add their work to a step with Engine::AddSystem (see FrameSystem).
enum class FramePhase
{
    Input,          ///< 1. this frame's touches, keys, axes, gyroscope
    PointerRouting, ///< 2. UI pointer events from that input
    Start,          ///< 3. OnStart of scripts enabled since the last frame
    Physics,        ///< 4. fixed steps (1/64 s, at most 16 a frame), then contact and trigger callbacks
    Update,         ///< 5. OnUpdate
    Routines,       ///< 6. routines whose wait has ended
    Animation,      ///< 7. animation with clip events, navigation agents, tweens, audio (by order)
    LateUpdate,     ///< 8. OnLateUpdate
    Layout,         ///< 9. UI layout
    EndOfFrame,     ///< 10. end-of-frame routines
    PostedActions,  ///< 11. actions posted from other threads, in the order posted
    SceneChanges,   ///< 12. scene changes requested in this frame, then deferred destruction
};

/// Room for each phase's systems in FrameSystem.
constexpr int SystemsPerPhase = 256;
/// The first place of a phase's systems in FrameSystem.
constexpr int SystemsOf(FramePhase phase)
{
    return static_cast<int>(phase) * SystemsPerPhase;
}

/// The systems the engine's modules add to the frame, in the order they run: each group starts at its phase, and
/// within a phase the systems run in the order listed.
enum class FrameSystem : int
{
    /// The input script's due events, first, so that they take effect in this frame.
    InputScript = SystemsOf(FramePhase::Input),
    /// The phone SDK simulators' due answers, as a platform delivers its callbacks between frames.
    SdkAnswers,
    /// This frame's touches, keys, axes and gyroscope, from the events queued before.
    Input,

    UiPointerRouting = SystemsOf(FramePhase::PointerRouting),

    Physics = SystemsOf(FramePhase::Physics),

    Animators = SystemsOf(FramePhase::Animation),
    NavigationAgents,
    Tweens,
    Audio,
    Particles,
    /// Recoil recovers with the frame's animation.
    Recoil,

    /// The solvers that update themselves, before the camera rig reads the poses.
    Ik = SystemsOf(FramePhase::LateUpdate),
    CameraRig,
    /// After every late-frame movement, before the end-of-frame routines that clear trails.
    Trails,

    UiLayout = SystemsOf(FramePhase::Layout),
    /// After the layout and before the end-of-frame routines, which resume once the frame has rendered.
    Render,

    /// Last of the frame, so that the scene changes and every other destruction of the frame are in.
    PhysicsEndsOfDestroyed = SystemsOf(FramePhase::SceneChanges),
};

constexpr FramePhase PhaseOf(FrameSystem system)
{
    return static_cast<FramePhase>(static_cast<int>(system) / SystemsPerPhase);
}

struct EngineConfig
{
    std::string assetsPath = BLIGHTGATE_ASSETS_DIR;
    std::string persistentPath; ///< empty: a new folder under the system's temporary folder, removed at shutdown
    std::string bakedPath = BLIGHTGATE_BAKED_DIR;
    std::uint64_t seed = 1;
    bool wallClock = false; ///< real time from the wall clock instead of the sum of steps
};

class Engine
{
public:
    static void Boot(const EngineConfig& config);
    /// Destroys every scene and kept object and resets every module's global state.
    static void Shutdown();
    static bool IsBooted();
    /// Runs one frame of `unscaledDelta` seconds.
    static void Frame(float unscaledDelta);
    /// The phase the frame is in (meaningful during Frame).
    static FramePhase CurrentPhase();

    /// Adds work to the frame at `system`'s place; systems of one place run in the order added, and adding a name
    /// again does nothing. Systems persist across boots; one added during a frame runs from the next frame on.
    static void AddSystem(FrameSystem system, const char* name, std::function<void()> step);
    /// Called at every Boot and Shutdown: modules reset their global state.
    static void AddResetHandler(std::function<void()> reset);
    /// Queues `action` for step 11 of the next frame, from any thread; actions run in the order posted. An action
    /// still queued when the engine shuts down or boots again is dropped, so none reaches another session.
    static void Post(std::function<void()> action);
    /// The same, and dropped too when `owner` is destroyed before the action's turn. Take the Ref on the main thread
    /// (when subscribing a listener, say); other threads may copy it, never read it.
    static void Post(const RefBase& owner, std::function<void()> action);

    /// Runs `f` through the callback guard: an exception is logged with its stack trace and swallowed.
    template <class F>
    static void Guard(F&& f)
    {
        try
        {
            f();
        }
        catch (const std::exception& e)
        {
            ReportException(e);
        }
        catch (...)
        {
            ReportUnknownException();
        }
    }
    static void ReportException(const std::exception& e);
    static void ReportUnknownException();
};

/// Wraps `f` into a listener that any thread may call (an SDK's, say): each call posts `f(*target, args...)`, with
/// copies of the arguments, to step 11, where it runs on the main thread unless `target` is gone or the engine has
/// rebooted by then.
template <class T, class F>
auto ToMainThread(Ref<T> target, F f)
{
    return [target, f = std::move(f)](const auto&... args)
    {
        Engine::Post(target,
                     [target, f, args...]
                     {
                         if (T* t = target.Get())
                             f(*t, args...);
                     });
    };
}
} // namespace engine
