#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
std::vector<std::string> g_events;

// Puts a reference inside a plain struct, so a copy has to look into nested fields to redirect it.
struct InNested
{
    Ref<SceneObject> who;
    static void DeclareFields(FieldList<InNested>& f) { f.Add<&InNested::who>("who"); }
};

// Holds a reference in each shape the copy must redirect: to an object, to a script, to a
// Transform, in a list and in a struct. external is for a target outside the tree, which must stay
// as it is.
class InLink : public Script
{
    ENGINE_COMPONENT(InLink, Script)
public:
    Ref<SceneObject> target;
    Ref<InLink> peer;
    Ref<Transform> muzzle;
    Ref<SceneObject> external;
    std::vector<Ref<SceneObject>> members;
    InNested nested;
    int rounds = 0;
    // Declared RuntimeOnly below, so a copy starts at the default 0 whatever the original holds.
    int scratch = 0;
    static void DeclareFields(FieldList<InLink>& f)
    {
        f.Add<&InLink::target>("target")
            .Add<&InLink::peer>("peer")
            .Add<&InLink::muzzle>("muzzle")
            .Add<&InLink::external>("external")
            .Add<&InLink::members>("members")
            .Add<&InLink::nested>("nested")
            .Add<&InLink::rounds>("rounds")
            .Add<&InLink::scratch>("scratch", FieldFlags::RuntimeOnly);
    }
    void OnAwake() override { g_events.push_back(GetSceneObject()->Name() + ".Awake"); }
    void OnStart() override { g_events.push_back(GetSceneObject()->Name() + ".Start"); }
};

// Three levels with references up, down, across by id, in lists and structs, and out to another template.
const char* SquadTemplate = R"({"objects": [{"name": "Squad",
    "components": [{"type": "InLink", "id": "root", "rounds": 3,
        "target": {"ref": "Squad/Leader/Gun"}, "muzzle": {"ref": "Squad/Leader/Gun"}, "peer": {"ref": "#gun"},
        "external": {"asset": "Squad/Banner"},
        "members": [{"ref": "Squad/Leader"}, {"ref": "Squad/Leader/Gun"}, {"ref": "Squad"}],
        "nested": {"who": {"ref": "Squad/Leader"}}}],
    "children": [{"name": "Leader", "position": [1, 0, 0],
        "components": [{"type": "InLink", "target": {"ref": "Squad"}, "peer": {"ref": "#root"}}],
        "children": [{"name": "Gun", "rotation": [0, 45, 0],
            "components": [{"type": "InLink", "id": "gun", "target": {"ref": "Squad/Leader"}, "peer": {"ref": "#root"}}]
        }]}]}]})";

class InstantiateTest : public ::testing::Test
{
protected:
    // harness is a member and so is constructed before this body; the registrations come after its
    // setup. Banner is registered too, because the Squad template names it as an asset.
    InstantiateTest()
    {
        g_events.clear();
        TypeRegistry::Register<InLink>();
        Assets::RegisterText("Squad/Squad.json", SquadTemplate);
        Assets::RegisterText("Squad/Banner.json", R"({"objects": [{"name": "Banner"}]})");
    }
    EngineHarness harness;
};
} // namespace

TEST_F(InstantiateTest, three_level_template_copy_points_inside_itself_and_keeps_external_references)
{
    SceneObject* prototype = Assets::LoadTemplate("Squad/Squad");
    ASSERT_NE(prototype, nullptr);
    EXPECT_TRUE(g_events.empty()) << "templates get no callbacks";

    SceneObject* copy = Instantiate(prototype);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Squad.Awake", "Leader.Awake", "Gun.Awake"}))
        << "awake at once, parent first";
    EXPECT_EQ(copy->Name(), "Squad");
    EXPECT_FALSE(copy->IsPrototype());
    EXPECT_EQ(copy->GetScene(), SceneManager::ActiveScene());
    SceneObject* leader = copy->FindChild("Leader");
    SceneObject* gun = copy->FindChild("Leader/Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(leader->GetTransform()->LocalPosition(), (Vector3{1, 0, 0}));
    EXPECT_NEAR(gun->GetTransform()->LocalEulerAngles().y, 45, 1e-3);

    auto* root = copy->GetComponent<InLink>();
    EXPECT_EQ(root->rounds, 3);
    EXPECT_EQ(root->target.Get(), gun);
    // The file gives the path of the Gun object; for a Ref<Transform> field it resolves to that
    // object's Transform.
    EXPECT_EQ(root->muzzle.Get(), gun->GetTransform());
    // Written as "#gun" in the file, an id that names one component directly and not an object
    // path.
    EXPECT_EQ(root->peer.Get(), gun->GetComponent<InLink>());
    EXPECT_EQ(root->nested.who.Get(), leader);
    ASSERT_EQ(root->members.size(), 3u);
    EXPECT_EQ(root->members[0].Get(), leader);
    EXPECT_EQ(root->members[1].Get(), gun);
    EXPECT_EQ(root->members[2].Get(), copy);
    EXPECT_EQ(root->external.Get(), Assets::LoadTemplate("Squad/Banner")) << "outside the tree: unchanged";
    EXPECT_EQ(leader->GetComponent<InLink>()->target.Get(), copy);
    EXPECT_EQ(leader->GetComponent<InLink>()->peer.Get(), root);
    EXPECT_EQ(gun->GetComponent<InLink>()->target.Get(), leader);

    auto* original = prototype->GetComponent<InLink>();
    EXPECT_EQ(original->target.Get(), prototype->FindChild("Leader/Gun")) << "the template keeps its own references";
    // The copy has one InLink on each of Squad, Leader and Gun. true includes inactive objects, so
    // a searched template would raise the count to 6.
    EXPECT_EQ(FindAll<InLink>(true).size(), 3u) << "the template is never searched";

    g_events.clear();
    harness.Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"Squad.Start", "Leader.Start", "Gun.Start"}));
}

TEST_F(InstantiateTest, copies_of_a_template_are_independent)
{
    SceneObject* prototype = Assets::LoadTemplate("Squad/Squad");
    SceneObject* a = Instantiate(prototype);
    SceneObject* b = Instantiate(prototype);
    EXPECT_NE(a->GetComponent<InLink>()->target.Get(), b->GetComponent<InLink>()->target.Get());
    // Six scripts are live before this and three after. b's reference must still lead into b's own
    // tree.
    Destroy(a);
    EXPECT_EQ(b->GetComponent<InLink>()->target.Get(), b->FindChild("Leader/Gun"));
    EXPECT_EQ(FindAll<InLink>().size(), 3u);
}

TEST_F(InstantiateTest, copy_of_a_live_object_keeps_flags_and_external_references_and_skips_runtime_state)
{
    SceneObject* outside = harness.Create("Outside");
    SceneObject* holder = harness.Create("Holder");
    holder->SetTag("Crate");
    holder->SetLayer(7);
    auto* link = holder->AddComponent<InLink>();
    link->target = outside;
    link->scratch = 42;
    link->rounds = 9;
    SceneObject* off = harness.Create("Off", holder);
    off->AddComponent<InLink>()->SetEnabled(false);
    off->SetActive(false);
    SceneObject* gone = harness.Create("Gone", holder);
    link->members = {off, gone};
    Destroy(gone);
    g_events.clear();

    SceneObject* copy = Instantiate(holder);
    EXPECT_EQ(copy->Name(), "Holder");
    EXPECT_EQ(copy->Tag(), "Crate");
    EXPECT_EQ(copy->Layer(), 7);
    auto* copied = copy->GetComponent<InLink>();
    EXPECT_EQ(copied->target.Get(), outside);
    EXPECT_EQ(copied->rounds, 9);
    EXPECT_EQ(copied->scratch, 0) << "run-time fields are not copied";
    ASSERT_EQ(copy->ChildCount(), 1u) << "destroyed children are not copied";
    SceneObject* offCopy = copy->Child(0);
    EXPECT_FALSE(offCopy->OwnActive());
    EXPECT_FALSE(offCopy->GetComponent<InLink>()->Enabled());
    ASSERT_EQ(copied->members.size(), 2u);
    EXPECT_EQ(copied->members[0].Get(), offCopy);
    EXPECT_FALSE(copied->members[1]) << "a destroyed target stays absent";
    EXPECT_EQ(g_events, (std::vector<std::string>{"Holder.Awake"}));

    holder->SetActive(false);
    g_events.clear();
    SceneObject* inactiveCopy = Instantiate(holder);
    EXPECT_FALSE(inactiveCopy->OwnActive());
    EXPECT_TRUE(g_events.empty()) << "an inactive copy does not wake";
    inactiveCopy->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Holder.Awake"}));
}

TEST_F(InstantiateTest, pose_is_world_space_under_a_parent)
{
    SceneObject* parent = harness.Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetRotation(Quaternion::FromEuler(0, 90, 0));
    Quaternion turn = Quaternion::FromEuler(0, 30, 0);
    // Position and rotation are given in world space. Taken as local to a parent at (10, 0, 0)
    // turned 90 degrees about y, (10, 0, 5) would end up at (15, 0, -10).
    SceneObject* copy = Instantiate(Assets::LoadTemplate("Squad/Squad"), {10, 0, 5}, turn, parent);
    EXPECT_EQ(copy->Parent(), parent);
    Vector3 p = copy->GetTransform()->Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_TRUE(Quaternion::NearlyEqual(copy->GetTransform()->Rotation(), turn, 1e-2f));

    // This overload takes no pose; offsets inside the copied tree stay as the template has them.
    SceneObject* keepsLocal = Instantiate(Assets::LoadTemplate("Squad/Squad"), parent);
    EXPECT_EQ(keepsLocal->FindChild("Leader")->GetTransform()->LocalPosition(), (Vector3{1, 0, 0}));
}

TEST_F(InstantiateTest, absent_original_or_unusable_parent_gives_null_and_an_error)
{
    // Four refusals follow, with one logged error each: a null original, a destroyed parent, a
    // prototype as parent and a destroyed original. O is destroyed last because the two parent
    // cases need a live original.
    EXPECT_EQ(Instantiate(nullptr), nullptr);
    SceneObject* o = harness.Create("O");
    SceneObject* p = harness.Create("P");
    Destroy(p);
    EXPECT_EQ(Instantiate(o, p), nullptr);
    EXPECT_EQ(Instantiate(o, Assets::LoadTemplate("Squad/Banner")), nullptr);
    Destroy(o);
    EXPECT_EQ(Instantiate(o), nullptr);
    EXPECT_EQ(EngineHarness::LogCount(LogKind::Error), 4);
    // A refused call must not leave a child on the prototype, as later copies of Banner would then
    // carry it along.
    EXPECT_EQ(Assets::LoadTemplate("Squad/Banner")->ChildCount(), 0u);
}
