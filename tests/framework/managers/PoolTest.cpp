/*
 * Checks a last-in, first-out store of reusable items that makes a new one when it has nothing
 * usable left. Pools of scene objects copy a template and must cope with copies that are destroyed
 * while they wait, by hand or with their scene. Count() covers the waiting items only, not those
 * handed out. A manager keeps such pools by template name and drops them on a scene change, and
 * the last test covers pools of plain values, which need no template.
 */
#include "framework/managers/Pool.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "framework/managers/PoolManager.h"
#include "framework/managers/ScenesManager.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using engine::SceneObject;

namespace
{
class PoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two of the templates share the name "Blood" under different paths, for the manager's
        // name clash, and "Dark" starts inactive, to show that copies take over the activation.
        engine::Assets::RegisterText("PoolTest/Blood.json", R"({"format": 1, "objects": [{"name": "Blood"}]})");
        engine::Assets::RegisterText("PoolTest/Dark.json",
                                     R"({"format": 1, "objects": [{"name": "Dark", "active": false}]})");
        engine::Assets::RegisterText("PoolTest2/Blood.json",
                                     R"({"format": 1, "objects": [{"name": "Blood", "tag": "Second"}]})");
        harness.Start();
    }
    // Loading one path again has to give the same object, since the manager tests compare template
    // pointers.
    static SceneObject* Template(const std::string& path) { return engine::Assets::Load<SceneObject>(path); }

    probes::WorldHarness harness;
};
} // namespace

TEST_F(PoolTest, an_empty_pool_makes_a_copy_and_a_pushed_copy_comes_back)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    SceneObject* made = pool.Pop();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Blood");
    // What comes out is a live copy, not the template itself.
    EXPECT_FALSE(made->IsPrototype());
    EXPECT_EQ(made->Parent(), nullptr);
    EXPECT_EQ(pool.Count(), 0u);
    pool.Push(made);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(pool.Pop(), made);
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(PoolTest, pushing_one_object_twice_keeps_one_entry)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    SceneObject* a = pool.Pop();
    pool.Push(a);
    // Without the duplicate test the object would be stacked twice, and two later Pop() calls
    // would hand it to two users at once.
    pool.Push(a);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(pool.Pop(), a);
    SceneObject* fresh = pool.Pop();
    EXPECT_NE(fresh, a);
}

TEST_F(PoolTest, reuse_is_last_in_first_out)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    SceneObject* a = pool.Pop();
    SceneObject* b = pool.Pop();
    pool.Push(a);
    pool.Push(b);
    EXPECT_EQ(pool.Pop(), b);
    EXPECT_EQ(pool.Pop(), a);
}

TEST_F(PoolTest, pop_under_a_parent_moves_a_stacked_copy_there_and_makes_new_ones_there)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    SceneObject* elsewhere = harness.Create("Elsewhere");
    SceneObject* parent = harness.Create("Parent");
    // The first copy is made under "Elsewhere" and keeps that parent while pooled, so the later
    // Pop(parent) has to move it.
    SceneObject* a = pool.Pop(elsewhere);
    EXPECT_EQ(a->Parent(), elsewhere);
    pool.Push(a);
    EXPECT_EQ(pool.Pop(parent), a);
    EXPECT_EQ(a->Parent(), parent);
    SceneObject* b = pool.Pop(parent);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->Parent(), parent);
}

// Resetting a reused object is the caller's task: it comes back inactive and in its old place if
// it was pushed that way.
TEST_F(PoolTest, pop_and_push_leave_activation_and_position_alone)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    SceneObject* a = pool.Pop();
    a->GetTransform()->SetPosition({3, 4, 5});
    a->SetActive(false);
    pool.Push(a);
    EXPECT_FALSE(a->OwnActive());
    ASSERT_EQ(pool.Pop(), a);
    EXPECT_FALSE(a->OwnActive());
    EXPECT_EQ(a->GetTransform()->Position(), (engine::Vector3{3, 4, 5}));
}

TEST_F(PoolTest, copies_made_up_front_take_the_templates_activation)
{
    Pool<> pool(Template("PoolTest/Dark"), 3);
    EXPECT_EQ(pool.Count(), 3u);
    SceneObject* a = pool.Pop();
    SceneObject* b = pool.Pop();
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->OwnActive());
    EXPECT_EQ(a->Parent(), nullptr);
}

// A copy destroyed while it waits in the pool (by hand, or with its scene) is never handed out again.
TEST_F(PoolTest, pop_skips_copies_destroyed_while_pooled)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    SceneObject* a = pool.Pop();
    SceneObject* b = pool.Pop();
    SceneObject* c = pool.Pop();
    pool.Push(a);
    pool.Push(b);
    pool.Push(c);
    engine::Destroy(c); // marked now, freed at the end of the frame
    // The stack is a, b, c from the bottom. The marked c is on top, so Pop() discards it and
    // returns b.
    EXPECT_EQ(pool.Pop(), b);
    // Read while a still exists. The next copy may get the same address, so comparing pointers
    // would prove nothing, but the id tells the two apart.
    const std::uint64_t aId = a->InstanceId();
    engine::Destroy(a);
    harness.Frame(); // a is freed (its memory may hold the next copy)
    SceneObject* fresh = pool.Pop();
    EXPECT_NE(fresh->InstanceId(), aId);
    EXPECT_FALSE(fresh->IsDestroyed());
    // The dead entry for a was removed as well, not merely passed over.
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(PoolTest, pushing_a_destroyed_object_is_ignored)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    SceneObject* a = pool.Pop();
    engine::Destroy(a);
    // No frame has run, so the object is only marked as destroyed; the mark is enough for Push()
    // to refuse it.
    pool.Push(a);
    pool.Push(nullptr);
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(PoolTest, copies_that_went_with_their_scene_are_not_handed_out)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    SceneObject* a = pool.Pop();
    pool.Push(a);
    engine::SceneManager::CreateEmpty("Next");
    harness.Frame();
    SceneObject* b = pool.Pop();
    EXPECT_FALSE(b->IsDestroyed());
    // The replacement is made in the scene current at the time of Pop(), not in the one where the
    // pool was created.
    EXPECT_EQ(b->GetScene()->Name(), "Next");
}

TEST_F(PoolTest, a_pool_whose_template_is_gone_says_so_when_it_must_make_a_copy)
{
    SceneObject* live = harness.Create("Live");
    Pool<> pool(live, 0);
    SceneObject* copy = pool.Pop();
    pool.Push(copy);
    engine::Destroy(live);
    // The template is needed only for making copies, so one that is already stacked still comes
    // out. The next call finds the stack empty and must report the error.
    EXPECT_EQ(pool.Pop(), copy);
    EXPECT_ERROR_TEXT(pool.Pop(), "template of this pool no longer exists");
}

// The duplicate test is a hash set kept beside the stack: random pushes and pops must agree with a plain list.
TEST_F(PoolTest, stack_and_duplicate_test_agree_with_a_plain_list_over_random_use)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    std::vector<SceneObject*> objects;
    // Nothing is pushed during this loop, so the pool makes 64 different objects.
    for (int i = 0; i < 64; ++i)
        objects.push_back(pool.Pop());
    std::vector<SceneObject*> model;
    // The fixed seed repeats the same sequence in each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    for (int step = 0; step < 5000; ++step)
    {
        if (random() % 2 == 0)
        {
            // The object may already be pooled. Then both sides ignore it and its place stays:
            // with a, b stacked, pushing a again still leaves b on top.
            SceneObject* o = objects[random() % objects.size()];
            pool.Push(o);
            if (std::find(model.begin(), model.end(), o) == model.end())
                model.push_back(o);
        }
        else if (!model.empty())
        {
            // Reached only with a filled model; an empty pool would make a new copy, for which the
            // model has no counterpart.
            ASSERT_EQ(pool.Pop(), model.back()) << "step " << step;
            model.pop_back();
        }
        ASSERT_EQ(pool.Count(), model.size()) << "step " << step;
    }
}

TEST_F(PoolTest, clear_forgets_the_copies_without_destroying_them)
{
    Pool<> pool(Template("PoolTest/Blood"), 0);
    SceneObject* a = pool.Pop();
    pool.Push(a);
    // Clear() has to empty the stack and the duplicate set together, while the object itself stays
    // alive with its user.
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_FALSE(a->IsDestroyed());
    pool.Push(a); // no stale duplicate entry blocks it
    EXPECT_EQ(pool.Count(), 1u);
}

TEST_F(PoolTest, the_manager_keeps_one_pool_per_template_name_and_the_first_wins)
{
    PoolManager& manager = *PoolManager::Instance();
    // The clash on "Blood" is settled by order, both inside one call, as here, and against a pool
    // from an earlier call, as in the second Add().
    manager.Add({Template("PoolTest/Blood"), Template("PoolTest2/Blood"), Template("PoolTest/Dark")});
    EXPECT_EQ(manager.Get("Blood").Template(), Template("PoolTest/Blood"));
    EXPECT_EQ(manager.Get("Dark").Template(), Template("PoolTest/Dark"));
    manager.Add({Template("PoolTest2/Blood")});
    EXPECT_EQ(manager.Get("Blood").Template(), Template("PoolTest/Blood"));
    EXPECT_ERROR_TEXT(manager.Get("Bullet"), "Bullet");
    EXPECT_THROW(manager.Get("Bullet"), engine::KeyNotFoundError);
}

TEST_F(PoolTest, after_a_scene_change_the_manager_has_new_empty_pools)
{
    ScenesManager::Instance(); // ties the world to the scene events
    PoolManager& manager = *PoolManager::Instance();
    manager.Add({Template("PoolTest/Blood")});
    Pool<>& before = manager.Get("Blood");
    // Leaves one copy waiting, so the count of 0 at the end shows a new pool rather than the old
    // one. The reference is not used after the scene change, since its pool is dropped there.
    before.Push(before.Pop());
    engine::SceneManager::CreateEmpty("Next");
    harness.Frame();
    EXPECT_THROW(manager.Get("Blood"), engine::KeyNotFoundError);
    manager.Add({Template("PoolTest/Blood")});
    EXPECT_EQ(manager.Get("Blood").Count(), 0u);
}

TEST(PlainPoolTest, an_empty_pool_makes_a_new_item_each_time_and_reuse_is_last_in_first_out)
{
    Pool<std::shared_ptr<int>> pool;
    auto made = pool.Pop();
    // For a shared pointer the default-made item is null, so a null result here is a normal item
    // and not a failure.
    ASSERT_EQ(made, nullptr); // a default-made item
    Pool<std::vector<int>> lists;
    std::vector<int> a = lists.Pop();
    a.push_back(1);
    std::vector<int> b = lists.Pop();
    EXPECT_TRUE(b.empty());
    lists.Push(a);
    // A temporary can be pushed as well; it lies above {1} and so comes out first.
    lists.Push({2});
    EXPECT_EQ(lists.Count(), 2u);
    EXPECT_EQ(lists.Pop(), (std::vector<int>{2}));
    EXPECT_EQ(lists.Pop(), (std::vector<int>{1}));
    EXPECT_EQ(lists.Count(), 0u);
}
