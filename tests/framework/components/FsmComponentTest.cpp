/*
 * Checks the transition rules of FsmComponent. A state asks to be entered through its active flag,
 * is locked against leaving through canChange, and lists in intoStates the states that an update
 * may move to. Change respects the request and the lock, ForceChange ignores both, and ResetState
 * also skips the exit callback of the old state. Tests set these flags by hand, call the machine
 * directly or through ComponentOnUpdate, and compare the current state and the recorded callbacks.
 */
#include "framework/components/FsmComponent.h"
#include "engine/core/Exception.h"
#include "support/TestSupport.h"
#include "tests/framework/ClosureWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// A machine whose states record their callbacks as "Key.enable", "Key.update" and "Key.disable".
class FsmTest : public ::testing::Test
{
protected:
    // Creates and registers the state in one step, so a second call with the same key throws. The
    // machine owns the state and the test holds a plain pointer.
    FsmState* Make(const std::string& key)
    {
        return fsm.CreateState(
            key, [this, key] { log.push_back(key + ".enable"); }, [this, key] { log.push_back(key + ".update"); },
            [this, key] { log.push_back(key + ".disable"); });
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out = std::move(log);
        log.clear();
        return out;
    }

    FsmComponent fsm;
    std::vector<std::string> log;
};

// Passes null for all three callbacks, which also shows that the machine can enter, update and
// leave a state without them. The extra field can be read just through the typed getters.
class TourState : public FsmState
{
public:
    TourState() : FsmState("Tour", nullptr, nullptr, nullptr) {}
    int stops = 3;
};
} // namespace

// "Die" is requested but not linked from "Idle", so the update leaves the machine where it is.
// Once "Walk" is requested, the change follows Idle's own update in the same frame; the new state
// is enabled there but gets no update yet.
TEST_F(FsmTest, a_requested_state_that_the_current_state_does_not_list_is_not_entered)
{
    FsmState* idle = Make("Idle");
    FsmState* walk = Make("Walk");
    FsmState* die = Make("Die");
    idle->AddState({walk});
    fsm.ForceChange("Idle");
    die->active = true;
    Take();
    fsm.ComponentOnUpdate();
    EXPECT_EQ(fsm.GetCur(), idle);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Idle.update"}));
    walk->active = true;
    fsm.ComponentOnUpdate();
    EXPECT_EQ(fsm.GetCur(), walk);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Idle.update", "Idle.disable", "Walk.enable"}));
}

// While "Idle" is locked the requests are kept, not dropped. After unlocking, "Walk" wins because
// it comes first in the list, and the request of "Run" is left standing for the caller to deal
// with.
TEST_F(FsmTest, only_the_first_requested_state_of_the_list_is_tried_in_a_frame)
{
    FsmState* idle = Make("Idle");
    FsmState* walk = Make("Walk");
    FsmState* run = Make("Run");
    idle->AddState({walk, run});
    fsm.ForceChange(idle);
    walk->active = true;
    run->active = true;
    idle->canChange = false; // locked: neither is entered, both stay requested
    fsm.ComponentOnUpdate();
    EXPECT_EQ(fsm.GetCur(), idle);
    EXPECT_TRUE(walk->active);
    EXPECT_TRUE(run->active);
    idle->canChange = true;
    fsm.ComponentOnUpdate();
    EXPECT_EQ(fsm.GetCur(), walk);
    EXPECT_TRUE(run->active);
}

// Leaving clears both flags of the old state, so P ends up locked until it is entered again.
// Entering unlocks Q, whatever its flag was before, but does not consume its request: Q's active
// flag stays set.
TEST_F(FsmTest, a_guarded_change_clears_the_old_states_flags_and_keeps_the_new_states_request)
{
    FsmState* p = Make("P");
    FsmState* q = Make("Q");
    fsm.ForceChange(p);
    p->active = true;
    q->active = true;
    q->canChange = false;
    fsm.Change("Q");
    EXPECT_EQ(fsm.GetCur(), q);
    EXPECT_FALSE(p->active);
    EXPECT_FALSE(p->canChange);
    EXPECT_TRUE(q->canChange);
    EXPECT_TRUE(q->active);
}

// One row of the guard table: the flags to set up and whether Change should then enter the target.
struct GuardCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* what;
    bool requested;
    // Goes to canChange of the current state, not of the target.
    bool unlocked;
    // Aims the change at the state that is already current.
    bool toCurrent;
    bool enters;
};

class FsmGuardTest : public FsmTest, public ::testing::WithParamInterface<GuardCase>
{
};

TEST_P(FsmGuardTest, change_enters_only_a_requested_other_state_while_the_current_one_is_unlocked)
{
    const GuardCase& c = GetParam();
    FsmState* p = Make("P");
    FsmState* q = Make("Q");
    fsm.ForceChange(p);
    FsmState* target = c.toCurrent ? p : q;
    // The flags are written after ForceChange, because entering a state unlocks it and would undo
    // the "locked" case.
    target->active = c.requested;
    p->canChange = c.unlocked;
    Take();
    fsm.Change(target);
    // Both states record their callbacks, so an empty log means that nothing was left or entered.
    // This is what exposes a wrong re-entry in the "the_current_state" case, where GetCur would
    // give P either way.
    EXPECT_EQ(!Take().empty(), c.enters);
    EXPECT_EQ(fsm.GetCur(), c.enters ? target : p);
}

// The first row meets all conditions; each later row breaks exactly one of them, so a failing case
// points at its rule.
INSTANTIATE_TEST_SUITE_P(Cases, FsmGuardTest,
                         ::testing::Values(GuardCase{"enters", true, true, false, true},
                                           GuardCase{"not_requested", false, true, false, false},
                                           GuardCase{"locked", true, false, false, false},
                                           GuardCase{"the_current_state", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// Forcing works although P is locked and already current: it is disabled, then enabled again, and
// comes out unlocked and without its request. An unknown key is ignored here, unlike in Change and
// ResetState, which throw.
TEST_F(FsmTest, forcing_the_current_state_leaves_and_enters_it_again_and_clears_its_request)
{
    FsmState* p = Make("P");
    fsm.ForceChange("P");
    p->active = true;
    p->canChange = false;
    Take();
    fsm.ForceChange("P");
    EXPECT_EQ(Take(), (std::vector<std::string>{"P.disable", "P.enable"}));
    EXPECT_FALSE(p->active);
    EXPECT_TRUE(p->canChange);
    fsm.ForceChange("Nothing"); // not registered: ignored
    EXPECT_EQ(fsm.GetCur(), p);
    EXPECT_TRUE(Take().empty());
}

// "Attack" is locked and "Die" is not requested, yet the reset goes through. No "Attack.disable"
// is logged and no flag is touched, so "Die" is entered while still locked, whereas Change and
// ForceChange would unlock it.
TEST_F(FsmTest, reset_state_skips_the_old_states_exit_and_leaves_every_flag)
{
    FsmState* attack = Make("Attack");
    FsmState* die = Make("Die");
    fsm.ForceChange(attack);
    attack->active = true;
    attack->canChange = false;
    die->canChange = false;
    Take();
    fsm.ResetState("Die");
    EXPECT_EQ(fsm.GetCur(), die);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Die.enable"}));
    EXPECT_TRUE(attack->active);
    EXPECT_FALSE(attack->canChange);
    EXPECT_FALSE(die->canChange);
}

// Three states get two links each, in the order given and without a link to themselves. The
// repeated call must add nothing, so P still lists Q and R once.
TEST_F(FsmTest, add_state_links_every_given_state_to_the_others_once)
{
    FsmState* p = Make("P");
    FsmState* q = Make("Q");
    FsmState* r = Make("R");
    fsm.AddState({p, q, r});
    fsm.AddState({p, q, r});
    EXPECT_EQ(p->intoStates, (std::vector<FsmState*>{q, r}));
    EXPECT_EQ(q->intoStates, (std::vector<FsmState*>{p, r}));
    EXPECT_EQ(r->intoStates, (std::vector<FsmState*>{p, q}));
    p->AddState({p, q}); // itself and a listed state are skipped
    EXPECT_EQ(p->intoStates, (std::vector<FsmState*>{q, r}));
}

// The list is read after the update callback has run. Idle's callback moves the machine to "Fall",
// so Fall's list is walked and "Land" is entered in the same frame. "Walk" is requested too, but
// just "Idle" lists it, so it is passed over.
TEST_F(FsmTest, an_update_that_forces_another_state_makes_the_same_frame_walk_that_states_list)
{
    FsmState* idle = Make("Idle");
    FsmState* fall = Make("Fall");
    FsmState* land = Make("Land");
    FsmState* walk = Make("Walk");
    idle->AddState({walk});
    fall->AddState({land});
    idle->onUpdae = [this] { fsm.ForceChange("Fall"); };
    fsm.ForceChange(idle);
    walk->active = true;
    land->active = true;
    fsm.ComponentOnUpdate();
    EXPECT_EQ(fsm.GetCur(), land);
}

TEST_F(FsmTest, key_errors_name_the_key)
{
    Make("Idle");
    EXPECT_THROW(Make("Idle"), engine::DuplicateKeyError);
    EXPECT_ERROR_TEXT(Make("Idle"), "\"Idle\"");
    EXPECT_THROW(fsm.Change("Jump"), engine::KeyNotFoundError);
    EXPECT_ERROR_TEXT(fsm.ResetState("Jump"), "\"Jump\"");
    EXPECT_THROW(fsm.ResetState("Jump"), engine::KeyNotFoundError);
}

// With no current state there is no lock to respect, but the request is still required.
TEST_F(FsmTest, a_guarded_change_without_a_current_state_enters_the_requested_state)
{
    FsmState* idle = Make("Idle");
    fsm.ComponentOnUpdate(); // no current state: nothing
    EXPECT_EQ(fsm.GetCur(), nullptr);
    fsm.Change("Idle"); // not requested
    EXPECT_EQ(fsm.GetCur(), nullptr);
    idle->active = true;
    fsm.Change("Idle");
    EXPECT_EQ(fsm.GetCur(), idle);
}

// Linking goes by object and registration by key. The second TourState is therefore in Tour's
// list, while the key "Idle" still gives the plain state made first, which a typed lookup for
// TourState answers with null.
TEST_F(FsmTest, subclassed_states_join_through_add_state_and_read_back_by_type)
{
    FsmState* idle = Make("Idle");
    auto tour = std::make_shared<TourState>();
    auto impostor = std::make_shared<TourState>();
    impostor->key = "Idle"; // a taken key: linked but not registered
    fsm.AddState(std::vector<std::shared_ptr<FsmState>>{tour, impostor});
    EXPECT_EQ(fsm.GetState("Idle"), idle);
    EXPECT_EQ(fsm.GetState<TourState>("Tour"), tour.get());
    EXPECT_EQ(fsm.GetState<TourState>("Idle"), nullptr);
    EXPECT_EQ(tour->intoStates, (std::vector<FsmState*>{impostor.get()}));
    tour.reset();
    impostor.reset(); // the machine keeps both alive
    fsm.ForceChange("Tour");
    ASSERT_NE(fsm.GetCur<TourState>(), nullptr);
    EXPECT_EQ(fsm.GetCur<TourState>()->stops, 3);
    // Both flags are needed: the linked object's flag makes the walk over the list choose it, and
    // the flag of the registered "Idle" lets the guarded change by key pass.
    fsm.GetCur()->intoStates.front()->active = true;
    idle->active = true;
    fsm.ComponentOnUpdate(); // the linked state's key leads to the registered "Idle"
    EXPECT_EQ(fsm.GetCur(), idle);
}

TEST_F(FsmTest, state_callbacks_that_clear_themselves_run_to_their_end)
{
    FsmState* idle = Make("Idle");
    FsmState* walk = Make("Walk");
    idle->AddState({walk});
    probes::ClosureWatch enable, update, disable;
    idle->onEnable = probes::ClearsItself(idle->onEnable, enable);
    idle->onUpdae = probes::ClearsItself(idle->onUpdae, update);
    idle->onDisable = probes::ClearsItself(idle->onDisable, disable);
    enable.Release();
    update.Release();
    disable.Release();
    fsm.ForceChange("Idle");
    fsm.ComponentOnUpdate();
    // Enable ran in ForceChange and the update callback in the first frame. The request makes the
    // second frame leave "Idle", which runs the disable callback.
    walk->active = true;
    fsm.ComponentOnUpdate();
    EXPECT_TRUE(enable.Survived());
    EXPECT_TRUE(update.Survived());
    EXPECT_TRUE(disable.Survived());
    EXPECT_EQ(fsm.GetCur(), walk);
}
