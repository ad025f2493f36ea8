// The frame loop: the order of one frame's real events, systems added while a frame runs, posted actions and boots.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/UIRect.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// Systems and reset handlers outlive a boot, so they reach the test's records through pointers only a test sets.
std::vector<std::string>* g_events = nullptr;

// Drops the event while g_events is null. The frame test declares its harness before its vector,
// so the vector dies first, and a probe freed along with the harness has to find null here.
void Record(const std::string& event)
{
    if (g_events)
        g_events->push_back(event);
}

/// Records the destruction and the free of its object.
class FreeProbe : public Script
{
    ENGINE_COMPONENT(FreeProbe, Script)
public:
    ~FreeProbe() override { Record(Label() + " freed"); }
    void OnAwake() override { Record(Label() + " awake"); }
    void OnDestroy() override { Record(Label() + " destroyed"); }

private:
    // Falls back to "?" when the probe has no scene object, so a late free still leaves a record
    // instead of dereferencing null.
    std::string Label() const { return GetSceneObject() ? GetSceneObject()->Name() : std::string("?"); }
};

/// Records one frame's callbacks and, in its update, asks for the work whose results the later steps show.
class FrameProbe : public Script
{
    ENGINE_COMPONENT(FrameProbe, Script)
public:
    // The test fills in temp, row and second after AddComponent has returned, so OnAwake must not
    // read them; OnUpdate and the later steps may.
    SceneObject* temp = nullptr;
    SceneObject* row = nullptr;
    UIRect* second = nullptr;
    // Made by OnUpdate and read by OnLateUpdate and by Steps after its second wait, so both depend
    // on the update having run first.
    UIRect* third = nullptr;
    // Where the late update and the end-of-frame routine see the new box, and where the layout puts it.
    static inline float lateX = 0, endX = 0, placedX = 0;

    void OnAwake() override
    {
        // The message name has to equal the "function" of the clip event in Stamper; that match is
        // how the animator's event reaches the record.
        OnMessage("Stamp", [](const MessageArgument&) { Record("animation event"); });
        StartRoutine(Steps());
    }
    void OnStart() override { Record("start"); }
    void OnTriggerBegin(Collider& other) override { Record("trigger begin " + other.GetSceneObject()->Name()); }
    void OnUpdate() override
    {
        Record("update");
        Engine::Post([] { Record("posted"); });
        // Only requests the change. The probe's scene lasts until the posted actions have run, so
        // the lines below can still use temp and row.
        SceneManager::Load("Next");
        // OnDestroy runs inside this call, but the object itself is freed at the end of the frame,
        // even after the objects of the old scene.
        Destroy(temp);
        // Joins the row behind First and Second, with a position that is not valid until this
        // frame's layout step has placed it.
        SceneObject* o = SceneObject::Create("Third", row);
        third = o->AddComponent<UIRect>();
        third->SetSizeOffset({100, 50});
    }
    void OnLateUpdate() override
    {
        Record("late update");
        lateX = third->ScreenRect().x;
    }

private:
    Routine Steps()
    {
        // This wait and the clip event at 0.01 s must both come due within the single frame the
        // test runs.
        co_await Wait(0.01f);
        Record("routine");
        co_await EndOfFrame();
        Record("end of frame");
        endX = third->ScreenRect().x;
        // Third's expected left edge is Second's left edge plus the box width of 100 and the
        // layout's spacing of 10: with Second at 110, Third belongs at 220.
        placedX = second->ScreenRect().x + 100 + 10;
    }
};

const char* const Stamper = R"({
  "clips": [{"name": "Idle", "length": 1, "loop": true, "events": [{"time": 0.01, "function": "Stamp"}]}],
  "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}]
})";

UIRect* RowBox(SceneObject* parent, const std::string& name)
{
    auto* rect = SceneObject::Create(name, parent)->AddComponent<UIRect>();
    rect->SetSizeOffset({100, 50});
    return rect;
}
} // namespace

TEST(EngineFrame, one_frames_events_come_in_the_order_of_its_steps)
{
    // The text of the scene "Next" names FreeProbe by its type string, so the type has to be
    // registered before that scene is loaded.
    TypeRegistry::Register<FreeProbe>();
    TypeRegistry::Register<FrameProbe>();
    EngineHarness harness;
    Assets::RegisterText("Probe/Stamper.json", Stamper);
    SceneManager::RegisterSceneText("Next",
                                    R"({"objects": [{"name": "Newcomer", "components": [{"type": "FreeProbe"}]}]})");
    Screen::SetSize(1920, 1080);
    SceneObject* canvas = harness.Create("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* row = harness.Create("Row", canvas);
    row->AddComponent<UIRect>()->SetSizeOffset({600, 100});
    auto* layout = row->AddComponent<HorizontalLayout>();
    layout->SetSpacing(10);
    // Leaves the boxes at their own 100 by 50. A layout that resized them would break the sum
    // behind placedX.
    layout->SetSizesChildWidth(false);
    layout->SetSizesChildHeight(false);
    RowBox(row, "First");
    UIRect* second = RowBox(row, "Second");
    SceneObject* ball = harness.Create("Ball");
    // Neither the ball nor the probe's box is given a position, so they overlap from the first
    // physics step, and without gravity the ball does not fall away.
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<RigidBody>()->SetUseGravity(false);
    SceneObject* temp = harness.Create("Temp");
    temp->AddComponent<FreeProbe>();

    std::vector<std::string> events;
    g_events = &events;
    SceneObject* probeObject = harness.Create("Probe");
    probeObject->AddComponent<BoxCollider>()->RaiseTrigger(true);
    probeObject->AddComponent<Animator>()->SetController(Assets::Load<AnimatorGraph>("Probe/Stamper"));
    auto* probe = probeObject->AddComponent<FrameProbe>();
    probe->temp = temp;
    probe->row = row;
    probe->second = second;
    // Makes the end of the old scene visible: its destroy comes before the new scene wakes, its
    // free after.
    probeObject->AddComponent<FreeProbe>();
    events.clear(); // the awakenings above
    harness.Frame();
    g_events = nullptr;

    EXPECT_EQ(events, (std::vector<std::string>{
                          "start",              // 3
                          "trigger begin Ball", // 4, after the step
                          "update",             // 5
                          "Temp destroyed",     //   at once
                          "routine",            // 6
                          "animation event",    // 7
                          "late update",        // 8
                          "end of frame",       // 10, after the layout
                          "posted",             // 11
                          "Probe destroyed",    // 12: the scene change ends the scene,
                          "Newcomer awake",     //   the next one wakes,
                          "Probe freed",        //   the old one is freed,
                          "Temp freed",         //   then whatever else was destroyed
                      }));
    EXPECT_NE(FrameProbe::lateX, FrameProbe::placedX) << "the layout of this frame has not run yet";
    EXPECT_FLOAT_EQ(FrameProbe::endX, FrameProbe::placedX) << "the end-of-frame routine sees it";
}

namespace
{
std::vector<std::string>* g_systemEvents = nullptr; // the systems below stay registered for the whole run
} // namespace

TEST(EngineSystems, a_system_added_by_a_running_step_of_its_phase_runs_from_the_next_frame)
{
    EngineHarness harness;
    std::vector<std::string> events;
    g_systemEvents = &events;
    // Ik runs ahead of CameraRig, as the second frame's list shows, so the new step is inserted in
    // front of the one that is running.
    Engine::AddSystem(FrameSystem::CameraRig, "test: adds a system",
                      []
                      {
                          // Guards the AddSystem below as well as the record: once the pointer is
                          // null, frames of other tests stop adding further systems.
                          if (!g_systemEvents)
                              return;
                          g_systemEvents->push_back("adder");
                          Engine::AddSystem(FrameSystem::Ik, "test: added",
                                            []
                                            {
                                                if (g_systemEvents)
                                                    g_systemEvents->push_back("added");
                                            });
                      });
    harness.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"adder"})) << "the running step runs once, the new one not yet";
    events.clear();
    harness.Frame();
    // The adder has just added a second step, but that one waits for a third frame, hence a single
    // "added" here.
    EXPECT_EQ(events, (std::vector<std::string>{"added", "adder"}));
    g_systemEvents = nullptr;
}

namespace
{
bool g_postOnReset = false;
} // namespace

TEST(EnginePost, an_action_posted_while_the_engine_shuts_down_or_before_it_boots_is_not_run_by_the_next_boot)
{
    // As an SDK worker's listener does while the shutdown stops the worker.
    static const bool registered = []
    {
        // Registered through a static, so repeating the test in one process does not add the
        // handler twice.
        Engine::AddResetHandler(
            []
            {
                // Disarms itself: one arming gives one post, the shutdown of the second harness
                // adds none, and the cleared flag tells the test that the handler ran.
                if (!std::exchange(g_postOnReset, false))
                    return;
                Engine::Post([] { Record("posted during the shutdown"); });
            });
        return true;
    }();
    ASSERT_TRUE(registered);
    std::vector<std::string> events;
    g_events = &events;
    {
        EngineHarness first;
        first.Frame();
        // Armed after the frame, so the handler goes off when the harness is destroyed at the
        // closing brace and not during its boot.
        g_postOnReset = true;
    }
    EXPECT_FALSE(g_postOnReset) << "the shutdown ran the handler";
    Engine::Post([] { Record("posted between the sessions"); });
    // Both earlier actions must be gone after this boot, or they would show up in the list next to
    // the one posted below.
    EngineHarness second;
    Engine::Post([] { Record("posted in the session"); });
    second.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"posted in the session"}));
    g_events = nullptr;
}
