#include "engine/core/Engine.h"

#include "engine/core/App.h"
#include "engine/core/Assets.h"
#include "engine/core/Exception.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace engine
{
namespace
{
struct System
{
    int order;
    std::string name;
    std::function<void()> step;
};

// SceneChanges has to stay the last enumerator, because its value sizes the array that is indexed
// by phase.
constexpr std::size_t PhaseCount = static_cast<std::size_t>(FramePhase::SceneChanges) + 1;

struct PostedAction
{
    std::uint64_t session;
    bool owned;
    RefBase owner;
    std::function<void()> action;
};

struct EngineState
{
    std::array<std::vector<System>, PhaseCount> systems;
    // Registrations made during a frame wait for its end: a step may be running from the list they would change.
    std::vector<std::pair<FramePhase, System>> pendingSystems;
    std::vector<std::function<void()>> resetHandlers;
    std::mutex postedMutex;
    std::vector<PostedAction> posted;
    std::vector<PostedAction> running; // the batch being run, kept to avoid reallocating
    // Moves on at every boot and shutdown; an action stamped with an older value belongs to a session that ended.
    std::atomic<std::uint64_t> session{0};
    bool booted = false;
    bool inFrame = false;
    FramePhase phase = FramePhase::Input;
};

EngineState& State()
{
    static EngineState s;
    return s;
}

/// The persistent folder the engine made for a boot that named none: removed with its contents at shutdown, or
/// at exit when the engine was never shut down.
class ScratchFolder
{
public:
    ~ScratchFolder() { Remove(); }
    const std::string& Make()
    {
        Remove();
        std::string pattern = (std::filesystem::temp_directory_path() / "blightgate-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw Exception("cannot create a persistent folder under " + pattern);
        m_path = pattern;
        return m_path;
    }
    void Remove()
    {
        if (m_path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        m_path.clear();
    }

private:
    std::string m_path;
};

ScratchFolder& Scratch()
{
    static ScratchFolder folder;
    return folder;
}

void RunSystems(FramePhase phase)
{
    auto& list = State().systems[static_cast<std::size_t>(phase)];
    // Each step is guarded separately, so one that throws does not keep the later ones from
    // running.
    for (std::size_t i = 0; i < list.size(); ++i)
        Engine::Guard(list[i].step);
}

void Enter(FramePhase phase)
{
    State().phase = phase;
}

void RunPosted()
{
    auto& s = State();
    {
        std::lock_guard lock(s.postedMutex);
        std::swap(s.running, s.posted);
    }
    const std::uint64_t session = s.session.load();
    // The owner is read at the action's turn, so an earlier action of the batch may still destroy it.
    for (auto& posted : s.running)
        if (posted.session == session && (!posted.owned || posted.owner.GetObject()))
            Engine::Guard(posted.action);
    s.running.clear();
}

void DropPosted()
{
    auto& s = State();
    std::vector<PostedAction> dropped;
    {
        std::lock_guard lock(s.postedMutex);
        std::swap(dropped, s.posted);
    }
    // Freed outside the lock: a capture's destructor may post.
}

void Enqueue(PostedAction posted)
{
    auto& s = State();
    std::lock_guard lock(s.postedMutex);
    posted.session = s.session.load();
    s.posted.push_back(std::move(posted));
}

void ResetModules()
{
    for (auto& reset : State().resetHandlers)
        reset();
}

void InsertSystem(FramePhase phase, System system)
{
    auto& list = State().systems[static_cast<std::size_t>(phase)];
    for (const auto& sys : list)
        if (sys.name == system.name)
            return; // registration lists are idempotent
    auto at = std::find_if(list.begin(), list.end(), [&](const System& other) { return other.order > system.order; });
    list.insert(at, std::move(system));
}

void InsertPendingSystems()
{
    auto pending = std::move(State().pendingSystems);
    State().pendingSystems.clear();
    for (auto& [phase, system] : pending)
        InsertSystem(phase, std::move(system));
}
} // namespace

void Engine::Boot(const EngineConfig& config)
{
    auto& s = State();
    if (s.booted)
        Shutdown();
    detail::MakeMainThread();
    ++s.session;
    DropPosted();
    std::string persistent = config.persistentPath.empty() ? Scratch().Make() : config.persistentPath;
    std::filesystem::create_directories(persistent);
    App::Configure(config.assetsPath, persistent, config.bakedPath);
    App::Reset();
    Time::Reset();
    Time::SetWallClock(config.wallClock);
    Random::Seed(config.seed);
    ResetModules();
    s.booted = true;
}

void Engine::Shutdown()
{
    auto& s = State();
    if (!s.booted)
        return;
    ENGINE_MAIN_THREAD_ONLY("Engine::Shutdown");
    // From here on nothing posted may run: not what the scene's destruction posts, nor what a worker thread posts
    // before the reset handlers stop it.
    ++s.session;
    SceneManager::Clear();
    ObjectLifecycle::FreeDestroyed();
    Routines::Clear();
    ScriptRunner::Clear();
    Assets::Clear();
    ObjectLifecycle::FreeDestroyed();
    // After the reset handlers: they stop the SDK worker, whose listeners may post until it has stopped.
    ResetModules();
    DropPosted();
    Log::DeliverPending();
    Time::Reset();
    Time::SetTimeScale(1);
    Scratch().Remove();
    s.booted = false;
}

bool Engine::IsBooted()
{
    return State().booted;
}

FramePhase Engine::CurrentPhase()
{
    return State().phase;
}

void Engine::Frame(float unscaledDelta)
{
    ENGINE_MAIN_THREAD_ONLY("Engine::Frame");
    auto& s = State();
    if (s.inFrame)
        throw InvalidOperationError("Engine::Frame called from inside a frame");
    s.inFrame = true;
    Time::BeginFrame(unscaledDelta);

    Enter(FramePhase::Input);
    RunSystems(FramePhase::Input);
    Enter(FramePhase::PointerRouting);
    RunSystems(FramePhase::PointerRouting);
    Enter(FramePhase::Start);
    ScriptRunner::RunStart();
    RunSystems(FramePhase::Start);
    Enter(FramePhase::Physics);
    RunSystems(FramePhase::Physics);
    Enter(FramePhase::Update);
    ScriptRunner::RunUpdate();
    RunSystems(FramePhase::Update);
    Enter(FramePhase::Routines);
    Routines::RunDue();
    RunSystems(FramePhase::Routines);
    Enter(FramePhase::Animation);
    RunSystems(FramePhase::Animation);
    Enter(FramePhase::LateUpdate);
    ScriptRunner::RunLateUpdate();
    RunSystems(FramePhase::LateUpdate);
    Enter(FramePhase::Layout);
    RunSystems(FramePhase::Layout);
    Enter(FramePhase::EndOfFrame);
    Routines::RunEndOfFrame();
    RunSystems(FramePhase::EndOfFrame);
    Enter(FramePhase::PostedActions);
    Guard([] { Log::DeliverPending(); });
    RunPosted();
    RunSystems(FramePhase::PostedActions);
    Enter(FramePhase::SceneChanges);
    Guard([] { SceneManager::ApplyPendingChanges(); });
    RunSystems(FramePhase::SceneChanges);
    ObjectLifecycle::FreeDestroyed();
    ScriptRunner::Compact();

    s.inFrame = false;
    InsertPendingSystems();
}

void Engine::AddSystem(FrameSystem system, const char* name, std::function<void()> step)
{
    ENGINE_MAIN_THREAD_ONLY("Engine::AddSystem");
    const FramePhase phase = PhaseOf(system);
    const int order = static_cast<int>(system);
    auto& s = State();
    if (s.inFrame)
        s.pendingSystems.emplace_back(phase, System{order, name, std::move(step)});
    else
        InsertSystem(phase, System{order, name, std::move(step)});
}

void Engine::AddResetHandler(std::function<void()> reset)
{
    // Duplicates are not filtered as they are for systems: a handler added twice runs twice at
    // each reset.
    State().resetHandlers.push_back(std::move(reset));
}

void Engine::Post(std::function<void()> action)
{
    Enqueue({0, false, RefBase(), std::move(action)});
}

void Engine::Post(const RefBase& owner, std::function<void()> action)
{
    Enqueue({0, true, owner, std::move(action)});
}

void Engine::ReportException(const std::exception& e)
{
    // Skips two frames, CaptureStackTrace and this function, so that the trace starts at the
    // caller.
    Log::Exception(e, CaptureStackTrace(2));
}

void Engine::ReportUnknownException()
{
    Log::Write(LogKind::Exception, "unknown exception", CaptureStackTrace(2));
}
} // namespace engine
