#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine
{
namespace
{
struct Entry
{
    std::uint64_t id = 0;
    std::coroutine_handle<Routine::promise_type> handle;
    Ref<Script> owner;
    bool owned = false;
    bool stopped = false;
    bool running = false;
    detail::WaitKind kind = detail::WaitKind::NextFrame;
    double until = 0;
    std::uint64_t frame = 0;
    std::uint64_t awaited = 0;
    std::uint64_t waits = 0; // numbers the waits until woken
    bool woken = false;
};

struct Scheduler
{
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<std::uint64_t, Entry*> byId;
    std::uint64_t nextId = 1;
    Entry* current = nullptr;
};

Scheduler& Sched()
{
    static Scheduler s;
    return s;
}

void Finish(Entry& e)
{
    if (e.handle)
        e.handle.destroy();
    e.handle = {};
    e.stopped = true;
    Sched().byId.erase(e.id);
}

// Resumes one routine; reports its exception, frees it when it has ended.
void Resume(Entry& e)
{
    auto& s = Sched();
    Entry* previous = s.current;
    s.current = &e;
    e.running = true;
    e.handle.resume();
    e.running = false;
    s.current = previous;
    if (e.handle.done())
    {
        if (auto ex = e.handle.promise().exception)
        {
            try
            {
                std::rethrow_exception(ex);
            }
            catch (const std::exception& err)
            {
                Engine::ReportException(err);
            }
            catch (...)
            {
                Engine::ReportUnknownException();
            }
        }
        Finish(e);
    }
    else if (e.stopped)
        Finish(e);
}

bool OwnerGone(const Entry& e)
{
    return e.owned && !e.owner;
}

bool Due(const Entry& e, bool endOfFrame)
{
    using detail::WaitKind;
    std::uint64_t frame = Time::FrameCount();
    switch (e.kind)
    {
    case WaitKind::EndOfFrame:
        return endOfFrame;
    case WaitKind::NextFrame:
        return !endOfFrame && frame > e.frame;
    case WaitKind::GameTime:
        return !endOfFrame && frame > e.frame && Time::GameTime() >= e.until;
    case WaitKind::RealTime:
        return !endOfFrame && frame > e.frame && Time::RealTime() >= e.until;
    case WaitKind::Routine:
        return !endOfFrame && !Sched().byId.count(e.awaited);
    case WaitKind::Woken:
        return !endOfFrame && e.woken;
    }
    return false;
}

void RunPass(bool endOfFrame)
{
    auto& s = Sched();
    for (std::size_t i = 0; i < s.entries.size(); ++i)
    {
        Entry& e = *s.entries[i];
        if (e.stopped || e.running || !e.handle)
            continue;
        if (OwnerGone(e))
        {
            Finish(e);
            continue;
        }
        if (Due(e, endOfFrame))
            Resume(e);
    }
    // Ended entries leave the list once nothing is running.
    if (!s.current)
    {
        std::size_t kept = 0;
        for (auto& e : s.entries)
            if (!e->stopped)
                s.entries[kept++] = std::move(e);
        s.entries.resize(kept);
    }
}
} // namespace

namespace detail
{
void SuspendCurrent(std::coroutine_handle<>, WaitKind kind, double value, std::uint64_t routine)
{
    Entry* e = Sched().current;
    if (!e)
        return;
    e->kind = kind;
    e->frame = Time::FrameCount();
    e->awaited = routine;
    if (kind == WaitKind::GameTime)
        e->until = Time::GameTime() + value;
    else if (kind == WaitKind::RealTime)
        e->until = Time::RealTime() + value;
}
} // namespace detail

bool RoutineHandle::Running() const
{
    return m_id != 0 && Sched().byId.count(m_id) != 0;
}

RoutineHandle Routines::Start(Routine routine, Script* owner)
{
    if (!routine.Valid())
        return {};
    auto& s = Sched();
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = s.nextId++;
    e.handle = routine.Release();
    e.owned = owner != nullptr;
    e.owner = owner;
    e.frame = Time::FrameCount();
    s.byId[e.id] = &e;
    s.entries.push_back(std::move(entry));
    RoutineHandle handle(e.id);
    Resume(e);
    return handle;
}

void Routines::Stop(const RoutineHandle& handle)
{
    auto& s = Sched();
    auto it = s.byId.find(handle.Id());
    if (it == s.byId.end())
        return;
    Entry& e = *it->second;
    if (e.running)
    {
        e.stopped = true; // freed when it next suspends
        s.byId.erase(it);
        return;
    }
    Finish(e);
}

void Routines::StopAllOf(const Script* owner)
{
    auto& s = Sched();
    for (std::size_t i = 0; i < s.entries.size(); ++i)
    {
        Entry& e = *s.entries[i];
        if (e.stopped || !e.owned)
            continue;
        Script* o = e.owner.Get();
        if (o != owner && o != nullptr)
            continue;
        if (o == nullptr && owner != nullptr)
            continue; // a dead owner's routines go at the next pass
        if (e.running)
        {
            e.stopped = true;
            s.byId.erase(e.id);
        }
        else
            Finish(e);
    }
}

std::size_t Routines::RunningCount()
{
    return Sched().byId.size();
}

RoutineWake Routines::SuspendUntilWoken(std::coroutine_handle<Routine::promise_type> handle)
{
    Entry* e = Sched().current;
    if (!e || e->handle != handle)
        throw InvalidOperationError("a routine can await only while the routine scheduler runs it");
    e->kind = detail::WaitKind::Woken;
    e->frame = Time::FrameCount();
    e->woken = false;
    return RoutineWake{e->id, ++e->waits};
}

void Routines::Wake(const RoutineWake& wake)
{
    auto it = Sched().byId.find(wake.routine);
    if (it == Sched().byId.end())
        return;
    Entry& e = *it->second;
    if (e.kind == detail::WaitKind::Woken && e.waits == wake.wait)
        e.woken = true;
}

void Routines::RunDue()
{
    RunPass(false);
}

void Routines::RunEndOfFrame()
{
    RunPass(true);
}

void Routines::Clear()
{
    auto& s = Sched();
    for (auto& e : s.entries)
        if (e->handle && !e->running)
            e->handle.destroy();
    s.entries.clear();
    s.byId.clear();
    s.current = nullptr;
}
} // namespace engine
