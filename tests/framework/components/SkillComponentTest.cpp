/*
 * Checks how SkillComponent plays one skill at a time. Skills are added under a key, Play or
 * ForcePlay starts one, and each frame updates the current skill, asks Process whether it has
 * finished and, if so, stops it and frees the component. The Move skills and the fixture share one
 * log, so its order shows how the component and its skills interact.
 */
#include "framework/components/SkillComponent.h"
#include "framework/RegisterFrameworkTypes.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

namespace
{
/// Records its calls in a shared log; finishes after `frames` updates (0: never).
class Move : public SkillBase
{
public:
    Move(std::string key, Strings& log, int frames = 0) : m_log(log), m_frames(frames) { skillKey = std::move(key); }
    void Start() override { m_log.push_back(skillKey + ".Start"); }
    void Stop() override { m_log.push_back(skillKey + ".Stop"); }
    void Update() override
    {
        m_log.push_back(skillKey + ".Update");
        ++m_updates;
    }
    // True means finished. It is asked after the update of the same frame, so a Move made with 1
    // ends in its first frame.
    bool Process() override { return m_frames > 0 && m_updates >= m_frames; }

private:
    Strings& m_log;
    int m_frames;
    // Start does not reset this, so a Move that is played again goes on counting from its earlier
    // run.
    int m_updates = 0;
};

class Moves : public SkillComponent<Move>
{
    ENGINE_TYPE(Moves, ComponentBase)
};

class SkillComponentTest : public ::testing::Test
{
protected:
    SkillComponentTest()
    {
        RegisterFrameworkTypes();
        // The type must be registered before EntityAddComponent creates the component below.
        engine::TypeRegistry::Register<Moves>(); // a concrete skill component registers like any component
        entity = harness.Add<probes::WorldProbe>("fighter");
        harness.Start();
        skills = entity->EntityAddComponent<Moves>();
    }
    // If the key is already taken, the returned move is not the one the component holds.
    std::shared_ptr<Move> Add(const std::string& key, int frames = 0)
    {
        auto move = std::make_shared<Move>(key, log, frames);
        skills->Add(move);
        return move;
    }

    probes::WorldHarness harness;
    probes::WorldProbe* entity = nullptr;
    Moves* skills = nullptr;
    Strings log;
};
} // namespace

// Three frames run but one update is logged: the skill is stopped in its first frame and the other
// two find nothing to play.
TEST_F(SkillComponentTest, a_skill_finishing_at_its_first_update_plays_for_exactly_one_frame)
{
    auto jab = Add("jab", 1);
    skills->Play("jab");
    EXPECT_TRUE(skills->isPlaying);
    EXPECT_EQ(skills->GetCur(), jab);
    harness.Frames(3);
    EXPECT_EQ(log, (Strings{"jab.Start", "jab.Update", "jab.Stop"}));
    EXPECT_FALSE(skills->isPlaying);
    EXPECT_EQ(skills->GetCur(), nullptr);
    skills->Play("jab");
    EXPECT_EQ(log.back(), "jab.Start") << "the component is free again";
}

// Play leaves "guard" running and drops the request instead of queueing it. ForcePlay switches at
// once, and no "guard.Stop" appears, so a skill cannot rely on Stop being called when it is
// replaced.
TEST_F(SkillComponentTest, play_while_a_skill_plays_does_nothing_and_force_play_replaces_it_without_stopping_it)
{
    Add("guard");
    auto kick = Add("kick");
    skills->Play("guard");
    skills->Play("kick");
    EXPECT_EQ(log, (Strings{"guard.Start"}));
    skills->ForcePlay("kick");
    EXPECT_EQ(log, (Strings{"guard.Start", "kick.Start"}));
    EXPECT_EQ(skills->GetCur(), kick);
    harness.Frame();
    EXPECT_EQ(log.back(), "kick.Update");
}

// The log ends at "guard.Start": the component's Stop just lets go of the skill, which then gets
// neither a Stop nor another Update.
TEST_F(SkillComponentTest, the_component_stop_frees_it_without_calling_the_skills_stop)
{
    Add("guard");
    skills->Play("guard");
    skills->Stop();
    EXPECT_FALSE(skills->isPlaying);
    harness.Frames(2);
    EXPECT_EQ(log, (Strings{"guard.Start"}));
}

TEST_F(SkillComponentTest, a_second_skill_under_a_taken_key_is_ignored)
{
    auto first = Add("jab");
    Add("jab", 1);
    EXPECT_EQ(skills->GetSkill("jab"), first);
}

TEST_F(SkillComponentTest, keys_not_held_are_refused_by_name)
{
    EXPECT_ERROR_TEXT(skills->Play("uppercut"), "no skill under the key \"uppercut\"");
    EXPECT_THROW(skills->ForcePlay("uppercut"), engine::KeyNotFoundError);
    EXPECT_THROW(skills->GetSkill("uppercut"), engine::KeyNotFoundError);
    // A null skill is ignored without an error, whereas an unknown key throws.
    skills->Play(std::shared_ptr<Move>());
    skills->ForcePlay(std::shared_ptr<Move>());
    EXPECT_FALSE(skills->isPlaying);
}

// Clear empties the set of keys, but the component keeps its own hold on the current skill, which
// gets both of its updates and its Stop.
TEST_F(SkillComponentTest, clearing_the_skills_lets_the_playing_one_play_on)
{
    Add("spin", 2);
    skills->Play("spin");
    skills->Clear();
    EXPECT_THROW(skills->GetSkill("spin"), engine::KeyNotFoundError);
    harness.Frames(2);
    EXPECT_EQ(log, (Strings{"spin.Start", "spin.Update", "spin.Update", "spin.Stop"}));
}

namespace
{
/// Finishes at its first update, playing its follow-up from there.
class Combo : public Move
{
public:
    // Takes the fixture's pointer by reference and reads it when Update runs. The base is made
    // with 1 frame, so Process reports the end right after the follow-up has started.
    Combo(Strings& log, Moves*& skills) : Move("combo", log, 1), m_skills(skills) {}
    void Update() override
    {
        Move::Update();
        m_skills->ForcePlay("finisher");
    }

private:
    Moves*& m_skills;
};
} // namespace

// In the first frame "finisher" starts inside Combo's update, and only then is "combo" found
// finished and stopped. That stop must not clear the current skill, which is "finisher" by now.
// Its own updates begin in the next frame, and the second one ends it.
TEST_F(SkillComponentTest, a_follow_up_played_by_a_finishing_skill_plays_on)
{
    skills->Add(std::make_shared<Combo>(log, skills));
    auto finisher = Add("finisher", 2);
    skills->Play("combo");
    harness.Frame();
    EXPECT_EQ(skills->GetCur(), finisher);
    EXPECT_TRUE(skills->isPlaying);
    harness.Frames(2);
    EXPECT_EQ(log, (Strings{"combo.Start", "combo.Update", "finisher.Start", "combo.Stop", "finisher.Update",
                            "finisher.Update", "finisher.Stop"}));
    EXPECT_EQ(skills->GetCur(), nullptr);
}
