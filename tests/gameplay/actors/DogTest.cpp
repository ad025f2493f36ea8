// The companion dog in the run scene, moved with the player to a quiet corner: its model by the saved pet, the
// decision table by distance with and without zombies and orders, discovery and its hysteresis, the idle variations,
// the bark, and following, running and exploring frame by frame.
#include "gameplay/RunHarness.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavAgent.h"
#include "gameplay/actors/Dog.h"
#include "gameplay/actors/DogFsmComponent.h"
#include "gameplay/actors/DogUtilityAIComponent.h"
#include "ui/hud/UIOperation.h"

#include <gtest/gtest.h>

#include <set>

using gameplaytest::RunHarness;

namespace
{
/// The run scene with pet `pet` saved, the player in the quiet corner and the dog beside him.
class DogRun : public RunHarness
{
public:
    // The pet is written into the record before the scene loads, because the harness runs this
    // callback between initialising the game data and loading the scene. The dog can only be
    // placed afterwards, once the scene holds it and the player has been moved.
    explicit DogRun(int pet = 0)
        : RunHarness(
              [pet](SavaData& sava)
              {
                  gameplaytest::ArenaHarness::Standard(sava);
                  sava.dog = pet;
              })
    {
        if (Dog* d = Dog::instance.Get())
            Place(*d, {0, 0, 2});
        Frame();
    }
    static Dog& dog() { return *Dog::instance.Get(); }
    /// The dog at `offset` from the player, on the mesh.
    static void Place(Dog& d, engine::Vector3 offset)
    {
        // Offsets are taken from the player's current position, so move the player first if a test
        // needs both moved.
        d.GetSceneObject()->GetComponent<engine::NavAgent>()->Teleport(player().GetTransform()->Position() + offset);
    }
    // Runs one decision by hand, without waiting for the component's own turn, and names the
    // winning node. This is not a pure query: scoring also updates `discoverZombie`, so two calls
    // in a row can differ.
    static std::string Decide()
    {
        DogUtilityAIComponent& ai = *dog().utilityAIComponent;
        ai.RestarScore();
        ai.ComputeScore();
        // The winner is compared by address only, hence the untyped pointer; "?" means that none
        // of the five nodes won.
        const void* won = ai.DecisionNode();
        for (const auto& [name, node] : {std::pair<const char*, const void*>{"walk", ai._walkNode},
                                         {"idle", ai._idleNode},
                                         {"run", ai._runNode},
                                         {"explore", ai._exploreNode},
                                         {"discover", ai._discoverNode}})
            if (node == won)
                return name;
        return "?";
    }
};
} // namespace

TEST(Dog, the_saved_pet_picks_the_one_model_shown_and_no_pet_leaves_the_dog_off_and_its_button_hidden)
{
    {
        // Each run sits in its own block, because its destructor resets the game data and shuts
        // the engine down, which must happen before the next run boots.
        DogRun run(5);
        Dog& d = DogRun::dog();
        EXPECT_TRUE(d.active);
        engine::Transform* models = d.GetTransform()->Find("mesh/Dogs");
        ASSERT_NE(models, nullptr);
        // One model per pet type, so a saved pet number is directly the index of its child: pet 5
        // shows child 5.
        EXPECT_EQ(models->ChildCount(), SavaData::PetTypes);
        for (std::size_t i = 0; i < models->ChildCount(); ++i)
            EXPECT_EQ(models->Child(i)->GetSceneObject()->OwnActive(), i == 5) << i;
        d.SetType(99); // no such model: nothing changes
        d.SetType(-1);
        EXPECT_TRUE(models->Child(5)->GetSceneObject()->OwnActive());
        // It has no hit points to lose: nothing a shot or a blast looks for is on it.
        EXPECT_EQ(d.GetSceneObject()->FindAbove<Character>(true), nullptr);
        EXPECT_TRUE(UIOperation::Instance()->btnDog->GetSceneObject()->OwnActive());
    }
    {
        DogRun run(-1);
        EXPECT_FALSE(DogRun::dog().active);
        EXPECT_FALSE(UIOperation::Instance()->btnDog->GetSceneObject()->OwnActive());
        EXPECT_EQ(RunHarness::Errors(), 0);
    }
}

// One run serves the whole table, so each case has to leave no living zombie behind for the next.
TEST(Dog, decides_by_its_distance_to_the_player_and_running_beats_discovery_and_orders)
{
    DogRun run;
    Dog& d = DogRun::dog();
    struct Case
    {
        float distance;
        bool order;
        bool zombie;
        const char* winner;
    };
    const Case cases[] = {
        {2, false, false, "idle"},    {4, false, false, "walk"},   {10, false, false, "walk"},
        {25, false, false, "run"},    {2, true, false, "explore"}, {4, true, false, "explore"},
        {10, true, false, "explore"}, {25, true, false, "run"},    {2, false, true, "discover"},
        {10, true, true, "discover"}, {25, false, true, "run"},
    };
    for (const Case& c : cases)
    {
        // The dog stands off along x and the zombie 6 further along z, so the zombie is about 6
        // from the dog in every case while the distance to the player varies from 2 to 25.
        DogRun::Place(d, {c.distance, 0, 0});
        run.Frame();
        d.fsmComponent->isExplore = c.order;
        std::size_t zombie = 0;
        if (c.zombie)
        {
            zombie = RunHarness::AddRecord({c.distance, 0, 6});
            run.Frame();
        }
        // Set again because a frame has run since, and the decision must see the case's order
        // whatever that frame did with it.
        d.fsmComponent->isExplore = c.order;
        EXPECT_EQ(DogRun::Decide(), c.winner) << c.distance << " order " << c.order << " zombie " << c.zombie;
        if (c.zombie)
        {
            Zombie* z = RunHarness::Record(zombie).zombie.Get();
            ASSERT_NE(z, nullptr);
            z->hp = 0; // a dead zombie is dropped at the next check, and never found again
            // Only "discover" is ruled out, since the winner now depends on the case: with the
            // zombie gone, 2 without an order is an idle distance, while 10 with an order means
            // exploring.
            EXPECT_NE(DogRun::Decide(), "discover");
            EXPECT_EQ(d.utilityAIComponent->discoverZombie.Get(), nullptr);
            EXPECT_NE(DogRun::Decide(), "discover");
        }
    }
}

// The range for keeping a zombie is 2 shorter than the range for finding one. At range - 1 the
// checks therefore alternate: found, dropped, found again. At range - 3 it is inside both limits
// and stays found.
TEST(Dog, a_zombie_between_the_range_less_2_and_the_range_is_found_on_one_check_and_dropped_on_the_next)
{
    DogRun run;
    Dog& d = DogRun::dog();
    DogRun::Place(d, {2, 0, 0});
    run.Frame();
    const float range = GameData::savaData->dogRange;
    const std::size_t far = RunHarness::AddRecord({2, 0, range - 1});
    run.Frame();
    Zombie* z = RunHarness::Record(far).zombie.Get();
    ASSERT_NE(z, nullptr);
    const auto& list = *RunHarness::map().GetZombieInfos(0);
    DogUtilityAIComponent& ai = *d.utilityAIComponent;
    EXPECT_TRUE(ai.ExploreZombie(list));
    EXPECT_EQ(ai.discoverZombie.Get(), z);
    EXPECT_FALSE(ai.ExploreZombie(list));
    EXPECT_EQ(ai.discoverZombie.Get(), nullptr);
    EXPECT_TRUE(ai.ExploreZombie(list));
    // No frame runs between this move and the checks, so the zombie is still exactly range - 3
    // from the dog when they measure it.
    z->GetTransform()->SetPosition(d.GetTransform()->Position() + engine::Vector3{0, 0, range - 3});
    EXPECT_TRUE(ai.ExploreZombie(list));
    EXPECT_TRUE(ai.ExploreZombie(list)) << "kept within the range less 2";
}

TEST(Dog, follows_runs_to_catch_up_and_stays_at_the_point_it_was_sent_to)
{
    DogRun run;
    Dog& d = DogRun::dog();
    auto distance = [&] {
        return engine::Vector3::Distance(d.GetTransform()->Position(), RunHarness::player().GetTransform()->Position());
    };
    // Idling at 4 from the player, with nothing else, it walks up to him.
    DogRun::Place(d, {4, 0, 0});
    // Starts from a known state, so that the change to "Walk" must come from the dog's own
    // decision.
    d.fsmComponent->ForceChange("Idle");
    EXPECT_TRUE(run.Until([&] { return d.state == "Walk"; }, 1.5f));
    EXPECT_TRUE(run.Until([&] { return d.state == "Idle"; }, 5));
    EXPECT_LT(distance(), 3);
    // Left 30 behind, it runs.
    DogRun::Place(d, {30, 0, 0});
    EXPECT_TRUE(run.Until([&] { return d.state == "Run"; }, 1.5f));
    EXPECT_TRUE(run.Until([&] { return distance() < 20; }, 5));
    EXPECT_TRUE(run.Until([&] { return distance() < 3; }, 20));
    // Sent 8 away, it walks there and waits.
    const engine::Vector3 point = RunHarness::player().GetTransform()->Position() + engine::Vector3{0, -1, 8};
    d.fsmComponent->explorePos = point;
    // The order has to stand along with the state: at 8 from the player, a dog without one would
    // choose to walk back to him. Arriving does not clear it, as the last checks show.
    d.fsmComponent->isExplore = true;
    d.fsmComponent->ForceChange("Explore");
    run.Seconds(10);
    EXPECT_EQ(d.state, "Explore");
    EXPECT_LT(engine::Vector3::Distance(d.GetTransform()->Position(), point), 1.5f);
    EXPECT_TRUE(d.fsmComponent->isExplore);
    EXPECT_EQ(RunHarness::Errors(), 0);
}

TEST(Dog, barks_at_half_of_each_bark_and_turns_to_the_zombie_and_a_dog_without_clips_barks_silently)
{
    DogRun run;
    Dog& d = DogRun::dog();
    DogRun::Place(d, {2, 0, 0});
    const std::size_t record = RunHarness::AddRecord({2, 0, 8}, "Sleep");
    run.Frame();
    ASSERT_TRUE(run.Until([&] { return d.state == "Discover"; }, 1.5f));
    engine::AudioSystem::ClearRecent();
    // Barks fall about 0.5 and 1.5 seconds into the state, and the third would come at 2.5, so 2.1
    // seconds holds exactly two with room for a late frame.
    run.Seconds(2.1f);
    int barks = 0;
    // Counts only sounds from the dog's own source whose clip name starts with "bark".
    for (const auto& played : engine::AudioSystem::Recent())
        barks += played.source.Get() == d.audioSource.Get() && played.clipName.rfind("bark", 0) == 0;
    EXPECT_EQ(barks, 2) << "one bark a second, at half of the clip";
    const engine::Vector3 to =
        RunHarness::Record(record).zombie->GetTransform()->Position() - d.GetTransform()->Position();
    // The height difference is left out, so sloping ground does not count against the dog; 0.95
    // allows it to be about 18 degrees off.
    EXPECT_GT(engine::Vector3::Dot(d.GetTransform()->Forward(), engine::Vector3{to.x, 0, to.z}.Normalized()), 0.95f);
    d.barkClips.clear();
    engine::AudioSystem::ClearRecent();
    run.Seconds(2);
    for (const auto& played : engine::AudioSystem::Recent())
        EXPECT_NE(played.source.Get(), d.audioSource.Get());
    EXPECT_EQ(RunHarness::Errors(), 0);
}

TEST(Dog, its_idle_variation_is_drawn_from_the_second_and_third_by_the_seed)
{
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 6; ++seed)
    {
        DogRun run;
        Dog& d = DogRun::dog();
        DogRun::Place(d, {1, 0, 0});
        // Seeded before the state is entered, because entering it draws the waiting time read just
        // below.
        engine::Random::Seed(seed);
        d.fsmComponent->ForceChange("Idle");
        const float wait = d.fsmComponent->_idleTime;
        EXPECT_GE(wait, 10);
        EXPECT_LE(wait, 20);
        run.Seconds(wait + 0.5f);
        EXPECT_EQ(d.state, "Idle");
        // Half a second after the wait the animator may still be blending, so the variation can be
        // either the next state or the current one.
        const engine::AnimatorStateStatus next = d.animator->NextState(0);
        const engine::AnimatorStateStatus now = d.animator->CurrentState(0);
        for (const char* name : {"Idle2", "Idle3"})
            if (next.IsName(name) || now.IsName(name))
                seen.insert(name);
    }
    // Six seeds must between them produce both variations; a single run shows at most the one it
    // drew.
    EXPECT_EQ(seen, (std::set<std::string>{"Idle2", "Idle3"}));
}
