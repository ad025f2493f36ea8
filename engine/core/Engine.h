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
/// The steps of one frame, in order. Modules add their work to a step with Engine::AddSystem.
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

    /// Adds work to a frame step; within a step, lower `order` runs first. Systems persist across boots; one added
    /// during a frame runs from the next frame on.
    static void AddSystem(FramePhase phase, int order, const char* name, std::function<void()> step);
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
