/*
 * Runs coroutines step by step from one list of entries. Start lists a routine and resumes it at
 * once up to its first wait, which records its kind and deadline in the current entry. RunDue and
 * RunEndOfFrame then walk the list and resume what is due. A pass shrinks the list only while no
 * routine is running, so entries stay in place when routines start or stop one another. Coroutine
 * frames are recycled through free lists, one set per thread.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <memory>
#include <new>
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
    // Tells a routine started without an owner from one whose owner has died, since the owner
    // reference reads null for both.
    bool owned = false;
    bool stopped = false;
    bool running = false;
    detail::WaitKind kind = detail::WaitKind::NextFrame;
    // An absolute deadline, read only for GameTime and RealTime waits.
    double until = 0;
    std::uint64_t frame = 0;
    std::uint64_t awaited = 0;
    std::uint64_t waits = 0; // numbers the waits until woken
    bool woken = false;
};

// Entries stay in the order they started, which is the order of their ids, so an id is found by a binary search and
// the list needs no map beside it. An entry counts as running until it is marked stopped.
struct Scheduler
{
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<Entry>> spare; // ended entries, reused by the next starts
    std::size_t live = 0;
    std::uint64_t nextId = 1;
    Entry* current = nullptr;
};

Scheduler& Sched()
{
    static Scheduler s;
    return s;
}

Entry* Find(std::uint64_t id)
{
    auto& entries = Sched().entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const std::unique_ptr<Entry>& e, std::uint64_t wanted) { return e->id < wanted; });
    // A stopped entry stays in the list until the next compaction, so it is refused here. The id 0
    // of an empty handle matches nothing, as ids start at 1.
    if (it == entries.end() || (*it)->id != id || (*it)->stopped)
        return nullptr;
    return it->get();
}

// Takes the entry out of the running set; its memory goes back to the spare list at the next compaction.
void MarkStopped(Entry& e)
{
    // Keeps the live count right when a routine is stopped while it runs and Finish then marks it
    // a second time.
    if (e.stopped)
        return;
    e.stopped = true;
    --Sched().live;
}

void Finish(Entry& e)
{
    if (e.handle)
        e.handle.destroy();
    e.handle = {};
    MarkStopped(e);
}

// Resumes one routine; reports its exception, frees it when it has ended.
void Resume(Entry& e)
{
    auto& s = Sched();
    // Resumes nest when a routine starts another. The outer one must be current again afterwards,
    // or its next wait would be recorded in the wrong entry.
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
    // The frame test keeps a routine that was started during this pass, and so sits at the end of
    // the list, from running a second time in the same frame.
    case WaitKind::NextFrame:
        return !endOfFrame && frame > e.frame;
    case WaitKind::GameTime:
        return !endOfFrame && frame > e.frame && Time::GameTime() >= e.until;
    case WaitKind::RealTime:
        return !endOfFrame && frame > e.frame && Time::RealTime() >= e.until;
    // Find fails for ended and stopped routines and for id 0, so a wait for any of these is over
    // at once.
    case WaitKind::Routine:
        return !endOfFrame && !Find(e.awaited);
    case WaitKind::Woken:
        return !endOfFrame && e.woken;
    }
    return false;
}

void RunPass(bool endOfFrame)
{
    auto& s = Sched();
    // Goes by index and reads the size anew each turn, because a resumed routine may start others
    // and make the vector grow. The entries are heap objects of their own, so e stays valid
    // through that.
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
        // Survivors move down in their order, which keeps the ids sorted for Find: ids 3, 5 and 8
        // with 5 stopped become 3 and 8. Ended entries are reset before reuse, which drops their
        // old flags and wait count.
        std::size_t kept = 0;
        for (auto& e : s.entries)
        {
            if (!e->stopped)
                s.entries[kept++] = std::move(e);
            else
            {
                *e = Entry{};
                s.spare.push_back(std::move(e));
            }
        }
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
    // This runs inside the resume, before control returns to the scheduler, so the current entry
    // is the one suspending. Wait(2) at game time 12.5 stores 14.5.
    e->kind = kind;
    e->frame = Time::FrameCount();
    e->awaited = routine;
    if (kind == WaitKind::GameTime)
        e->until = Time::GameTime() + value;
    else if (kind == WaitKind::RealTime)
        e->until = Time::RealTime() + value;
}
} // namespace detail

namespace
{
// Sanitizer builds take every frame from the heap, so a use after the end of a routine is still caught there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64; // frames up to 4 KiB are kept; larger ones are rare and go to the heap

struct FrameStore
{
    std::vector<void*> free[kFrameClasses];
    ~FrameStore()
    {
        for (auto& list : free)
            for (void* frame : list)
                ::operator delete(frame);
    }
};

FrameStore& Frames()
{
    thread_local FrameStore store;
    return store;
}

std::size_t FrameClass(std::size_t size)
{
    // Rounds up to whole 64-byte steps: 64 bytes give class 1 and 65 give class 2. Class 63,
    // blocks of 4032 bytes, is the largest one pooled.
    return (size + kFrameGrain - 1) / kFrameGrain;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    const std::size_t c = FrameClass(size);
    if (!kPoolFrames || c >= kFrameClasses)
        return ::operator new(size);
    auto& list = Frames().free[c];
    // Allocates the full block of the class instead of the asked size, so that it can later hold
    // any frame of that class.
    if (list.empty())
        return ::operator new(c* kFrameGrain);
    void* frame = list.back();
    list.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    const std::size_t c = FrameClass(size);
    if (!kPoolFrames || c >= kFrameClasses)
    {
        ::operator delete(frame);
        return;
    }
    // The block joins the list of the thread that frees it, which need not be the one that
    // allocated it. Growing the list can throw, and this operator is noexcept, so the block then
    // goes back to the heap.
    auto& list = Frames().free[c];
    try
    {
        list.push_back(frame);
    }
    catch (...)
    {
        ::operator delete(frame);
    }
}

bool RoutineHandle::Running() const
{
    return m_id != 0 && Find(m_id) != nullptr;
}

RoutineHandle Routines::Start(Routine routine, Script* owner)
{
    if (!routine.Valid())
        return {};
    auto& s = Sched();
    std::unique_ptr<Entry> entry;
    if (s.spare.empty())
        entry = std::make_unique<Entry>();
    else
    {
        entry = std::move(s.spare.back());
        s.spare.pop_back();
    }
    Entry& e = *entry;
    e.id = s.nextId++;
    e.handle = routine.Release();
    e.owned = owner != nullptr;
    e.owner = owner;
    e.frame = Time::FrameCount();
    ++s.live;
    s.entries.push_back(std::move(entry));
    RoutineHandle handle(e.id);
    // Resumed only after it is listed, so the routine can already be found by its id during its
    // first step.
    Resume(e);
    return handle;
}

void Routines::Stop(const RoutineHandle& handle)
{
    Entry* found = Find(handle.Id());
    if (!found)
        return;
    Entry& e = *found;
    if (e.running)
    {
        MarkStopped(e); // freed when it next suspends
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
        // With a null argument this takes the owned routines whose owner is gone; routines started
        // without an owner were skipped above.
        Script* o = e.owner.Get();
        if (o != owner && o != nullptr)
            continue;
        if (o == nullptr && owner != nullptr)
            continue; // a dead owner's routines go at the next pass
        if (e.running)
            MarkStopped(e);
        else
            Finish(e);
    }
}

std::size_t Routines::RunningCount()
{
    return Sched().live;
}

RoutineWake Routines::SuspendUntilWoken(std::coroutine_handle<Routine::promise_type> handle)
{
    Entry* e = Sched().current;
    // The wait is written to the current entry, so any other handle would put the wrong routine to
    // sleep.
    if (!e || e->handle != handle)
        throw InvalidOperationError("a routine can await only while the routine scheduler runs it");
    e->kind = detail::WaitKind::Woken;
    e->frame = Time::FrameCount();
    e->woken = false;
    // The raised count makes wakes for earlier waits stale: a wake numbered 1 does nothing once
    // the routine is in wait 2.
    return RoutineWake{e->id, ++e->waits};
}

void Routines::Wake(const RoutineWake& wake)
{
    Entry* found = Find(wake.routine);
    if (!found)
        return;
    Entry& e = *found;
    // Only sets a flag; the routine itself goes on in a RunDue pass and not inside the call to
    // Wake.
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
    // The id counter is not reset, so a handle from before the clear matches no routine started
    // later.
    s.live = 0;
    s.current = nullptr;
}
} // namespace engine
