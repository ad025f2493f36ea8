/*
 * Runs a script's message handlers and routines, and drives the start, update and late update
 * callbacks of all listed scripts from shared lists. List queues a script that has not started for
 * RunStart, and the two update passes call only scripts that have started and are live. A freed
 * script leaves a null entry, so a pass in progress keeps its indices until Compact closes the
 * gaps.
 */
#include "engine/core/Script.h"

#include "engine/core/Engine.h"
#include "engine/core/ScriptRunner.h"

#include <vector>

namespace engine
{
Script::Script() = default;

Script::~Script()
{
    if (m_listed)
        ScriptRunner::Unlist(*this);
}

RoutineHandle Script::StartRoutine(Routine routine)
{
    ENGINE_MAIN_THREAD_ONLY("Script::StartRoutine");
    if (IsDestroyed() || !GetSceneObject() || !GetSceneObject()->ActiveInTree())
    {
        Log::Error("routine not started: \"" + (GetSceneObject() ? GetSceneObject()->Name() : std::string()) +
                   "\" is inactive");
        return {};
    }
    // Passing `this` ties the routine to the script, which lets StopAllRoutines find it.
    return Routines::Start(std::move(routine), this);
}

void Script::StopRoutine(const RoutineHandle& handle)
{
    ENGINE_MAIN_THREAD_ONLY("Script::StopRoutine");
    Routines::Stop(handle);
}

void Script::StopAllRoutines()
{
    Routines::StopAllOf(this);
}

// Handlers under the same name add up and run in the order they were registered.
void Script::OnMessage(const std::string& name, std::function<void(const MessageArgument&)> handler)
{
    m_handlers.emplace_back(name, std::move(handler));
}

bool Script::HandleMessage(const std::string& name, const MessageArgument& argument)
{
    bool handled = false;
    for (std::size_t i = 0; i < m_handlers.size(); ++i)
    {
        if (m_handlers[i].first != name)
            continue;
        // A copy is called because the handler may register further ones, and growing the vector
        // would move the function while it runs.
        auto handler = m_handlers[i].second;
        handled = true;
        Engine::Guard([&] { handler(argument); });
        if (IsDestroyed())
            break;
    }
    return handled;
}

// ---------------------------------------------------------------------------------------------------------------
namespace
{
struct RunnerData
{
    std::vector<Script*> scripts; // null where a script was freed
    std::vector<Script*> pendingStart;
    bool dirty = false;
};

RunnerData& Runner()
{
    static RunnerData data;
    return data;
}
} // namespace

void ScriptRunner::List(Script& script)
{
    auto& r = Runner();
    if (!script.m_listed)
    {
        script.m_listed = true;
        r.scripts.push_back(&script);
    }
    // A script listed again before its start is queued twice; the m_started check in RunStart
    // still lets OnStart run once.
    if (!script.m_started)
        r.pendingStart.push_back(&script);
}

void ScriptRunner::Unlist(Script& script)
{
    auto& r = Runner();
    for (auto& s : r.scripts)
        if (s == &script)
        {
            s = nullptr;
            r.dirty = true;
        }
    for (auto& s : r.pendingStart)
        if (s == &script)
            s = nullptr;
    script.m_listed = false;
}

void ScriptRunner::RunStart()
{
    auto& r = Runner();
    // Scripts enabled during this step start in the same step (the list is read by index).
    for (std::size_t i = 0; i < r.pendingStart.size(); ++i)
    {
        Script* s = r.pendingStart[i];
        if (!s || s->m_started || !s->IsLive())
            continue;
        // Set before the call, so OnStart is not repeated if it fails.
        s->m_started = true;
        Engine::Guard([&] { s->OnStart(); });
    }
    // Scripts that were listed but are not active yet stay pending.
    std::size_t kept = 0;
    // Compacts in place: [started, null, waiting] becomes [waiting].
    for (Script* s : r.pendingStart)
        if (s && !s->m_started && !s->IsDestroyed())
            r.pendingStart[kept++] = s;
    r.pendingStart.resize(kept);
}

void ScriptRunner::RunUpdate()
{
    auto& r = Runner();
    for (std::size_t i = 0; i < r.scripts.size(); ++i)
    {
        // The entry is null if an earlier script in this pass caused this one to be freed.
        Script* s = r.scripts[i];
        if (s && s->m_started && s->IsLive())
            Engine::Guard([s] { s->OnUpdate(); });
    }
}

void ScriptRunner::RunLateUpdate()
{
    auto& r = Runner();
    for (std::size_t i = 0; i < r.scripts.size(); ++i)
    {
        Script* s = r.scripts[i];
        if (s && s->m_started && s->IsLive())
            Engine::Guard([s] { s->OnLateUpdate(); });
    }
}

// Keeps the order of the remaining scripts. Entries shift down, so it must not run inside an
// update pass.
void ScriptRunner::Compact()
{
    auto& r = Runner();
    if (!r.dirty)
        return;
    std::size_t kept = 0;
    for (Script* s : r.scripts)
        if (s)
            r.scripts[kept++] = s;
    r.scripts.resize(kept);
    r.dirty = false;
}

void ScriptRunner::Clear()
{
    auto& r = Runner();
    for (Script* s : r.scripts)
        if (s)
            s->m_listed = false;
    r.scripts.clear();
    r.pendingStart.clear();
    r.dirty = false;
}

// Includes null entries until the next Compact.
std::size_t ScriptRunner::Count()
{
    return Runner().scripts.size();
}
} // namespace engine
