/*
 * Holds the process-wide audio state behind S(): the enabled sources and listeners, the recent
 * plays, and the global volume and pause. Sources add and remove themselves, StepAll advances
 * those that remain, and each start comes back through RecordPlay. Removing a source only blanks
 * its entry, and CompactSources erases blanks once no walk is running, so indices stay valid
 * during a step.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine
{
namespace
{
constexpr std::size_t MaxRecords = 1000;

template <class T>
struct Entry
{
    T* item; // identity for removal (a Ref reads null once its target is marked destroyed)
    Ref<T> ref;
};

struct State
{
    std::vector<Entry<AudioSource>> sources;
    std::vector<Entry<AudioListener>> listeners;
    // Set when sources may contain entries to erase, which spares CompactSources a scan otherwise.
    bool holes = false;
    // Depth of StepAll calls in progress; a counter rather than a flag, so a nested walk ending
    // does not allow erasing under the outer one.
    int walking = 0;
    std::vector<AudioPlayRecord> recent;
    Event<const AudioPlayRecord&> played;
    float volume = 1;
    bool paused = false;
};

State& S()
{
    static State s;
    return s;
}

void CompactSources()
{
    State& s = S();
    if (!s.holes || s.walking > 0)
        return;
    std::erase_if(s.sources, [](const Entry<AudioSource>& e) { return e.item == nullptr || !e.ref; });
    s.holes = false;
}
} // namespace

void AudioSystem::AddSource(AudioSource* source)
{
    // Removing first keeps a source from being listed, and so advanced, twice.
    RemoveSource(source);
    S().sources.push_back({source, Ref<AudioSource>(source)});
}

void AudioSystem::RemoveSource(AudioSource* source)
{
    State& s = S();
    for (auto& e : s.sources)
        if (e.item == source)
        {
            e.item = nullptr;
            s.holes = true;
        }
    CompactSources();
}

void AudioSystem::AddListener(AudioListener* listener)
{
    RemoveListener(listener);
    S().listeners.push_back({listener, Ref<AudioListener>(listener)});
}

void AudioSystem::RemoveListener(AudioListener* listener)
{
    // Expired entries go too. The order of the rest is kept, which matters because CurrentListener
    // picks the first live one; a listener enabled again moves to the end.
    std::erase_if(S().listeners, [&](const Entry<AudioListener>& e) { return e.item == listener || !e.ref; });
}

AudioListener* AudioSystem::CurrentListener()
{
    for (const auto& e : S().listeners)
        if (AudioListener* l = e.ref.Get())
            return l;
    return nullptr;
}

void AudioSystem::Step()
{
    StepAll(Time::DeltaTime());
}

void AudioSystem::StepAll(float dt)
{
    State& s = S();
    if (s.paused)
        return;
    ++s.walking;
    // Index and size are read afresh each round, so a source added during the walk may reallocate
    // the vector and is still reached in this step.
    for (std::size_t i = 0; i < s.sources.size(); ++i)
    {
        if (!s.sources[i].item)
            continue;
        if (AudioSource* source = s.sources[i].ref.Get())
            source->Advance(dt);
        else
            s.holes = true;
    }
    --s.walking;
    CompactSources();
}

const std::vector<AudioPlayRecord>& AudioSystem::Recent()
{
    return S().recent;
}

void AudioSystem::ClearRecent()
{
    S().recent.clear();
}

Event<const AudioPlayRecord&>& AudioSystem::Played()
{
    return S().played;
}

void AudioSystem::RecordPlay(AudioPlayRecord record)
{
    State& s = S();
    // The whole bounded list at once, so that plays never allocate while it fills.
    if (s.recent.capacity() < MaxRecords)
        s.recent.reserve(MaxRecords);
    // Dropping the front entry before appending keeps the list oldest first and within the
    // reserved capacity, so push_back does not reallocate.
    if (s.recent.size() >= MaxRecords)
        s.recent.erase(s.recent.begin());
    s.recent.push_back(std::move(record));
    // Handlers get a reference into the list, valid only until that entry is erased or moved; copy
    // the record to keep it.
    s.played.Invoke(s.recent.back());
}

float& AudioSystem::GlobalVolume()
{
    return S().volume;
}

bool& AudioSystem::GlobalPause()
{
    return S().paused;
}

void AudioSystem::Reset()
{
    State& s = S();
    s.sources.clear();
    s.listeners.clear();
    s.holes = false;
    s.walking = 0;
    s.recent.clear();
    s.played.Clear();
    s.volume = 1;
    s.paused = false;
}
} // namespace engine
