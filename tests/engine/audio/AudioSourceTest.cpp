/*
 * Checks audio playback as a matter of game time and numbers, with nothing listened to: clips here
 * are a name and a length, and a source counts as playing until its time runs out. Tests build a
 * harness, add a source to an object, start a clip and then step frames of 0.25 s, which is what
 * moves playback on. Time scale, listener pause and listener volume are set through static calls
 * and act on sources from outside. The last tests load clips from JSON lists and a whole source
 * from a scene.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// Starting on enable is switched off so that sound begins when a test asks for it. The default
// name matters: the recording test expects "Speaker" as the object's path.
AudioSource* MakeSource(EngineHarness& harness, const char* name = "Speaker")
{
    auto* source = harness.Create(name)->AddComponent<AudioSource>();
    source->SetPlayOnEnable(false);
    return source;
}
} // namespace

TEST(AudioSource, playing_follows_game_time_and_ends_after_the_clip_unless_looping)
{
    struct Case
    {
        const char* title;
        float length;
        float pitch;
        bool loop;
        bool oneShot;
        int frames; // of 0.25 s
        bool playing;
    };
    // Progress is frames x 0.25 s x pitch, and a sound has ended once that reaches its length.
    // Three frames give 0.75 of 1 s and still play, four give exactly 1 and end it. At pitch 2 two
    // frames cover 1 s, and at pitch 0.5 seven frames cover just 0.875 s.
    const Case cases[] = {
        {"a overlay still sounds before its length", 1.0f, 1, false, true, 3, true},
        {"a overlay ends after its length", 1.0f, 1, false, true, 4, false},
        {"a played clip ends after its length", 0.5f, 1, false, false, 2, false},
        {"a looping clip goes on", 0.5f, 1, true, false, 40, true},
        {"pitch 2 ends it in half the time", 1.0f, 2, false, false, 2, false},
        {"pitch 0.5 takes twice as long", 1.0f, 0.5f, false, true, 7, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        EngineHarness harness;
        AudioClip clip("clip", c.length);
        AudioSource* source = MakeSource(harness);
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        if (c.oneShot)
            source->PlayOverlay(&clip);
        else
        {
            source->SetClip(&clip);
            source->Play();
        }
        EXPECT_TRUE(source->IsPlaying());
        harness.Frames(c.frames, 0.25f);
        EXPECT_EQ(source->IsPlaying(), c.playing);
    }
}

// Each hold lasts 8 x 0.25 = 2 s, four times the clip's length, so a sound that kept running would
// have ended.
TEST(AudioSource, time_scale_zero_and_the_listener_pause_hold_playback)
{
    EngineHarness harness;
    AudioClip clip("clip", 0.5f);
    AudioSource* source = MakeSource(harness);
    source->PlayOverlay(&clip);
    Time::SetTimeScale(0);
    harness.Frames(8, 0.25f);
    EXPECT_TRUE(source->IsPlaying());
    // The time scale goes back to normal before the listener is paused, so the second hold is the
    // work of the pause alone.
    Time::SetTimeScale(1);
    AudioListener::SetPaused(true);
    harness.Frames(8, 0.25f);
    EXPECT_TRUE(source->IsPlaying());
    AudioListener::SetPaused(false);
    // Two frames are the clip's full 0.5 s. Ending right here shows that playback does go on after
    // the holds.
    harness.Frames(2, 0.25f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSource, stop_cuts_every_one_shot_and_play_restarts)
{
    EngineHarness harness;
    AudioClip shot("shot", 1), loop("loop", 2);
    AudioSource* source = MakeSource(harness);
    source->PlayOverlay(&shot);
    source->PlayOverlay(&shot, 0.5f);
    EXPECT_EQ(source->OneShotCount(), 2u);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(&loop);
    source->SetLoop(true);
    source->Play();
    harness.Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(source->Time(), 0.75f);
    // Play on a source that is already playing starts the clip over, so the time drops from 0.75
    // to 0.
    source->Play();
    EXPECT_FLOAT_EQ(source->Time(), 0);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // These frames pass while the source is paused. The time is still 0 after Resume, so a pause
    // keeps the position and does not let time run on unheard.
    harness.Frames(3, 0.25f);
    source->Resume();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0);
}

TEST(AudioSource, a_disabled_source_does_not_play_and_disabling_stops_it)
{
    EngineHarness harness;
    AudioClip clip("clip", 1);
    AudioSource* source = MakeSource(harness);
    source->SetClip(&clip);
    source->SetLoop(true);
    source->SetEnabled(false);
    source->Play();
    source->PlayOverlay(&clip);
    EXPECT_FALSE(source->IsPlaying());
    // Set while the source is still disabled, because the flag takes effect at the moment of
    // enabling. The Play and PlayOverlay calls made before that were ignored.
    source->SetPlayOnEnable(true);
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying());
    source->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSource, every_start_is_recorded_with_clip_volume_position_and_time)
{
    EngineHarness harness;
    AudioClip clip("alarm", 1);
    // Lets 4 x 0.25 = 1 s of game time go by first, so the recorded time can be told apart from a
    // default of 0.
    harness.Frames(4, 0.25f);
    AudioSource* source = MakeSource(harness);
    source->GetTransform()->SetPosition({3, 0, 4});
    source->SetVolume(0.8f);
    source->PlayOverlay(&clip, 0.5f);
    int raised = 0;
    // Subscribed after the overlay has started, so the handler counts one start while Recent()
    // holds two.
    AudioSystem::Played().Add([&](const AudioPlayRecord&) { ++raised; });
    source->SetClip(&clip);
    source->Play();
    ASSERT_EQ(AudioSystem::Recent().size(), 2u);
    const AudioPlayRecord& shot = AudioSystem::Recent()[0];
    EXPECT_EQ(shot.clipName, "alarm");
    EXPECT_EQ(shot.objectPath, "Speaker");
    // The source's own volume times the volume of the call: 0.8 x 0.5.
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);
    EXPECT_TRUE(shot.oneShot);
    EXPECT_FLOAT_EQ(shot.position.x, 3);
    EXPECT_DOUBLE_EQ(shot.time, 1.0);
    EXPECT_FALSE(AudioSystem::Recent()[1].oneShot);
    EXPECT_EQ(raised, 1);
}

TEST(AudioSource, spatial_sources_fade_with_distance_from_the_listener)
{
    struct Case
    {
        AudioRolloff rolloff;
        float blend;
        float distance;
        float heard;
    };
    // With distances 1 to 10, linear gives (10 - d) / 9, so 5.5 yields 0.5; nearer than 1 is full
    // volume and from 10 on silence. Logarithmic gives 1 / d, so 4 yields 0.25, and it stops
    // falling at the maximum distance: 50 is heard like 10, at 0.1. The blend mixes this with full
    // volume, so half of silence and half of 1 is 0.5.
    const Case cases[] = {
        {AudioRolloff::Linear, 1, 0.5f, 1},       {AudioRolloff::Linear, 1, 5.5f, 0.5f},
        {AudioRolloff::Linear, 1, 10, 0},         {AudioRolloff::Linear, 1, 50, 0},
        {AudioRolloff::Linear, 0.5f, 10, 0.5f},   {AudioRolloff::Linear, 0, 10, 1},
        {AudioRolloff::Logarithmic, 1, 4, 0.25f}, {AudioRolloff::Logarithmic, 1, 50, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        EngineHarness harness;
        harness.Create("Ears")->AddComponent<AudioListener>();
        AudioSource* source = MakeSource(harness);
        source->SetRolloff(c.rolloff);
        source->SetSpatiality(c.blend);
        source->SetMinDistance(1);
        source->SetMaxDistance(10);
        // The listener is left where it was created, so the offset along z is meant to be the
        // whole distance.
        source->GetTransform()->SetPosition({0, 0, c.distance});
        EXPECT_NEAR(source->HeardVolume(), c.heard, 1e-5f);
        AudioListener::SetVolume(0.5f);
        EXPECT_NEAR(source->HeardVolume(), c.heard * 0.5f, 1e-5f);
    }
}

TEST(AudioClip, clips_come_from_the_list_of_their_folder)
{
    EngineHarness harness;
    Assets::RegisterText("Sound/Gun/clips.json",
                         R"([{"name": "shot", "length": 0.4}, {"name": "reload", "length": 2}])");
    // The length is text where a number is needed, so the load must give null and the log must
    // name file, entry and clip.
    Assets::RegisterText("Sound/Bad/clips.json", R"([{"name": "a", "length": "long"}])");
    AudioClip* shot = Assets::Load<AudioClip>("Sound/Gun/shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Name(), "shot");
    EXPECT_FLOAT_EQ(shot->Length(), 0.4f);
    EXPECT_EQ(Assets::Load<AudioClip>("Sound/Gun/missing"), nullptr);
    EXPECT_EQ(Assets::LoadFolder<AudioClip>("Sound/Gun").size(), 2u);
    EXPECT_EQ(Assets::Load<AudioClip>("Sound/Bad/a"), nullptr);
    bool reported = false;
    for (const LogEntry& e : Log::Recent())
        reported |= e.text.find("Sound/Bad/clips.json, entry 0: clip \"a\" needs a \"length\"") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(AudioClip, a_list_with_a_number_beyond_a_double_names_the_file_and_the_place)
{
    EngineHarness harness;
    Assets::RegisterText("Sound/Huge/clips.json", R"([{"name": "a", "length": 1e400}])");
    EXPECT_EQ(Assets::Load<AudioClip>("Sound/Huge/a"), nullptr);
    bool reported = false;
    // 1e400 is beyond the largest double, about 1.8e308, so the text fails while it is being
    // parsed and the message gives a line and column instead of an entry. Columns count from 1:
    // the number's first digit is the 26th character.
    for (const LogEntry& e : Log::Recent())
        reported |= e.text.find("Sound/Huge/clips.json: malformed JSON: line 1, column 26: the number 1e400") !=
                    std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(AudioSource, comes_from_a_scene_file_and_plays_when_enabled)
{
    EngineHarness harness("");
    Assets::RegisterText("Sound/Base/clips.json", R"([{"name": "hum", "length": 3}])");
    SceneManager::RegisterSceneText("Hall", R"({"format": 1, "objects": [{"name": "Fan", "components": [
      {"type": "AudioSource", "clip": {"asset": "Sound/Base/hum"}, "volume": 0.25, "pitch": 1.5, "loop": true,
       "playOnEnable": true, "priority": 1, "spatiality": 1, "rolloff": "linear", "minDistance": 2,
       "maxDistance": 100}]}]})");
    SceneManager::LoadNow("Hall");
    auto* fan = FindByPath("Fan")->GetComponent<AudioSource>();
    ASSERT_NE(fan->Clip(), nullptr);
    // Nothing here calls Play, so the sound must come from playOnEnable when the scene brings the
    // object in.
    EXPECT_TRUE(fan->IsPlaying());
    EXPECT_TRUE(fan->Loop());
    EXPECT_EQ(fan->Rolloff(), AudioRolloff::Linear);
    EXPECT_FLOAT_EQ(fan->MaxDistance(), 100);
    harness.Frames(4, 0.25f);
    // 4 x 0.25 s at pitch 1.5 is 1.5 s, still inside the 3 s clip, so the loop has not wrapped
    // yet.
    EXPECT_FLOAT_EQ(fan->Time(), 1.5f);
}
