// The footstep events added to the walking and running clips, and the shared shake tweens.
#include "gameplay/ArenaHarness.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneObject.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/combat/StaticFunc.h"

#include <gtest/gtest.h>

#include <map>

using gameplaytest::ArenaHarness;

namespace
{
/// The footstep events of every clip of the player's controller: clip name to (time, function) pairs.
std::map<std::string, std::vector<std::pair<float, std::string>>> Footsteps()
{
    std::map<std::string, std::vector<std::pair<float, std::string>>> events;
    // Times are divided by the clip's length, so one pair of fractions fits clips of different
    // lengths: 0.1 and 0.6 are 0.1 s and 0.6 s in a 1 s clip, but 0.08 s and 0.48 s in a 0.8 s
    // one. A clip without events gets no entry, because the key is created while its events are
    // being read.
    for (engine::AnimationClip* clip : ArenaHarness::player().animator->Controller()->AnimationClips())
        for (const engine::AnimationEvent& e : clip->Events())
            events[clip->Name()].emplace_back(e.time / clip->Length(), e.functionName);
    return events;
}

int Played(const std::string& prefix)
{
    // rfind from position 0 matches at the start of the name only, and each match adds 1. The log
    // keeps earlier plays until ClearRecent, so clear it before a window that is to be measured.
    int n = 0;
    for (const engine::AudioPlayRecord& r : engine::AudioSystem::Recent())
        n += r.clipName.rfind(prefix, 0) == 0 && r.objectPath == "Player";
    return n;
}
} // namespace

TEST(ArenaFootsteps, the_listed_clips_get_two_events_once_and_no_other_clip_any)
{
    ArenaHarness arena;
    arena.Frames(2);
    const std::map<std::string, std::string> listed = {
        {"GunWalkForward", "WalkAudio"}, {"GunWalkBackward", "WalkAudio"}, {"WalkForward", "WalkAudio"},
        {"WalkBackward", "WalkAudio"},   {"StandFroward", "RunAudio"},     {"StandBackwards", "RunAudio"},
        {"StandRun", "RunAudio"},        {"StandardRun", "RunAudio"},      {"Rifle Idle 1", "RunAudio"},
        {"Running Backward", "RunAudio"}};
    // Not const, because operator[] is used below: a listed clip without events gets an empty
    // vector there and fails the size check.
    auto events = Footsteps();
    for (const auto& [clip, function] : listed)
    {
        ASSERT_EQ(events[clip].size(), 2u) << clip;
        EXPECT_NEAR(events[clip][0].first, 0.1f, 1e-5f) << clip;
        EXPECT_NEAR(events[clip][1].first, 0.6f, 1e-5f) << clip;
        EXPECT_EQ(events[clip][0].second, function) << clip;
        EXPECT_EQ(events[clip][1].second, function) << clip;
    }
    // The reverse check: the loop above proves that listed clips have their events, this one that
    // no unlisted clip gained any.
    for (const auto& [clip, list] : events)
        EXPECT_TRUE(listed.count(clip)) << clip << " is not a footstep clip";
    // A second actor on the same controller: the shared clips already carry the events.
    engine::SceneObject* other = engine::SceneObject::Create("Other");
    // Kept inactive until the Animator has its controller and the audio source is attached, so
    // activation finds the set complete.
    other->SetActive(false);
    other->AddComponent<engine::Animator>()->SetController(ArenaHarness::player().animator->Controller());
    other->AddComponent<engine::AudioSource>();
    other->AddComponent<OverrideAnimaEvent>();
    other->SetActive(true);
    arena.Frame();
    // Compares times as well as names. Events added a second time would give four entries per clip
    // instead of two.
    EXPECT_EQ(Footsteps(), events);
}

TEST(ArenaFootsteps, each_walking_or_running_cycle_plays_two_footsteps)
{
    ArenaHarness arena;
    GameData::setData->auxiliaryAim = 0;
    arena.Seconds(0.5f);
    engine::AudioSystem::ClearRecent();
    arena.Seconds(1);
    const int idle = Played("Run"); // the idle clip is listed as a running one
    EXPECT_EQ(Played("Walk"), 0);
    arena.HoldStick({0, 90});
    arena.Seconds(0.5f); // the blend reaches the walking clip
    engine::AudioSystem::ClearRecent();
    // Two whole cycles with two steps each give 4. A window of whole cycles gives that count
    // wherever in the cycle it starts.
    arena.Seconds(2); // "WalkForward" lasts 1 s
    EXPECT_EQ(Played("Walk"), 4);
    for (const engine::AudioPlayRecord& r : engine::AudioSystem::Recent())
    {
        if (r.clipName.rfind("Walk", 0) == 0)
        {
            EXPECT_FLOAT_EQ(r.volume, 0.5f);
        }
    }
    // Sprinting with a gun in hand blends to "StandRun" (0.8 s); unarmed, the sprint keeps the walking clip.
    ArenaHarness::player().SetGun1();
    arena.Seconds(1.5f);
    ArenaHarness::player().controlComponent->Run(true);
    arena.Seconds(0.5f);
    engine::AudioSystem::ClearRecent();
    // Again two whole cycles: 1.6 s / 0.8 s × 2 steps = 4. The log was cleared after the blend, so
    // steps from the transition are left out.
    arena.Seconds(1.6f);
    EXPECT_EQ(Played("Run"), 4);
    EXPECT_EQ(Played("Walk"), 0);
    arena.ReleaseStick();
    EXPECT_GE(idle, 1);
}

TEST(ArenaShakes, a_shake_moves_the_transform_for_its_time_and_leaves_it_where_it_was)
{
    ArenaHarness arena;
    arena.Frames(2);
    engine::Transform* t = engine::SceneObject::Create("Shaken")->GetTransform();
    t->SetLocalPosition({1, 2, 3});
    StaticFunc::ShakePos(t, {0.5f, 0.5f, 0.5f}, 0.5f);
    StaticFunc::ShakeRota(t, {0, 0, 20}, 0.5f);
    float moved = 0, turned = 0;
    // 16 frames are a quarter of a second, half the shake. The largest offset is kept because a
    // shake can pass close to its rest pose on any single frame.
    for (int i = 0; i < 16; ++i)
    {
        arena.Frame();
        moved = std::max(moved, engine::Vector3::Distance(t->LocalPosition(), {1, 2, 3}));
        turned = std::max(turned, engine::Quaternion::Angle(t->LocalRotation(), engine::Quaternion::Identity()));
    }
    EXPECT_GT(moved, 0.05f);
    // The farthest corner of a box reaching 0.5 along each axis lies 0.5 × √3, about 0.866, from
    // its centre.
    EXPECT_LE(moved, 0.5f * 1.7321f + 1e-4f) << "within the strength on each axis";
    EXPECT_GT(turned, 1);
    // Brings the total to 0.75 s, past the 0.5 s both shakes last, so the rest pose must be back.
    arena.Seconds(0.5f);
    EXPECT_NEAR(engine::Vector3::Distance(t->LocalPosition(), {1, 2, 3}), 0, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(t->LocalRotation(), engine::Quaternion::Identity()), 0, 1e-3f);
}
