/*
 * Checks how BuffComponent holds, advances and drops buffs over game time. Cast adds a buff to the
 * component and starts it, then the harness runs frames of 1/64 s that count its time down. Tests
 * read the remaining time, the end flag and the component's list. The frame length is a power of
 * two, so whole times such as 1 or 2 count down without rounding error.
 */
#include "framework/components/BuffComponent.h"
#include "engine/core/Log.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/components/RestoreHPBuff.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

namespace
{
// Slow and Haste add nothing to Buff. They differ in type alone, which is what Add goes by when it
// decides whether a buff restarts a held one.
class Slow : public Buff
{
};
class Haste : public Buff
{
};
/// Moves itself to the end of its component's list at every update.
class Renew : public Buff
{
public:
    // Must be set before the first frame, because Update uses it without a check.
    BuffComponent* holder = nullptr;
    void Update() override
    {
        Buff::Update();
        // Remove and Add take a shared pointer while the buff knows itself as a raw one, so it
        // looks up its owner in the list. The copy also keeps the buff alive between the two
        // calls, and the search is over before the list changes.
        std::shared_ptr<Buff> self;
        for (const auto& held : holder->Get())
            if (held.get() == this)
                self = held;
        holder->Remove(self);
        holder->Add(self);
    }
};

class BuffComponentTest : public ::testing::Test
{
protected:
    BuffComponentTest()
    {
        RegisterFrameworkTypes();
        entity = harness.Add<probes::WorldProbe>("target");
        harness.Start();
        buffs = entity->EntityAddComponent<BuffComponent>();
    }
    // The time is set before Add, since Add passes it on when a buff of the same class is already
    // held. In that case the returned buff would not be the one in the list.
    template <class B>
    std::shared_ptr<B> Cast(float time, bool loop = false)
    {
        auto buff = std::make_shared<B>();
        buff->time = time;
        buff->loop = loop;
        buffs->Add(buff);
        buff->Start(nullptr, entity);
        return buff;
    }

    probes::WorldHarness harness;
    probes::WorldProbe* entity = nullptr;
    BuffComponent* buffs = nullptr;
};
} // namespace

// After 63 frames 1 - 63/64 = 1/64 s is left; the 64th frame reaches zero, sets the end flag and
// removes the buff.
TEST_F(BuffComponentTest, a_buff_runs_out_after_its_time_of_game_time)
{
    auto slow = Cast<Slow>(1);
    harness.Frames(63);
    EXPECT_FLOAT_EQ(slow->time, 1.0f / 64);
    ASSERT_EQ(buffs->Get().size(), 1u);
    harness.Frame();
    EXPECT_TRUE(slow->end);
    EXPECT_TRUE(buffs->Get().empty());
}

// 48 frames leave 0.25 s, and the new time replaces that rest instead of adding to it. The first
// object stays in the list with 2 s, which is 128 frames: it still runs after 127 and is gone
// after one more.
TEST_F(BuffComponentTest, a_second_buff_of_one_class_restarts_the_first_with_its_time)
{
    auto first = Cast<Slow>(1);
    harness.Frames(48);
    auto second = std::make_shared<Slow>();
    second->time = 2;
    buffs->Add(second);
    ASSERT_EQ(buffs->Get().size(), 1u);
    EXPECT_EQ(buffs->Get()[0], first);
    EXPECT_EQ(first->time, 2.0f);
    harness.Frames(127);
    EXPECT_FALSE(first->end);
    harness.Frame();
    EXPECT_TRUE(buffs->Get().empty());
}

TEST_F(BuffComponentTest, buffs_of_different_classes_run_side_by_side_in_the_order_added)
{
    auto slow = Cast<Slow>(0.5f);
    auto haste = Cast<Haste>(1);
    ASSERT_EQ(buffs->Get(), (std::vector<std::shared_ptr<Buff>>{slow, haste}));
    harness.Frames(32);
    EXPECT_EQ(buffs->Get(), (std::vector<std::shared_ptr<Buff>>{haste}));
}

// 640 frames are 10 s, a hundred times the buff's time, and the time is not even counted down.
// Stop takes effect in the list at the next frame.
TEST_F(BuffComponentTest, a_looping_buff_never_runs_out_but_ends_when_stopped)
{
    auto aura = Cast<Haste>(0.1f, true);
    harness.Frames(640);
    EXPECT_EQ(aura->time, 0.1f);
    ASSERT_EQ(buffs->Get().size(), 1u);
    aura->Stop();
    harness.Frame();
    EXPECT_TRUE(buffs->Get().empty());
}

TEST_F(BuffComponentTest, a_removed_buff_is_no_longer_advanced)
{
    auto slow = Cast<Slow>(1);
    buffs->Remove(slow);
    harness.Frames(10);
    EXPECT_EQ(slow->time, 1.0f);
    EXPECT_TRUE(buffs->Get().empty());
}

TEST_F(BuffComponentTest, buffs_hold_while_the_component_or_its_entity_is_off)
{
    auto slow = Cast<Slow>(1);
    buffs->active = false;
    harness.Frames(10);
    EXPECT_EQ(slow->time, 1.0f);
    buffs->active = true;
    // The component is on again here, so the entity's state alone holds the buff.
    entity->EntityDisable();
    harness.Frames(10);
    EXPECT_EQ(slow->time, 1.0f);
}

TEST_F(BuffComponentTest, restoring_hit_points_reports_its_start_and_keeps_caster_and_target)
{
    auto caster = harness.Add<probes::WorldProbe>("caster");
    RestoreHPBuff buff;
    // Set beforehand so that the check below proves Start clears it.
    buff.end = true;
    buff.Start(caster, entity);
    EXPECT_FALSE(buff.end);
    EXPECT_EQ(buff.Caster(), caster);
    EXPECT_EQ(buff.Target(), entity);
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_EQ(engine::Log::Recent().back().text, "RestoreHPBuff");
}

// The first buff leaves index 0 during its own update, which shifts the others down; a plain loop
// over the list could then skip "slow" or update the moved buff twice. One update per frame leaves
// each buff 10 - 2/64 s.
TEST_F(BuffComponentTest, a_buff_that_moves_itself_to_the_end_of_the_list_leaves_the_others_their_update)
{
    auto renew = Cast<Renew>(10);
    renew->holder = buffs;
    auto slow = Cast<Slow>(10);
    auto haste = Cast<Haste>(10);
    harness.Frames(2);
    EXPECT_FLOAT_EQ(renew->time, 10 - 2.0f / 64);
    EXPECT_FLOAT_EQ(slow->time, 10 - 2.0f / 64);
    EXPECT_FLOAT_EQ(haste->time, 10 - 2.0f / 64);
}
