/*
 * Steps SceneManager through frames and checks when a scene change takes effect, what background
 * operations report on the way, and which objects searches find. Probe components and the
 * fixture's scene callbacks append text to one shared event list, so the order of object and scene
 * events can be compared directly. LoadNow changes the scene within the call, while Load and the
 * background operations take effect at the end of a frame, so those tests run harness frames
 * before looking at the result. Failures are observed as a caught error, as text in the operation
 * or as a logged error, depending on the call.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// Global because probes are created from JSON and have no pointer back to the test. The fixture
// empties it for each test, and tests clear it again to ignore events from their own setup.
std::vector<std::string> g_events;

class SmProbe : public Script
{
    ENGINE_COMPONENT(SmProbe, Script)
public:
    int counter = 0;
    bool loadOnUpdate = false;
    // Not declared as a field, because it is a result: OnAwake sets it and a test reads it.
    bool sawLastRoot = false;
    Ref<SceneObject> buddy;
    static void DeclareFields(FieldList<SmProbe>& f)
    {
        f.Add<&SmProbe::counter>("counter").Add<&SmProbe::loadOnUpdate>("loadOnUpdate").Add<&SmProbe::buddy>("buddy");
    }
    void OnAwake() override
    {
        // The second argument admits inactive objects, so the answer depends on whether "Last" is
        // in the scene yet and not on whether it has been activated.
        sawLastRoot = FindByPath("Last", true) != nullptr;
        Record("Awake");
    }
    void OnEnable() override { Record("Enable"); }
    void OnUpdate() override
    {
        ++counter;
        // Requests the load from inside an update, in the middle of a frame. The flag is cleared
        // afterwards so that a probe which survives doesn't ask again in the next frame.
        if (loadOnUpdate)
            SceneManager::Load("B");
        loadOnUpdate = false;
    }
    void OnLateUpdate() override { Record("Late"); }
    void OnDisable() override { Record("Disable"); }
    void OnDestroy() override { Record("Destroy"); }

private:
    void Record(const char* what) { g_events.push_back(GetSceneObject()->Name() + "." + what); }
};

// Builds a scene with roots R0 to R(count-1), each with a probe. The separator is put before an
// entry except the first, so a count of 2 gives two objects with one comma between them, and 0
// gives an empty, still valid list.
std::string ManyRoots(int count)
{
    std::string objects;
    for (int i = 0; i < count; ++i)
        objects += std::string(i ? ", " : "") + R"({"name": "R)" + std::to_string(i) +
                   R"(", "components": [{"type": "SmProbe"}]})";
    return R"({"format": 1, "objects": [)" + objects + "]}";
}

// Finds the first occurrence, or -1 if the event didn't happen. Later repeats of the same event
// are not seen.
std::ptrdiff_t IndexOf(const std::string& event)
{
    auto it = std::find(g_events.begin(), g_events.end(), event);
    return it == g_events.end() ? -1 : it - g_events.begin();
}

/// Every event happened, in this order.
void ExpectInOrder(const std::vector<std::string>& events)
{
    // Starting at -1 lets the first event sit at index 0. Other events may lie in between, since
    // only growing positions are required. Naming the same event twice would fail, because both
    // lookups return the same index.
    std::ptrdiff_t last = -1;
    for (const std::string& e : events)
    {
        std::ptrdiff_t at = IndexOf(e);
        EXPECT_NE(at, -1) << e << " did not happen";
        EXPECT_GT(at, last) << e << " out of order";
        last = at;
    }
}

class SceneManagerTest : public ::testing::Test
{
protected:
    SceneManagerTest()
    {
        g_events.clear();
        TypeRegistry::Register<SmProbe>();
        SceneManager::RegisterSceneText("A", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "SmProbe"}], "children": [{"name": "Bag"}]},
            {"name": "Plain", "tag": "Checkpoint", "components": [{"type": "SmProbe"}]}]})");
        // Twelve roots are enough for background loading to spread over several polls.
        SceneManager::RegisterSceneText("B", ManyRoots(12));
        m_unloaded = SceneManager::SceneUnloaded().Add([](Scene& s) { g_events.push_back("unloaded " + s.Name()); });
        m_loaded = SceneManager::SceneLoaded().Add([](Scene& s) { g_events.push_back("loaded " + s.Name()); });
    }
    ~SceneManagerTest() override
    {
        // The tokens remove exactly the callbacks added by this fixture, and this runs before the
        // harness member is destroyed.
        SceneManager::SceneUnloaded().Remove(m_unloaded);
        SceneManager::SceneLoaded().Remove(m_loaded);
    }

    EngineHarness harness;
    Event<Scene&>::Token m_unloaded = 0;
    Event<Scene&>::Token m_loaded = 0;
};
} // namespace

TEST_F(SceneManagerTest, background_load_reports_progress_holds_at_point_nine_then_changes_scenes)
{
    SceneManager::LoadNow("A");
    SceneObject* keeper = FindByPath("Keeper");
    KeepAcrossScenes(keeper->FindChild("Bag")); // any object of the tree keeps its root
    EXPECT_EQ(keeper->GetScene(), SceneManager::KeptScene());
    // Held as a Ref and not a raw pointer, so it can still be asked after the scene change has
    // destroyed the object; it then tests as false.
    Ref<SceneObject> plain = FindByPath("Plain");
    harness.Frames(3);
    EXPECT_EQ(keeper->GetComponent<SmProbe>()->counter, 3);

    auto op = SceneManager::LoadInBackground("B");
    // Must be cleared before the first frame, or the scene could change as soon as loading is
    // complete.
    op->allowActivation = false;
    std::vector<float> seen;
    // Calling Progress is itself what moves the load on here, as no frame runs inside this loop.
    // The limit of 100 turns a stuck load into a failed check instead of an endless loop.
    for (int i = 0; i < 100 && (seen.empty() || seen.back() < 0.9f); ++i)
        seen.push_back(op->Progress());
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_GE(seen.size(), 4u) << "parsed, then a few roots per poll";
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_GE(seen[i], 0.0f);
        EXPECT_LE(seen[i], 1.0f);
        if (i > 0)
        {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
        EXPECT_FALSE(op->IsDone());
    }
    harness.Frames(2);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "A") << "held";
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);

    // Drops the events of loading A, where Keeper did wake up, so that the later checks for -1
    // cover just the scene change.
    g_events.clear();
    op->allowActivation = true;
    EXPECT_FALSE(op->IsDone()) << "activation waits for the end of the frame";
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "A");
    harness.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_TRUE(op->error.empty());
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "B");
    EXPECT_EQ(SceneManager::ActiveScene()->RootCount(), 12u);

    // The old scene is taken down completely before the first new object wakes, and the last root,
    // R11, is enabled before the loaded event is raised.
    ExpectInOrder({"Plain.Disable", "Plain.Destroy", "unloaded A", "R0.Awake", "R0.Enable", "R11.Enable", "loaded B"});
    EXPECT_EQ(IndexOf("Keeper.Disable"), -1);
    EXPECT_EQ(IndexOf("Keeper.Awake"), -1);
    EXPECT_FALSE(plain);

    harness.Frame();
    // Three frames before the load, two while it was held, one for the change and one after it: 3
    // + 2 + 1 + 1 = 7.
    EXPECT_EQ(keeper->GetComponent<SmProbe>()->counter, 7) << "kept with its state and still updated";
    std::vector<SmProbe*> all = FindAll<SmProbe>();
    // Twelve probes from B plus the one on Keeper.
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all.back()->GetSceneObject(), keeper) << "the kept set is searched after the active scene";
}

TEST_F(SceneManagerTest, background_load_advances_each_frame_without_polling)
{
    auto op = SceneManager::LoadInBackground("B");
    // Only frames run here and Progress is not called, so the load has to be advanced by the frame
    // itself.
    for (int i = 0; i < 10 && SceneManager::ActiveScene()->Name() != "B"; ++i)
        harness.Frame();
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "B");
    EXPECT_TRUE(op->IsDone());
}

TEST_F(SceneManagerTest, direct_load_takes_effect_at_the_end_of_the_frame)
{
    SceneManager::LoadNow("A");
    FindByPath("Plain")->GetComponent<SmProbe>()->loadOnUpdate = true;
    harness.Frame();
    ExpectInOrder({"Plain.Late", "unloaded A", "loaded B"}); // the old scene finishes its frame
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "B");
    EXPECT_EQ(FindByTag("Checkpoint"), nullptr);
}

TEST_F(SceneManagerTest, every_root_is_in_the_scene_before_the_first_awake)
{
    // First is listed ahead of Last, so its OnAwake can find Last only if both roots were added
    // before waking began.
    SceneManager::RegisterSceneText("Order", R"({"objects": [
        {"name": "First", "components": [{"type": "SmProbe"}]}, {"name": "Last"}]})");
    SceneManager::LoadNow("Order");
    EXPECT_TRUE(FindByPath("First")->GetComponent<SmProbe>()->sawLastRoot);
}

TEST_F(SceneManagerTest, bad_scenes_are_reported_and_leave_the_active_scene_in_place)
{
    // This text stops in the middle and fails while parsing. "Dangling" below is well-formed JSON
    // and fails later, when its reference is resolved, so both stages are covered.
    SceneManager::RegisterSceneText("Broken", R"({"objects": [ {"name": )");
    SceneManager::RegisterSceneText("Dangling", R"({"objects": [{"name": "M",
        "components": [{"type": "SmProbe", "buddy": {"ref": "M/None"}}]}]})");
    SceneManager::LoadNow("A");
    g_events.clear();

    EXPECT_ERROR_TEXT(SceneManager::LoadNow("Nope"), "assets/scenes/Nope.json");
    EXPECT_ERROR_TEXT(SceneManager::LoadNow("Broken"), "assets/scenes/Broken.json: bad JSON");

    auto unknown = SceneManager::LoadInBackground("Nope");
    // An unknown name is finished on return, with the reason in the operation, so a caller waiting
    // on IsDone doesn't hang.
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_NE(unknown->error.find("Nope"), std::string::npos);

    auto dangling = SceneManager::LoadInBackground("Dangling");
    for (int i = 0; i < 100 && !dangling->IsDone(); ++i)
        dangling->Progress();
    EXPECT_TRUE(dangling->IsDone());
    EXPECT_NE(dangling->error.find("assets/scenes/Dangling.json: object \"M\", component SmProbe, field \"buddy\""),
              std::string::npos)
        << dangling->error;

    // Neither call fails on the spot; the errors are logged by the time the frame has ended. The
    // two LoadNow failures above were caught by their checks and don't add to the count of four.
    SceneManager::Load("Nope");
    SceneManager::Load("Broken");
    harness.Frame();
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "A");
    EXPECT_EQ(IndexOf("Plain.Disable"), -1);
    EXPECT_EQ(EngineHarness::LogCount(LogKind::Error), 4) << "both background failures and both direct loads";
}

TEST_F(SceneManagerTest, background_unload_empties_the_active_scene_but_not_the_kept_set)
{
    SceneManager::LoadNow("A");
    // Done before the unload so that Keeper no longer belongs to scene A when it is emptied.
    KeepAcrossScenes(FindByPath("Keeper"));
    auto op = SceneManager::UnloadInBackground("A");
    EXPECT_FALSE(op->IsDone());
    harness.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(IndexOf("unloaded A"), -1);
    // The active scene still exists after the unload and can be queried; it just has no roots.
    EXPECT_EQ(SceneManager::ActiveScene()->RootCount(), 0u);
    EXPECT_NE(FindByPath("Keeper"), nullptr);

    auto wrong = SceneManager::UnloadInBackground("Elsewhere");
    EXPECT_TRUE(wrong->IsDone());
    EXPECT_FALSE(wrong->error.empty());
}

TEST_F(SceneManagerTest, scene_settings_reach_the_scene)
{
    SceneManager::RegisterSceneText("Set", R"({"settings": {"queryMask": [1, 2]}, "objects": []})");
    SceneManager::LoadNow("Set");
    EXPECT_EQ(SceneManager::ActiveScene()->SettingsJson(), R"({"queryMask":[1,2]})");
    // A has no settings, so "{}" shows that those of the previous scene are not carried over.
    SceneManager::LoadNow("A");
    EXPECT_EQ(SceneManager::ActiveScene()->SettingsJson(), "{}");
}

TEST_F(SceneManagerTest, searches_visit_active_scene_in_preorder_then_kept_set_never_templates)
{
    SceneManager::RegisterSceneText("Tree", R"({"objects": [
        {"name": "K", "tag": "T", "components": [{"type": "SmProbe"}]},
        {"name": "A", "tag": "T", "components": [{"type": "SmProbe"}], "children": [
            {"name": "A1", "active": false, "tag": "T", "components": [{"type": "SmProbe"}]},
            {"name": "A2", "tag": "T", "components": [{"type": "SmProbe"}]}]},
        {"name": "B", "tag": "T", "components": [{"type": "SmProbe"}]}]})");
    Assets::RegisterText("Probe/Probe.json", R"({"objects": [{"name": "P", "tag": "T",
        "components": [{"type": "SmProbe"}]}]})");
    // Creates a prototype that has the same component and tag as the scene's objects. P must then
    // be absent from the results below even though it exists in memory.
    ASSERT_NE(Assets::LoadTemplate("Probe/Probe"), nullptr);
    SceneManager::LoadNow("Tree");
    // K is the first root in the file, but once kept it moves to the end of search results, behind
    // the whole active scene.
    KeepAcrossScenes(FindByPath("K"));
    auto names = [](const std::vector<SmProbe*>& found)
    {
        std::vector<std::string> out;
        for (SmProbe* p : found)
            out.push_back(p->GetSceneObject()->Name());
        return out;
    };
    EXPECT_EQ(names(FindAll<SmProbe>()), (std::vector<std::string>{"A", "A2", "B", "K"}));
    EXPECT_EQ(names(FindAll<SmProbe>(true)), (std::vector<std::string>{"A", "A1", "A2", "B", "K"}));
    EXPECT_EQ(FindFirst<SmProbe>()->GetSceneObject()->Name(), "A");
    // Counts K, A, A2 and B; A1 is inactive and P is a template.
    EXPECT_EQ(FindAllByTag("T").size(), 4u);
    EXPECT_EQ(FindByPath("A/A1"), nullptr);
    EXPECT_NE(FindByPath("A/A1", true), nullptr);
    EXPECT_EQ(FindByPath("K")->GetScene(), SceneManager::KeptScene());

    // No frame runs between this call and the searches, yet A and its children A1 and A2 are
    // already gone from them, even with inactive objects included.
    Destroy(FindByPath("A"));
    EXPECT_EQ(names(FindAll<SmProbe>(true)), (std::vector<std::string>{"B", "K"})) << "destroyed at once";
    EXPECT_EQ(FindByTag("T")->Name(), "B");
}
