#pragma once

#include "engine/core/Assets.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
/// A timed call of a clip: when playback passes `time`, the animator's object receives the message
/// `functionName` with `argument` (SceneObject::Send).
struct AnimationEvent
{
    /// Seconds from the clip's start; counted within [0, length].
    float time = 0;
    std::string functionName;
    MessageArgument argument;
};

/// A named motion of a given length with its timed events. Clips carry no poses: playback only needs the length,
/// the loop flag and the events. A clip is shared by every controller and animator that uses it, so events added at
/// run time reach them all.
///
/// Clips come from a controller file ("clips" member) or from a clip list per resources folder,
/// `<folder>/animations.json`: `[{"name": "Walk", "length": 1.2, "loop": true, "events": [{"time": 0.1,
/// "function": "Step"}]}]`, loaded by path ("Anim/Zombie/Walk").
class AnimationClip : public Asset
{
    ENGINE_TYPE(AnimationClip, Asset)
public:
    AnimationClip() = default;
    AnimationClip(const std::string& name, float length, bool loop = false);

    /// The clip's name (the last segment of its path).
    std::string ClipName() const { return Name(); }
    /// Seconds, >= 0.
    float Length() const { return m_length; }
    void SetLength(float seconds);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    /// The events in time order (equal times in the order they were added).
    const std::vector<AnimationEvent>& Events() const { return m_events; }
    /// Adds an event, keeping the time order. Every animator playing the clip sees it from its next step.
    void AddEvent(AnimationEvent event);
    void ClearEvents() { m_events.clear(); }

    /// Reads one clip from its JSON description; `place` names it in errors (FormatError).
    static std::unique_ptr<AnimationClip> FromJsonText(const std::string& objectText, const std::string& path,
                                                       const std::string& place);

    /// Assets loader and lister for clips listed in `<folder>/animations.json`.
    static std::unique_ptr<Asset> LoadListed(const std::string& path);
    static std::vector<std::string> ListFolder(const std::string& folder);
    /// The clip list file of a folder.
    static std::string ListFile(const std::string& folder);

private:
    float m_length = 0;
    bool m_loop = false;
    std::vector<AnimationEvent> m_events;
};
} // namespace engine
