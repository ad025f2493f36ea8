/*
 * Checks the sound manager's three ways of playing: pooled emitters for positioned one-shots,
 * sources added to other objects for loops, and the manager's own source for two-dimensional
 * one-shots. Positioned requests wait in a short queue until a frame plays them, so those tests
 * run a frame before they count; the others act during the call. What was played is read back from
 * the audio system's list of recent plays. Pool and child counts show whether emitters are reused,
 * returned or destroyed, also across scene changes.
 */
#include "framework/managers/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "framework/managers/ScenesManager.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

namespace
{
class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The world has to run before the manager is fetched. The list of plays is cleared last,
        // so the counts start from zero in each test.
        harness.Start();
        audio = AudioManager::Instance();
        engine::AudioSystem::ClearRecent();
    }
    // Each comparison adds 0 or 1, so only plays that match both the clip's name and the one-shot
    // flag count.
    static int Played(const std::string& clip, bool oneShot = true)
    {
        int n = 0;
        for (const engine::AudioPlayRecord& r : engine::AudioSystem::Recent())
            n += r.clipName == clip && r.oneShot == oneShot;
        return n;
    }
    engine::SceneObject* ManagerObject() const { return audio->GetSceneObject(); }

    probes::WorldHarness harness;
    AudioManager* audio = nullptr;
    // The second argument is the length in seconds. The 0.5 of "shot" decides how long an emitter
    // stays out of the pool.
    engine::AudioClip shot{"shot", 0.5f};
    engine::AudioClip engineLoop{"engine", 2};
    engine::AudioClip gunLoop{"gun", 1};
};
} // namespace

TEST_F(AudioManagerTest, at_its_start_the_manager_has_an_emitter_template_and_a_source_of_its_own)
{
    engine::SceneObject* sound = ManagerObject()->FindChild("sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->OwnActive());
    auto* emitter = sound->GetComponent<engine::AudioSource>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->Priority(), 1);
    EXPECT_EQ(emitter->Rolloff(), engine::AudioRolloff::Linear);
    EXPECT_EQ(emitter->Spatiality(), 0); // positioned overlays are heard alike everywhere
    ASSERT_NE(ManagerObject()->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(ManagerObject()->GetComponent<engine::AudioSource>()->Priority(), 0);
}

TEST_F(AudioManagerTest, of_seven_positioned_one_shots_in_one_frame_six_play_and_the_seventh_is_dropped)
{
    // The index is used as the x position, so the plays can be told apart. The seventh request, at
    // x = 6, is refused when it is made: six are waiting before the frame runs.
    for (int i = 0; i < 7; ++i)
        audio->PlayOne3D(&shot, {static_cast<float>(i), 0, 0});
    EXPECT_EQ(audio->WaitingCount(), 6u);
    harness.Frame();
    EXPECT_EQ(Played("shot"), 6);
    EXPECT_EQ(audio->WaitingCount(), 0u);
    int placed = 0;
    for (const engine::AudioPlayRecord& r : engine::AudioSystem::Recent())
        placed += r.position.x == 5;
    // Exactly one play lies at x = 5, so the sixth request kept its own position.
    EXPECT_EQ(placed, 1);
}

TEST_F(AudioManagerTest, an_emitter_is_back_in_the_pool_and_inactive_after_its_clips_length)
{
    audio->PlayOne3D(&shot, {1, 2, 3});
    harness.Frame();
    ASSERT_EQ(Played("shot"), 1);
    EXPECT_EQ(audio->EmitterPool()->Count(), 0u);
    // 0.4 s is short of the clip's 0.5 s, so the emitter is still out; another 0.2 s makes 0.6 s
    // and it is back.
    harness.Simulate(0.4f);
    EXPECT_EQ(audio->EmitterPool()->Count(), 0u);
    harness.Simulate(0.2f);
    ASSERT_EQ(audio->EmitterPool()->Count(), 1u);
    audio->PlayOne3D(&shot, {0, 0, 0}); // the same emitter again
    harness.Frame();
    EXPECT_EQ(audio->EmitterPool()->Count(), 0u);
    EXPECT_EQ(ManagerObject()->ChildCount(), 2u); // the template and one emitter
}

TEST_F(AudioManagerTest, while_the_world_is_paused_requests_wait_up_to_six_and_play_when_it_ends)
{
    World::instance->pause = true;
    // The queue's limit holds during a pause too: of eight requests six are kept, and all six play
    // in the first frame after it.
    for (int i = 0; i < 8; ++i)
        audio->PlayOne3D(&shot, {0, 0, 0});
    harness.Frames(3);
    EXPECT_EQ(Played("shot"), 0);
    World::instance->pause = false;
    harness.Frame();
    EXPECT_EQ(Played("shot"), 6);
}

TEST_F(AudioManagerTest, a_looping_sound_on_an_object_keeps_its_first_clip_until_stopped)
{
    engine::SceneObject* tank = harness.Create("Tank");
    audio->PlayLoop3D(&gunLoop, tank->GetTransform());
    auto* source = tank->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->Loop());
    EXPECT_FALSE(source->PlayOnEnable());
    EXPECT_EQ(source->Spatiality(), 1);
    EXPECT_EQ(source->MaxDistance(), 100);
    EXPECT_TRUE(source->IsPlaying());
    // The source already has a clip, so this call changes nothing. StopLoop clears the clip, and
    // only then does the next call take the new one, on the same component.
    audio->PlayLoop3D(&engineLoop, tank->GetTransform());
    EXPECT_EQ(source->Clip(), &gunLoop);
    audio->StopLoop(tank->GetTransform());
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_FALSE(source->IsPlaying());
    audio->PlayLoop3D(&engineLoop, tank->GetTransform());
    EXPECT_EQ(source->Clip(), &engineLoop);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(tank->GetComponents<engine::AudioSource>().size(), 1u);
}

TEST_F(AudioManagerTest, a_two_dimensional_loop_adds_a_looping_source_and_restarts_on_every_call)
{
    engine::SceneObject* radio = harness.Create("Radio");
    audio->PlayLoop2D(&gunLoop, radio->GetTransform());
    auto* source = radio->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(source->IsPlaying());
    // Lets the first loop move on, so that a time of 0 after the second call proves a restart.
    harness.Simulate(0.5f);
    audio->PlayLoop2D(&engineLoop, radio->GetTransform());
    EXPECT_EQ(source->Clip(), &engineLoop);
    EXPECT_EQ(source->Time(), 0);
}

TEST_F(AudioManagerTest, stopping_the_managers_source_cuts_every_two_dimensional_one_shot)
{
    // Both one-shots sound at once on the one source and are played during the call, with no frame
    // needed.
    audio->PlayOne2D(&shot, 0.5f);
    audio->PlayOne2D(&shot, 1);
    auto* own = ManagerObject()->GetComponent<engine::AudioSource>();
    EXPECT_EQ(own->OneShotCount(), 2u);
    EXPECT_EQ(Played("shot"), 2);
    audio->Stop();
    EXPECT_EQ(own->OneShotCount(), 0u);
    EXPECT_FALSE(own->IsPlaying());
}

// Emitters idle at a scene change are destroyed: over many scenes the manager keeps no more than it uses at once.
TEST_F(AudioManagerTest, idle_emitters_do_not_pile_up_over_scene_changes)
{
    // The result is not used; the call makes sure the scenes manager is there before the first
    // scene change.
    ScenesManager::Instance();
    for (int scene = 0; scene < 5; ++scene)
    {
        for (int i = 0; i < 3; ++i)
            audio->PlayOne3D(&shot, {0, 0, 0});
        // One second outlasts the 0.5 s clip, so the pool holds all three emitters and the manager
        // has four children with the template.
        harness.Simulate(1); // all three back in the pool
        ASSERT_EQ(audio->EmitterPool()->Count(), 3u);
        EXPECT_EQ(ManagerObject()->ChildCount(), 4u) << "scene " << scene;
        engine::SceneManager::CreateEmpty("Scene" + std::to_string(scene));
        harness.Frame();
        EXPECT_EQ(audio->EmitterPool()->Count(), 0u);
        EXPECT_EQ(ManagerObject()->ChildCount(), 1u) << "scene " << scene; // only the template
    }
}

TEST_F(AudioManagerTest, an_emitter_playing_across_a_scene_change_comes_back_to_the_pool_after_it)
{
    ScenesManager::Instance();
    audio->PlayOne3D(&shot, {0, 0, 0});
    harness.Frame();
    engine::SceneManager::CreateEmpty("Next");
    harness.Frame();
    // The emitter was out of the pool at the change, so it survives next to the template. Once its
    // clip has ended it returns, and the next request takes it again.
    EXPECT_EQ(ManagerObject()->ChildCount(), 2u);
    harness.Simulate(1);
    EXPECT_EQ(audio->EmitterPool()->Count(), 1u);
    audio->PlayOne3D(&shot, {0, 0, 0});
    harness.Frame();
    EXPECT_EQ(ManagerObject()->ChildCount(), 2u); // reused, not copied anew
}
