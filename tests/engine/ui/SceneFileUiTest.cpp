// UI written in scene files, clicked by an input script by path, and dumped as text.
#include "UiTestSupport.h"

#include "engine/core/Find.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/DumpUi.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGroup.h"

using namespace engine;
using uitest::ExpectRect;

namespace
{
// Loads a small menu from scene text and checks it from several sides: the placement of its
// rectangles, clicks sent by an input script, and the text dump. The fixture registers and loads
// the text anew for each test, and the tests then reach the objects by their paths, so the names
// and the nesting here are part of what they rely on. Quit is inactive on purpose, to show how
// lookup, clicking and the dump treat a hidden object. The last test reads faulty scene texts of
// its own and looks at the errors.
const char* menuScene = R"({
  "format": 1,
  "objects": [
    {
      "name": "Canvas",
      "components": [ { "type": "Canvas", "referenceResolution": [1920, 1080], "widthHeightBalance": 0.5 } ],
      "children": [
        {
          "name": "Menu",
          "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
          "components": [ { "type": "UIGroup", "alpha": 0.5 } ],
          "children": [
            {
              "name": "Start",
              "rect": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchorOffset": [0, 120], "sizeOffset": [300, 90] },
              "components": [ { "type": "Image", "color": [1, 1, 1, 1] }, { "type": "Button" } ],
              "children": [ { "name": "Text", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
                              "components": [ { "type": "Text", "text": "Start", "fontSize": 36, "hitTestable": false } ] } ]
            },
            {
              "name": "Quit",
              "active": false,
              "rect": { "sizeOffset": [100, 50] },
              "components": [ { "type": "Image" }, { "type": "Button", "interactable": false } ]
            }
          ]
        }
      ]
    }
  ]
})";

class SceneFileUi : public uitest::UiTest
{
protected:
    SceneFileUi()
    {
        SceneManager::RegisterSceneText("UiMenu", menuScene);
        SceneManager::LoadNow("UiMenu");
        // The lookup has to follow the load, as the path exists from then on. A failed lookup
        // leaves null, which the first test checks before using it.
        start = FindByPath("Canvas/Menu/Start");
    }
    SceneObject* start = nullptr;
};
} // namespace

TEST_F(SceneFileUi, rects_in_the_file_place_the_objects)
{
    ASSERT_NE(start, nullptr);
    // Menu fills the screen, so the button's anchor is the middle of the bottom edge at (960, 0).
    // Its centre sits 120 above that: x = 960 - 150 = 810 and y = 120 - 45 = 75.
    ExpectRect(RectOf(start)->ScreenRect(), {810, 75, 300, 90});
    // Left-out members: centred anchors and pivot, and no size beyond the anchors' span.
    ExpectRect(RectOf(FindByPath("Canvas/Menu/Start/Text"))->ScreenRect(), {810, 75, 300, 90});
    // The second argument lets the search find inactive objects. Quit still has a rectangle that
    // can be read while it is hidden.
    SceneObject* quit = FindByPath("Canvas/Menu/Quit", true);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(RectOf(quit)->AnchorMin(), (Vector2{0.5f, 0.5f}));
    ExpectRect(RectOf(quit)->ScreenRect(), {910, 515, 100, 50});
}

TEST_F(SceneFileUi, an_input_script_clicks_a_button_by_its_path_through_the_routing)
{
    int clicks = 0;
    start->GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    InputScript::Play(InputScript::Parse(R"({"events": [{"time": 0, "click": "Canvas/Menu/Start"},
                                                        {"time": 0.1, "click": "Canvas/Menu/Quit"}]})",
                                         "menu clicks"));
    // A click takes more than one frame, because the press and the release have to be routed one
    // after the other.
    harness.Frames(3);
    EXPECT_EQ(clicks, 1);
    // Carries the script past its second event at 0.1 seconds.
    harness.Simulate(0.2f);
    // The hidden button is not on screen: the script reports it and goes on.
    EXPECT_EQ(testsupport::EngineHarness::LogCount(LogKind::Error), 1);
}

TEST_F(SceneFileUi, a_covered_button_is_not_clicked_through_the_cover)
{
    int clicks = 0;
    start->GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    // The cover fills the canvas and is added after the menu, so it lies on top. The script finds
    // the button by its path, but the click is routed like a real pointer and lands on the cover.
    SceneObject* cover = Box("Cover", FindByPath("Canvas"), {0, 0}, {1920, 1080});
    InputScript::Play(InputScript::Parse(R"({"events": [{"time": 0, "click": "Canvas/Menu/Start"}]})", "cover"));
    harness.Frames(3);
    EXPECT_EQ(clicks, 0);
    cover->SetActive(false);
}

TEST_F(SceneFileUi, the_dump_lists_the_visible_tree_with_rectangles_texts_and_controls)
{
    // Each level is indented by two more spaces. The alpha is the effective one: Start and its
    // text show 0.5 although it is set on the group of Menu, and Canvas above the group shows
    // none.
    std::string dump = DumpUi();
    EXPECT_NE(dump.find("Canvas [0, 0, 1920, 1080]\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  Canvas/Menu [0, 0, 1920, 1080] alpha=0.5\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    Canvas/Menu/Start [810, 75, 300, 90] interactable=true alpha=0.5\n"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("      Canvas/Menu/Start/Text [810, 75, 300, 90] text=\"Start\" alpha=0.5\n"),
              std::string::npos)
        << dump;
    EXPECT_EQ(dump.find("Quit"), std::string::npos) << dump;
    // Switching off the group is enough to make the button below it report false, with the
    // button's own setting left alone.
    FindByPath("Canvas/Menu")->GetComponent<UIGroup>()->SetInteractable(false);
    EXPECT_NE(DumpUi().find("Canvas/Menu/Start [810, 75, 300, 90] interactable=false"), std::string::npos);
}

// A member the format does not know, such as a field name of an earlier format, is refused by name rather than
// read as a default.
TEST_F(SceneFileUi, unknown_rect_members_fields_and_component_types_are_refused_naming_the_file_object_and_field)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> expected;
    };
    // An unknown name is tried in three places: a member of the rect, a field of a known
    // component, and the type of a component. The expected texts are pieces of one message, which
    // has to lead the reader to the file, the object and the name.
    const Case cases[] = {
        {R"({"objects": [{"name": "Panel", "rect": {"anchorShift": [0, 1]}}]})",
         {"old.json", "object \"Panel\"", "\"anchorShift\""}},
        {R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "balance": 0.5}]}]})",
         {"old.json", "object \"Canvas\", component Canvas, field \"balance\"", "unknown field"}},
        {R"({"objects": [{"name": "Fade", "components": [{"type": "FadeGroup", "alpha": 0}]}]})",
         {"old.json", "object \"Fade\"", "unknown component type \"FadeGroup\""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The text is read again for each piece, so a failure shows which part of the message is
        // absent.
        for (const std::string& text : c.expected)
            EXPECT_ERROR_TEXT(SceneFile::Read("old.json", c.text), text);
    }
}
