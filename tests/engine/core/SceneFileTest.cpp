/*
 * Turns JSON scene text into object trees and compares the objects, components, field values,
 * references and error messages that come out. The component types declare their fields under JSON
 * keys, and the fixture registers those types, a sprite loader and a few in-memory asset texts
 * before a test body runs. One test loads a sample file through SceneManager and inspects the
 * active scene; others call SceneFile::Read directly and own the detached roots it returns.
 * References are checked by pointer, so a tree with the right names but links to the wrong copy
 * still fails. Bad input goes through a table that pairs a broken text with fragments its error
 * has to contain.
 */
#include "engine/core/SceneFile.h"
#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// Stand-ins for the classes the sample file names, under names of their own.
enum class SfLightKind
{
    Spot,
    Directional,
    Point,
};

// The unnamed parameter serves just to select this overload by type. The numbers follow the
// enumerators' order, and a file may use either form: "Directional" gives Directional and 2 gives
// Point. Reordering the enum without this table would make names load as the wrong value. The
// static local keeps the returned reference valid after the call.
const EnumInfo& DescribeEnum(SfLightKind)
{
    static const EnumInfo info{{{"Spot", 0}, {"Directional", 1}, {"Point", 2}}};
    return info;
}

// Carries no data of its own, because the tests look just at whether a sprite pointer was set and
// at the path and name the asset reports.
class SfSprite : public Asset
{
    ENGINE_TYPE(SfSprite, Asset)
};

class SfCamera : public Component
{
    ENGINE_COMPONENT(SfCamera, Component)
public:
    float fieldOfView = 45;
    float nearPlane = 0.3f;
    float farPlane = 1000;
    static void DeclareFields(FieldList<SfCamera>& f)
    {
        // The JSON keys are the strings given here, not the member names: a file writes "near" and
        // the value lands in nearPlane. Renaming a member leaves files readable, while changing a
        // string breaks them.
        f.Add<&SfCamera::fieldOfView>("fieldOfView").Add<&SfCamera::nearPlane>("near").Add<&SfCamera::farPlane>("far");
    }
};

class SfBoxCollider : public Component
{
    ENGINE_COMPONENT(SfBoxCollider, Component)
public:
    Vector3 size{1, 1, 1};
    Vector3 center;
    static void DeclareFields(FieldList<SfBoxCollider>& f)
    {
        f.Add<&SfBoxCollider::size>("size").Add<&SfBoxCollider::center>("center");
    }
};

class SfLight : public Component
{
    ENGINE_COMPONENT(SfLight, Component)
public:
    // Starts as Point, so the Directional expected from the sample scene can only come from the
    // file.
    SfLightKind kind = SfLightKind::Point;
    float intensity = 0.5f;
    Color color;
    static void DeclareFields(FieldList<SfLight>& f)
    {
        f.Add<&SfLight::kind>("kind").Add<&SfLight::intensity>("intensity").Add<&SfLight::color>("color");
    }
};

class SfMap : public Script
{
    ENGINE_COMPONENT(SfMap, Script)
public:
    Ref<SceneObject> playerPosContent;
    // A reference to a component instead of an object. A path still names an object, and the
    // component of the declared type is then taken from it; if that object has none, reading fails
    // with "no SfLight component".
    Ref<SfLight> directionalLight;
    // Has the same type as playerPosContent but is expected to hold a template prototype, the very
    // object that Assets::LoadTemplate returns, and not an object of the scene.
    Ref<SceneObject> zombieParfeb;
    std::vector<std::string> components;
    static void DeclareFields(FieldList<SfMap>& f)
    {
        f.Add<&SfMap::playerPosContent>("playerPosContent")
            .Add<&SfMap::directionalLight>("directionalLight")
            .Add<&SfMap::zombieParfeb>("zombieParfeb")
            .Add<&SfMap::components>("components");
    }
};

class SfCanvas : public Component
{
    ENGINE_COMPONENT(SfCanvas, Component)
public:
    Vector2 referenceResolution{800, 600};
    float match = 0;
    static void DeclareFields(FieldList<SfCanvas>& f)
    {
        // The member match is stored under the unrelated key "widthHeightBalance", so searching a
        // scene file for the member name finds nothing.
        f.Add<&SfCanvas::referenceResolution>("referenceResolution").Add<&SfCanvas::match>("widthHeightBalance");
    }
};

class SfUIGroup : public Component
{
    ENGINE_COMPONENT(SfUIGroup, Component)
public:
    float alpha = 1;
    static void DeclareFields(FieldList<SfUIGroup>& f) { f.Add<&SfUIGroup::alpha>("alpha"); }
};

class SfButton : public Component
{
    ENGINE_COMPONENT(SfButton, Component)
};

class SfGameOver : public Script
{
    ENGINE_COMPONENT(SfGameOver, Script)
public:
    // Besides a path, a reference can be written as "#" plus a component's "id". Such an id leads
    // straight to one component, whose type must fit: pointing this field at an SfButton is an
    // error that names both types.
    Ref<SfUIGroup> canvasGroup;
    Ref<SfButton> quitButton;
    static void DeclareFields(FieldList<SfGameOver>& f)
    {
        f.Add<&SfGameOver::canvasGroup>("canvasGroup").Add<&SfGameOver::quitButton>("quitButton");
    }
};

class SfImage : public Component
{
    ENGINE_COMPONENT(SfImage, Component)
public:
    // A borrowed pointer to a shared asset; the component does not delete it. In JSON it is
    // written as {"asset": "UI/button"}, without the file extension.
    const SfSprite* sprite = nullptr;
    Color color;
    static void DeclareFields(FieldList<SfImage>& f)
    {
        f.Add<&SfImage::sprite>("sprite").Add<&SfImage::color>("color");
    }
};

class SfText : public Component
{
    ENGINE_COMPONENT(SfText, Component)
public:
    std::string text = "New Text";
    int fontSize = 14;
    static void DeclareFields(FieldList<SfText>& f) { f.Add<&SfText::text>("text").Add<&SfText::fontSize>("fontSize"); }
};

class SfDoor : public Component
{
    ENGINE_COMPONENT(SfDoor, Component)
public:
    // Inside the house template this refers to the template's own root. When the template is
    // copied into a scene, the reference has to move to the copied root, or doors would point at
    // the prototype.
    Ref<SceneObject> house;
    static void DeclareFields(FieldList<SfDoor>& f) { f.Add<&SfDoor::house>("house"); }
};

// Every field kind, for the value table.
struct SfStats
{
    int level = 0;
    std::vector<float> weights;
    // A reference inside a plain struct, which can itself sit in a list. It makes reference
    // resolving descend through SfAllKinds::stats into single elements instead of stopping at a
    // component's direct fields.
    Ref<SceneObject> owner;
    static void DeclareFields(FieldList<SfStats>& f)
    {
        f.Add<&SfStats::level>("level").Add<&SfStats::weights>("weights").Add<&SfStats::owner>("owner");
    }
};

class SfAllKinds : public Component
{
    ENGINE_COMPONENT(SfAllKinds, Component)
public:
    bool flag = false;
    // Holds -128 to 127. The value test stores the lower limit, -128, and the malformed table uses
    // 200 to provoke "out of range" instead of a silent wrap to -56.
    std::int8_t small = 0;
    std::uint8_t tiny = 0;
    // The JSON in the value test leaves this key out, so 7 has to survive. A default other than
    // zero tells an untouched field from one that was reset.
    int count = 7;
    float speed = 0;
    double precise = 0;
    std::string label = "default";
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion turn;
    Color tint;
    Rect area;
    // Both enum fields start at Spot and are read in different forms, one by name and one by
    // number. Neither test value maps to Spot, so an ignored key would show.
    SfLightKind byName = SfLightKind::Spot;
    SfLightKind byNumber = SfLightKind::Spot;
    Ref<Transform> pivot;
    Ref<SceneObject> self;
    std::vector<int> numbers;
    std::vector<Ref<SceneObject>> targets;
    std::vector<SfStats> stats;
    SfStats main;
    const SfSprite* icon = nullptr;
    // Declared as RuntimeOnly: the test file offers 99 for it, and the value must stay 5 without
    // the key being reported as unknown.
    int cached = 5;
    static void DeclareFields(FieldList<SfAllKinds>& f)
    {
        f.Add<&SfAllKinds::flag>("flag")
            .Add<&SfAllKinds::small>("small")
            .Add<&SfAllKinds::tiny>("tiny")
            .Add<&SfAllKinds::count>("count")
            .Add<&SfAllKinds::speed>("speed")
            .Add<&SfAllKinds::precise>("precise")
            .Add<&SfAllKinds::label>("label")
            .Add<&SfAllKinds::v2>("v2")
            .Add<&SfAllKinds::v3>("v3")
            .Add<&SfAllKinds::v4>("v4")
            .Add<&SfAllKinds::turn>("turn")
            .Add<&SfAllKinds::tint>("tint")
            .Add<&SfAllKinds::area>("area")
            .Add<&SfAllKinds::byName>("byName")
            .Add<&SfAllKinds::byNumber>("byNumber")
            .Add<&SfAllKinds::pivot>("pivot")
            .Add<&SfAllKinds::self>("self")
            .Add<&SfAllKinds::numbers>("numbers")
            .Add<&SfAllKinds::targets>("targets")
            .Add<&SfAllKinds::stats>("stats")
            .Add<&SfAllKinds::main>("main")
            .Add<&SfAllKinds::icon>("icon")
            .Add<&SfAllKinds::cached>("cached", FieldFlags::RuntimeOnly);
    }
};

// Finds the file relative to this source file, so the path recorded at compile time must still
// lead to the source tree when the test runs. A file that can't be opened gives an empty string
// and no error here; the failure then surfaces in the caller.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The harness member is constructed before the constructor body runs and destroyed after the
// destructor body, so registering types and clearing the rect handler both happen while it exists.
class SceneFileTest : public ::testing::Test
{
protected:
    SceneFileTest()
    {
        // A component's "type" string is looked up among registered types. A test type that is
        // declared above but not registered here would fail with "unknown component type", just as
        // "Nope" does in the malformed table.
        TypeRegistry::Register<SfCamera>();
        TypeRegistry::Register<SfBoxCollider>();
        TypeRegistry::Register<SfLight>();
        TypeRegistry::Register<SfMap>();
        TypeRegistry::Register<SfCanvas>();
        TypeRegistry::Register<SfUIGroup>();
        TypeRegistry::Register<SfButton>();
        TypeRegistry::Register<SfGameOver>();
        TypeRegistry::Register<SfImage>();
        TypeRegistry::Register<SfText>();
        TypeRegistry::Register<SfDoor>();
        TypeRegistry::Register<SfAllKinds>();
        // Maps an asset path to a text by adding the extension, so "UI/button" looks for
        // "UI/button.sprite". A null result means there is no such asset, which the reader reports
        // as "missing asset" together with the field that asked for it.
        Assets::RegisterLoader<SfSprite>(
            [](const std::string& path) -> std::unique_ptr<Asset>
            { return Assets::ReadText(path + ".sprite") ? std::make_unique<SfSprite>() : nullptr; });
        Assets::RegisterText("UI/button.sprite", "");
        // Templates are registered with ".json" but named without it, both in scene files and in
        // LoadTemplate calls.
        Assets::RegisterText("Zombie/Zombie.json", R"({"objects": [{"name": "Zombie"}]})");
        // Door refers to "House", the root's name within this text. Tests place the template under
        // other names, such as "Inn", which would break the link if it were looked up again by
        // name in the finished scene.
        Assets::RegisterText("House/House01.json", R"({"objects": [{"name": "House", "tag": "Building",
            "components": [{"type": "SfBoxCollider"}],
            "children": [{"name": "Door", "position": [0, 0, 2],
                          "components": [{"type": "SfDoor", "house": {"ref": "House"}}]}]}]})");
    }
    // The sample test installs a handler that captures a local map by reference. Clearing it here,
    // even after a failed assertion has left the test early, keeps a later read from writing into
    // a map that no longer exists.
    ~SceneFileTest() override { SceneFile::SetRectHandler(nullptr); }

    /// One detached tree from a file with a single root.
    std::unique_ptr<SceneObject> ReadOne(const std::string& objects)
    {
        // The argument is the inside of the "objects" array, so it must be a single JSON object
        // for the size check to hold. That check doesn't stop the function; with no roots, at(0)
        // throws instead of reading past the end. The chosen root is moved out, so the caller owns
        // the whole tree.
        SceneFileContent content = SceneFile::Read("test.json", R"({"format": 1, "objects": [)" + objects + "]}");
        EXPECT_EQ(content.roots.size(), 1u);
        return std::move(content.roots.at(0));
    }

    EngineHarness harness;
};

// One row of the malformed table: a label for failure output, the JSON text, and the fragments to
// look for in the message. Listing fragments instead of full messages lets the wording between
// them change.
struct MalformedCase
{
    const char* what;
    const char* text;
    std::vector<const char*> expected;
};
} // namespace

TEST_F(SceneFileTest, sample_scene_builds_objects_transforms_components_and_references)
{
    std::map<std::string, SceneFileRect> rects;
    // Has to be installed before the load, since rects are handed over while the scene is being
    // built. Entries are keyed by object path, so two objects with the same path would overwrite
    // each other.
    SceneFile::SetRectHandler([&](SceneObject& o, const SceneFileRect& r) { rects[o.Path()] = r; });
    SceneManager::RegisterSceneText("Sample", ReadFixture("SampleScene.json"));
    SceneManager::LoadNow("Sample");
    Scene* scene = SceneManager::ActiveScene();
    // An assertion and not an expectation, because the roots 0 to 5 are dereferenced below.
    ASSERT_EQ(scene->RootCount(), 6u);
    EXPECT_EQ(scene->Name(), "Sample");
    // The settings are kept as compact JSON, so the searched text has no space after the colon.
    EXPECT_NE(scene->SettingsJson().find("\"agentRadius\":0.5"), std::string::npos) << scene->SettingsJson();

    SceneObject* camera = scene->Root(0);
    EXPECT_EQ(camera->Name(), "Camera");
    EXPECT_EQ(FindByTag("MainCamera"), camera);
    EXPECT_EQ(camera->GetTransform()->LocalPosition(), (Vector3{0, 12, -14}));
    EXPECT_NEAR(camera->GetTransform()->LocalEulerAngles().x, 35, 1e-3);
    EXPECT_FLOAT_EQ(camera->GetComponent<SfCamera>()->nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(camera->GetComponent<SfCamera>()->farPlane, 2000);

    SceneObject* ground = scene->Root(1);
    EXPECT_EQ(ground->Tag(), "");
    EXPECT_EQ(ground->Layer(), 19);
    EXPECT_EQ(ground->GetTransform()->LocalScale(), (Vector3{3000, 1, 3000}));
    EXPECT_EQ(ground->GetComponent<SfBoxCollider>()->center, (Vector3{0, -0.5f, 0}));

    SfMap* map = scene->Root(2)->GetComponent<SfMap>();
    SfLight* sun = scene->Root(3)->GetComponent<SfLight>();
    EXPECT_EQ(map->playerPosContent.Get(), scene->Root(2)->FindChild("PlayerPos"));
    // Root 2 refers to root 3, which comes after it in the file. References therefore can't be
    // resolved while objects are being read one by one; they need the complete tree.
    EXPECT_EQ(map->directionalLight.Get(), sun) << "forward reference to a later root";
    ASSERT_TRUE(map->zombieParfeb);
    EXPECT_TRUE(map->zombieParfeb->IsPrototype());
    // Pointer equality also shows that asking for the same template twice gives one shared
    // prototype, not a fresh object per request.
    EXPECT_EQ(map->zombieParfeb.Get(), Assets::LoadTemplate("Zombie/Zombie"));
    EXPECT_EQ(map->components, (std::vector<std::string>{"ExampleComponent"}));
    EXPECT_EQ(scene->Root(2)->FindChild("PlayerPos/P1")->GetTransform()->LocalPosition(), (Vector3{40, 0, 25}));
    EXPECT_EQ(sun->kind, SfLightKind::Directional);
    EXPECT_FLOAT_EQ(sun->color.g, 0.96f);

    SceneObject* house = scene->Root(4);
    // The entry renames the copy while the tag comes from the template, so this root mixes values
    // of both sources. It must also not count as a prototype, unlike the object it was copied
    // from.
    EXPECT_EQ(house->Name(), "House 1");
    EXPECT_EQ(house->Tag(), "Building") << "the template's own values stay";
    EXPECT_FALSE(house->IsPrototype());
    EXPECT_EQ(house->GetTransform()->LocalPosition(), (Vector3{120, 0, -60}));
    EXPECT_NEAR(house->GetTransform()->LocalEulerAngles().y, 90, 1e-3);
    ASSERT_NE(house->FindChild("Door"), nullptr);
    EXPECT_EQ(house->FindChild("Door")->GetComponent<SfDoor>()->house.Get(), house) << "remapped into the copy";

    SceneObject* gameOver = scene->Root(5)->FindChild("GameOver");
    EXPECT_FALSE(gameOver->OwnActive());
    // Quit is inactive through its parent: ActiveInTree takes the ancestors into account, whereas
    // OwnActive above reads the object's own flag.
    EXPECT_FALSE(gameOver->FindChild("Quit")->ActiveInTree());
    auto* ui = gameOver->GetComponent<SfGameOver>();
    EXPECT_EQ(ui->canvasGroup.Get(), gameOver->GetComponent<SfUIGroup>());
    EXPECT_EQ(ui->quitButton.Get(), gameOver->FindChild("Quit")->GetComponent<SfButton>());
    auto* image = gameOver->FindChild("Quit")->GetComponent<SfImage>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->Path(), "UI/button");
    EXPECT_EQ(gameOver->FindChild("Quit/Text")->GetComponent<SfText>()->fontSize, 36);
    EXPECT_EQ(gameOver->FindChild("Quit/Text")->GetComponent<SfText>()->text, "");
    EXPECT_EQ(scene->Root(5)->GetComponent<SfCanvas>()->referenceResolution, (Vector2{1920, 1080}));

    // The size is checked before the lookups below because operator[] on a map inserts an entry
    // for an unknown path, which would change the count.
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects["Canvas/GameOver/Quit"].sizeOffset, (Vector2{300, 90}));
    EXPECT_EQ(rects["Canvas/GameOver/Quit"].anchorMin, (Vector2{0.5f, 0}));
    // Rect members are optional, so a handler can tell a value the file left out from one that was
    // written as zero.
    EXPECT_FALSE(rects["Canvas/GameOver/Quit"].pivot.has_value());
    EXPECT_EQ(rects["Canvas/GameOver/Quit/Text"].anchorMax, (Vector2{1, 1}));
    EXPECT_FALSE(rects["Canvas/GameOver/Quit/Text"].sizeOffset.has_value()) << "left for the UI module's default";
}

TEST_F(SceneFileTest, every_field_kind_reads_its_json_form_and_omitted_fields_keep_defaults)
{
    // Registered before the read, since asset fields are looked up during SceneFile::Read and a
    // later registration would come too late.
    Assets::RegisterText("Icons/star.sprite", "");
    // Reference paths start with the root's own name, as in "R/B". Two children are called A on
    // purpose, to fix which one an ambiguous path picks. The entries of "stats" each leave out
    // different members, so partly filled structs are covered too.
    auto root = ReadOne(R"({"name": "R", "children": [{"name": "A"}, {"name": "A"}, {"name": "B"}],
        "components": [{"type": "SfAllKinds", "flag": true, "small": -128, "tiny": 255, "speed": 1.5,
            "precise": 0.1, "label": "x", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 90, 0],
            "tint": [0.5, 0.25, 1, 0.5], "area": [1, 2, 30, 40], "byName": "Directional", "byNumber": 2,
            "pivot": {"ref": "R/B"}, "self": {"ref": "R"}, "numbers": [3, 1, 2],
            "targets": [{"ref": "R/A"}, null, {"ref": "R/B"}],
            "stats": [{"level": 2, "weights": [0.5]}, {"owner": {"ref": "R/B"}}],
            "main": {"level": 9}, "icon": {"asset": "Icons/star"}, "cached": 99}]})");
    auto* k = root->GetComponent<SfAllKinds>();
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->small, -128);
    EXPECT_EQ(k->tiny, 255);
    EXPECT_EQ(k->count, 7) << "left out: default";
    EXPECT_FLOAT_EQ(k->speed, 1.5f);
    // Compared as a double: 0.1 passed through a float would become about 0.1000000015 and fail
    // here.
    EXPECT_DOUBLE_EQ(k->precise, 0.1);
    EXPECT_EQ(k->label, "x");
    EXPECT_EQ(k->v2, (Vector2{1, 2}));
    EXPECT_EQ(k->v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(k->v4.w, 4);
    // The three numbers of "turn" are Euler angles in degrees, not quaternion components, and the
    // comparison allows for rounding in the conversion.
    EXPECT_TRUE(Quaternion::NearlyEqual(k->turn, Quaternion::FromEuler(0, 90, 0), 1e-3f));
    EXPECT_FLOAT_EQ(k->tint.a, 0.5f);
    EXPECT_EQ(k->area, (Rect{1, 2, 30, 40}));
    EXPECT_EQ(k->byName, SfLightKind::Directional);
    EXPECT_EQ(k->byNumber, SfLightKind::Point);
    EXPECT_EQ(k->pivot.Get(), root->Child(2)->GetTransform());
    EXPECT_EQ(k->self.Get(), root.get());
    EXPECT_EQ(k->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(k->targets.size(), 3u);
    EXPECT_EQ(k->targets[0].Get(), root->Child(0)) << "first of two siblings named A";
    // A null in the list keeps its place as an empty reference. Dropping it would shorten the list
    // to two and shift R/B to index 1.
    EXPECT_FALSE(k->targets[1]);
    ASSERT_EQ(k->stats.size(), 2u);
    EXPECT_EQ(k->stats[0].weights, (std::vector<float>{0.5f}));
    EXPECT_EQ(k->stats[1].owner.Get(), root->Child(2));
    EXPECT_EQ(k->main.level, 9);
    ASSERT_NE(k->icon, nullptr);
    EXPECT_EQ(k->icon->Name(), "star");
    EXPECT_EQ(k->cached, 5) << "run-time fields are not read";
}

TEST_F(SceneFileTest, components_keep_order_and_the_transform_stays_first)
{
    auto root = ReadOne(R"({"name": "R", "components": [{"type": "SfButton"}, {"type": "SfText", "enabled": false},
        {"type": "SfButton"}]})");
    // Three components are listed and the transform makes four. It takes index 0, so the listed
    // SfText, second in the file, is found at index 2. The repeated SfButton is kept as a separate
    // component.
    ASSERT_EQ(root->ComponentCount(), 4u);
    EXPECT_EQ(root->ComponentAt(0), root->GetTransform());
    EXPECT_EQ(root->ComponentAt(2)->Type().name, "SfText");
    EXPECT_FALSE(root->ComponentAt(2)->Enabled());
    EXPECT_FALSE(root->ActiveInTree()) << "detached: nothing is live yet";
}

TEST_F(SceneFileTest, template_entry_overrides_only_its_root)
{
    // The reference path uses "Inn", the name given by the entry, and not the template's "House".
    // It resolves only if the template has been copied and renamed before references are looked
    // up.
    auto root = ReadOne(R"({"name": "Town", "children": [
        {"template": "House/House01", "name": "Inn", "active": false, "scale": [2, 2, 2]}],
        "components": [{"type": "SfAllKinds", "self": {"ref": "Town/Inn/Door"}}]})");
    SceneObject* inn = root->Child(0);
    EXPECT_EQ(inn->Name(), "Inn");
    EXPECT_FALSE(inn->OwnActive());
    EXPECT_EQ(inn->GetTransform()->LocalScale(), (Vector3{2, 2, 2}));
    // The scale and the inactive flag belong to the copied root; the door's own local position
    // remains as the template gave it.
    EXPECT_EQ(inn->FindChild("Door")->GetTransform()->LocalPosition(), (Vector3{0, 0, 2}));
    EXPECT_EQ(root->GetComponent<SfAllKinds>()->self.Get(), inn->FindChild("Door")) << "a path into the copy";
    // Fetched after the read, so overrides written into the shared prototype instead of the copy
    // would show up here as the name "Inn" or a cleared active flag.
    SceneObject* prototype = Assets::LoadTemplate("House/House01");
    EXPECT_EQ(prototype->Name(), "House");
    EXPECT_TRUE(prototype->OwnActive()) << "the template itself is untouched";
}

TEST_F(SceneFileTest, malformed_files_give_errors_naming_file_and_place)
{
    // Each text is fine when taken alone. The cycle appears only when templates are followed:
    // Loop/A needs Loop/B, which needs Loop/A again. Without detection, the read would recurse
    // until the stack ran out.
    Assets::RegisterText("Loop/A.json", R"({"objects": [{"name": "A", "children": [{"template": "Loop/B"}]}]})");
    Assets::RegisterText("Loop/B.json", R"({"objects": [{"name": "B", "children": [{"template": "Loop/A"}]}]})");
    // The fragments also fix how a place is written. Objects are given by path, as in "Map/P", and
    // a child entry without a name by its index, as in "A/#0". List elements count from zero, so
    // the bad "two" in [1, "two"] is "numbers[1]", and struct members follow a dot, as in
    // "main.rank". A row's other content should stay valid, so that the intended error is the one
    // reported.
    const std::vector<MalformedCase> cases = {
        {"bad JSON", R"({"objects": [ {"name": "A",, } ]})", {"broken.json", "bad JSON", "line 1"}},
        {"not an object", R"([1, 2])", {"broken.json", "JSON object"}},
        {"no objects", R"({"format": 1})", {"broken.json", "\"objects\""}},
        {"unsupported format", R"({"format": 2, "objects": []})", {"broken.json", "format 2"}},
        {"unknown component",
         R"({"objects": [{"name": "Map", "children": [{"name": "P", "components": [{"type": "Nope"}]}]}]})",
         {"broken.json", "object \"Map/P\"", "unknown component type \"Nope\""}},
        {"component without type",
         R"({"objects": [{"name": "A", "components": [{"alpha": 1}]}]})",
         {"object \"A\"", "\"type\""}},
        {"listed transform",
         R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
         {"component Transform", "position"}},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "SfLight", "power": 2}]}]})",
         {"object \"A\", component SfLight, field \"power\"", "unknown field"}},
        {"wrong field type",
         R"({"objects": [{"name": "Sun", "components": [{"type": "SfLight", "intensity": "bright"}]}]})",
         {"broken.json", "object \"Sun\", component SfLight, field \"intensity\"", "expected a number"}},
        {"wrong vector size",
         R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         {"object \"A\"", "field \"position\"", "3 numbers"}},
        {"unknown enum name",
         R"({"objects": [{"name": "A", "components": [{"type": "SfLight", "kind": "Area"}]}]})",
         {"field \"kind\"", "\"Area\"", "Directional"}},
        {"integer out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "SfAllKinds", "small": 200}]}]})",
         {"field \"small\"", "out of range"}},
        {"wrong element type",
         R"({"objects": [{"name": "A", "components": [{"type": "SfAllKinds", "numbers": [1, "two"]}]}]})",
         {"field \"numbers[1]\"", "integer"}},
        {"unknown struct field",
         R"({"objects": [{"name": "A", "components": [{"type": "SfAllKinds", "main": {"rank": 1}}]}]})",
         {"field \"main.rank\"", "unknown field"}},
        {"dangling reference",
         R"({"objects": [{"name": "Map", "components": [{"type": "SfMap", "playerPosContent": {"ref": "Map/Nowhere"}}]}]})",
         {"broken.json", "object \"Map\", component SfMap, field \"playerPosContent\"", "\"Map/Nowhere\""}},
        {"dangling id",
         R"({"objects": [{"name": "A", "components": [{"type": "SfGameOver", "canvasGroup": {"ref": "#x"}}]}]})",
         {"field \"canvasGroup\"", "\"#x\""}},
        {"reference without the component",
         R"({"objects": [{"name": "A", "components": [{"type": "SfMap", "directionalLight": {"ref": "A"}}]}]})",
         {"field \"directionalLight\"", "no SfLight component"}},
        {"reference of the wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "SfButton", "id": "b"}, {"type": "SfGameOver", "canvasGroup": {"ref": "#b"}}]}]})",
         {"field \"canvasGroup\"", "SfButton", "SfUIGroup"}},
        {"duplicate id",
         R"({"objects": [{"name": "A", "components": [{"type": "SfButton", "id": "b"}, {"type": "SfButton", "id": "b"}]}]})",
         {"object \"A\"", "\"b\" is used twice"}},
        {"missing asset",
         R"({"objects": [{"name": "Q", "components": [{"type": "SfImage", "sprite": {"asset": "UI/none"}}]}]})",
         {"broken.json", "object \"Q\", component SfImage, field \"sprite\"", "missing asset \"UI/none\""}},
        {"missing template as a field",
         R"({"objects": [{"name": "Map", "components": [{"type": "SfMap", "zombieParfeb": {"asset": "Zombie/Boss"}}]}]})",
         {"field \"zombieParfeb\"", "missing asset \"Zombie/Boss\""}},
        {"missing template entry",
         R"({"objects": [{"name": "A", "children": [{"template": "House/None"}]}]})",
         {"broken.json", "object \"A/#0\"", "missing template \"House/None\""}},
        {"template overriding a tag",
         R"({"objects": [{"template": "House/House01", "name": "H", "tag": "X"}]})",
         {"object \"H\"", "\"tag\""}},
        {"template containing itself", R"({"objects": [{"template": "Loop/A"}]})", {"Loop/A", "contains itself"}},
        {"layer outside 0..31",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": 40}]}]})",
         {"broken.json", "object \"A/B\"", "0..31"}},
        {"unknown object member", R"({"objects": [{"name": "A", "colour": 1}]})", {"object \"A\"", "\"colour\""}},
    };
    for (const MalformedCase& c : cases)
    {
        // Adds the row's label to failures inside the loop body; without it they would all point
        // at the same source line.
        SCOPED_TRACE(c.what);
        // The read is part of the checked expression, so a row with three fragments is parsed
        // three times. A failed read must therefore leave nothing behind that changes the next
        // message, such as a template still marked as being loaded.
        for (const char* text : c.expected)
            EXPECT_ERROR_TEXT(SceneFile::Read("broken.json", c.text), text);
    }
}
