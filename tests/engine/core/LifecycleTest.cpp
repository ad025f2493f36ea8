/*
 * Pins down the order in which the engine calls script callbacks, and what deactivating,
 * destroying or throwing does to that order. Recorder scripts append "<label>.<callback>" to the
 * shared list g_calls, and the tests step the harness by frames and compare the list. Several
 * tests clear it after a first frame, so that the start-up entries stay out of the comparison. Two
 * further tests cover scene searches and reparenting, which need no frame.
 */
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
std::vector<std::string> g_calls;

class Recorder : public Script
{
    ENGINE_COMPONENT(Recorder, Script)
public:
    std::string label = "r";
    std::function<void(Recorder&)> onUpdate;
    void OnAwake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".Enable"); }
    void OnStart() override { g_calls.push_back(label + ".Start"); }
    void OnUpdate() override
    {
        // Logged ahead of the hook, so a hook that throws or destroys objects still leaves its
        // Update entry.
        g_calls.push_back(label + ".Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void OnLateUpdate() override { g_calls.push_back(label + ".Late"); }
    void OnDisable() override { g_calls.push_back(label + ".Disable"); }
    void OnDestroy() override { g_calls.push_back(label + ".Destroy"); }
};

// On an active object AddComponent runs Awake and Enable before it returns, so those two are
// logged under the default "r" and only later calls carry the label. On an inactive object nothing
// has run yet, and the label is in place for Awake too.
Recorder* AddRecorder(SceneObject* o, const std::string& label)
{
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    return r;
}

class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override { g_calls.clear(); }
    EngineHarness harness;
};
} // namespace

TEST_F(LifecycleTest, awake_enable_start_then_update_in_order)
{
    SceneObject* o = harness.Create("A");
    o->AddComponent<Recorder>(); // label set after Awake/Enable ran under the default label
    harness.Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.Enable", "r.Start", "r.Update", "r.Late"}));
}

TEST_F(LifecycleTest, script_added_during_update_starts_next_frame)
{
    SceneObject* o = harness.Create("A");
    Recorder* a = AddRecorder(o, "a");
    harness.Frame();
    g_calls.clear();
    a->onUpdate = [&](Recorder& self)
    {
        self.onUpdate = nullptr;
        AddRecorder(harness.Create("B"), "b");
    };
    harness.Frame();
    // The new script is awake and enabled inside a's update, but gets no Start, Update or
    // LateUpdate in the frame that created it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "r.Awake", "r.Enable", "a.Late"}));
    g_calls.clear();
    harness.Frame();
    // b's pending Start runs ahead of a.Update, so starts come before the frame's first update and
    // not just before each script's own.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.Late", "b.Late"}));
}

TEST_F(LifecycleTest, deactivating_parent_disables_children_and_reactivation_does_not_awake_again)
{
    SceneObject* parent = harness.Create("P");
    SceneObject* child = harness.Create("C", parent);
    AddRecorder(child, "c");
    harness.Frame();
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInTree());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Disable"}));
    harness.Frame();
    parent->SetActive(true);
    harness.Frame();
    // Enable is repeated but Awake and Start are not; both belong to a script's first activation.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Disable", "c.Enable", "c.Update", "c.Late"}));
}

TEST_F(LifecycleTest, inactive_object_gets_awake_only_when_first_activated)
{
    SceneObject* o = harness.Create("A");
    o->SetActive(false);
    AddRecorder(o, "a");
    harness.Frame();
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    harness.Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.Enable", "a.Start", "a.Update", "a.Late"}));
}

TEST_F(LifecycleTest, refs_read_null_at_once_and_double_destroy_is_harmless)
{
    SceneObject* parent = harness.Create("P");
    SceneObject* child = harness.Create("C", parent);
    Recorder* r = AddRecorder(child, "c");
    Ref<SceneObject> parentRef = parent;
    Ref<SceneObject> childRef = child;
    Ref<Recorder> scriptRef = r;
    harness.Frame();
    // The refs must turn null on this call, before a frame has passed, and for the child and its
    // script as well as for the object named.
    Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(scriptRef);
    EXPECT_EQ(FindFirst<Recorder>(true), nullptr);
    // Repeats the request for the parent and asks again for a child already destroyed with it;
    // c.Destroy must still be logged once.
    Destroy(parent);
    Destroy(child);
    harness.Frame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.Destroy"), 1);
    // The freed slot is reused by a new object; the old refs still read null.
    SceneObject* fresh = harness.Create("N");
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(Ref<SceneObject>(fresh));
}

TEST_F(LifecycleTest, callbacks_may_destroy_themselves_their_parent_or_others_during_a_walk)
{
    SceneObject* parent = harness.Create("P");
    SceneObject* self = harness.Create("S", parent);
    SceneObject* other = harness.Create("O");
    Recorder* s = AddRecorder(self, "s");
    AddRecorder(other, "o");
    harness.Frame();
    g_calls.clear();
    // s was created before o and updates first, so o is destroyed before its turn and logs no
    // Update. Destroying self and then its parent reaches s twice, yet its OnDestroy must run
    // once.
    s->onUpdate = [&](Recorder&)
    {
        Destroy(other);
        Destroy(self);
        Destroy(parent);
    };
    harness.Frame();
    harness.Frame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "o.Update"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "s.Destroy"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "o.Destroy"), 1);
}

TEST_F(LifecycleTest, exception_in_one_callback_is_logged_with_trace_and_others_still_run)
{
    Recorder* a = AddRecorder(harness.Create("A"), "a");
    AddRecorder(harness.Create("B"), "b");
    harness.Frame();
    g_calls.clear();
    a->onUpdate = [](Recorder&) { throw engine::FormatError("broken update"); };
    harness.Frame();
    // The throw ends a's update alone: b still updates, and a itself still gets its LateUpdate.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "a.Late", "b.Late"}));
    ASSERT_FALSE(Log::Recent().empty());
    const LogEntry& last = Log::Recent().back();
    EXPECT_EQ(last.kind, LogKind::Exception);
    EXPECT_EQ(last.text, "broken update");
    EXPECT_NE(last.stackTrace.find("LifecycleTest"), std::string::npos) << last.stackTrace;
}

TEST_F(LifecycleTest, finds_visit_active_scene_in_preorder_and_skip_inactive_unless_asked)
{
    SceneObject* a = harness.Create("A");
    SceneObject* b = harness.Create("B", a);
    SceneObject* c = harness.Create("C");
    AddRecorder(a, "a");
    AddRecorder(b, "b");
    AddRecorder(c, "c");
    c->SetActive(false);
    std::vector<std::string> labels;
    for (Recorder* r : FindAll<Recorder>(false))
        labels.push_back(r->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FindAll<Recorder>(true).size(), 3u);
    b->SetTag("Player");
    EXPECT_EQ(FindByTag("Player"), b);
}

TEST_F(LifecycleTest, transform_parenting_keeps_world_pose_when_asked)
{
    SceneObject* parent = harness.Create("P");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    SceneObject* child = harness.Create("C");
    child->GetTransform()->SetPosition({10, 0, 5});
    // With true the world pose is kept and the local one recomputed: the world offset from the
    // parent is (0, 0, 5), which becomes -5 on the parent's x axis.
    child->SetParent(parent, true);
    Vector3 world = child->GetTransform()->Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.z, 5, 1e-4);
    Vector3 local = child->GetTransform()->LocalPosition();
    EXPECT_NEAR(local.x, -5, 1e-4); // +z of the world is -x of a parent turned 90 degrees about y
    // With false the local pose is kept instead, so the local x of -5 becomes the world x once
    // there is no parent.
    child->SetParent(nullptr, false);
    EXPECT_NEAR(child->GetTransform()->Position().x, -5, 1e-4);
    EXPECT_EQ(parent->FindChild("C"), nullptr);
}

TEST_F(LifecycleTest, objects_of_a_tree_are_active_before_the_first_awake_of_that_tree)
{
    SceneObject* parent = harness.Create("P");
    parent->SetActive(false);
    SceneObject* child = harness.Create("C", parent);
    Recorder* p = AddRecorder(parent, "p");
    AddRecorder(child, "c");
    bool childActiveDuringParentUpdate = false;
    p->onUpdate = [&](Recorder&) { childActiveDuringParentUpdate = child->ActiveInTree(); };
    g_calls.clear();
    parent->SetActive(true);
    // Awake and Enable run as a pair per script, parent first, inside SetActive and before a
    // frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.Enable", "c.Awake", "c.Enable"}));
    harness.Frame();
    EXPECT_TRUE(childActiveDuringParentUpdate);
}
