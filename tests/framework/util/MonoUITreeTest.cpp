/*
 * Drives a tree list through its public calls and checks the rows that come out. The fixture
 * builds a canvas, an inactive row template and a list carrying the component; a test then hands
 * over nodes and runs a frame, which builds the rows. From there the tests read positions, sprites
 * and labels through the pointers stored in the nodes, or send touches through the input system.
 * Changes made after that first build take effect through explicit calls: UpdateView lays out
 * existing rows again, while Init replaces them.
 */
#include "framework/util/MonoUITree.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/RegisterFrameworkTypes.h"
#include "support/EngineHarness.h"
#include "tests/framework/ClosureWatch.h"

#include <gtest/gtest.h>

using engine::Vector2;
using Node = MonoUITree::UITreeNode;
using Strings = std::vector<std::string>;

namespace
{
// The row template: 30 high, its icon at (10, -15) and its label at (40, -15) from the row's top left.
constexpr float RowHeight = 30;
// Offsets are measured from the top left with y pointing up, so -15 is the middle of a row 30
// high.
const Vector2 IconAt{10, -15};
const Vector2 LabelAt{40, -15};

Node Leaf(const std::string& label)
{
    Node node;
    node.str = label;
    return node;
}

// Children are taken by value and moved in. No parent is set here; the tests expect the links to
// be right once the tree has been built.
Node Branch(const std::string& label, bool open, std::vector<Node> children)
{
    Node node = Leaf(label);
    node.isShow = open;
    node.childNodes = std::move(children);
    return node;
}

class MonoUITreeTest : public ::testing::Test
{
protected:
    MonoUITreeTest()
    {
        RegisterFrameworkTypes();
        engine::Screen::SetSize(1920, 1080);
        canvas = harness.Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        rowTemplate = MakeTemplate(RowHeight);
        // The starting height of 10 is no multiple of a row height used here, so a later height of
        // 90 or 48 can only come from the layout. The width of 400 must survive it.
        engine::SceneObject* list = Rect("List", canvas, {100, -100}, {400, 10});
        tree = list->AddComponent<MonoUITree>();
        tree->nodeTemplate = rowTemplate;
        tree->defSprite = &closedIcon;
        tree->showSprite = &openIcon;
    }

    // Anchors and pivot all sit at the top left, so `at` is the offset from the parent's top left
    // corner and going down means a negative y.
    engine::SceneObject* Rect(const std::string& name, engine::SceneObject* parent, Vector2 at, Vector2 size)
    {
        engine::SceneObject* o = harness.Create(name, parent);
        auto* rect = o->AddComponent<engine::UIRect>();
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchorOffset(at);
        rect->SetSizeOffset(size);
        return o;
    }

    engine::SceneObject* MakeTemplate(float height)
    {
        engine::SceneObject* row = Rect("Row", canvas, {0, 0}, {400, height});
        row->AddComponent<engine::Image>();
        engine::SceneObject* icon = Rect("Icon", row, IconAt, {20, 20});
        // The offset places the pivot, so with a centred pivot IconAt is the icon's middle rather
        // than its corner.
        icon->GetComponent<engine::UIRect>()->SetPivot({0.5f, 0.5f});
        icon->AddComponent<engine::Image>();
        engine::SceneObject* label = Rect("Label", row, LabelAt, {200, 24});
        label->GetComponent<engine::UIRect>()->SetPivot({0, 0.5f});
        label->AddComponent<engine::Text>();
        // The template stays inactive so that it is not a visible row itself. Rows made from it
        // still have to end up active.
        row->SetActive(false);
        return row;
    }

    // Enough for the first build only: once rows exist, SetNodes leaves them alone until Init is
    // called.
    void Show(std::vector<Node> nodes)
    {
        tree->SetNodes(std::move(nodes));
        harness.Frame();
    }

    static engine::UIRect* RectOf(const engine::Component* c)
    {
        return c->GetSceneObject()->GetComponent<engine::UIRect>();
    }
    static float RowY(const Node& n) { return n.rect->AnchorOffset().y; }
    float Height() const { return tree->GetSceneObject()->GetComponent<engine::UIRect>()->Size().y; }
    // Counts hidden rows too, because rows of every depth are direct children of the list.
    std::size_t RowCount() const { return tree->GetSceneObject()->ChildCount(); }

    // Presses at the middle of the part and releases there one frame later, so that press and
    // release are each seen by a frame of their own.
    void Click(const engine::Component* part)
    {
        const engine::Rect r = RectOf(part)->ScreenRect();
        engine::Input::BeginTouch(0, {r.x + r.width / 2, r.y + r.height / 2});
        harness.Frame();
        engine::Input::EndTouch(0);
        harness.Frame();
    }

    testsupport::EngineHarness harness;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* rowTemplate = nullptr;
    MonoUITree* tree = nullptr;
    engine::Sprite closedIcon, openIcon;
};
} // namespace

TEST_F(MonoUITreeTest, three_top_level_leaves_give_three_rows_one_row_height_apart)
{
    Show({Leaf("a"), Leaf("b"), Leaf("c")});
    const auto& nodes = tree->allNodes;
    ASSERT_EQ(RowCount(), 3u);
    EXPECT_EQ(RowY(nodes[0]), 0.0f);
    EXPECT_EQ(RowY(nodes[1]), -30.0f);
    EXPECT_EQ(RowY(nodes[2]), -60.0f);
    EXPECT_EQ(Height(), 90.0f);
    EXPECT_EQ(tree->GetSceneObject()->GetComponent<engine::UIRect>()->Size().x, 400.0f) << "the width is kept";
    EXPECT_EQ(nodes[1].text->GetText(), "b");
    EXPECT_EQ(nodes[1].parent, nullptr);
    EXPECT_FALSE(nodes[1].image->GetSceneObject()->OwnActive()) << "a leaf shows no expander";
}

TEST_F(MonoUITreeTest, the_row_height_comes_from_the_template)
{
    tree->nodeTemplate = MakeTemplate(24);
    Show({Leaf("a"), Leaf("b")});
    EXPECT_EQ(tree->offsetY, 24.0f);
    EXPECT_EQ(RowY(tree->allNodes[1]), -24.0f);
    EXPECT_EQ(Height(), 48.0f);
}

// Rows run depth first: a 0, a1 -30, a2 -60, a2x -90, b -120, giving 5 × 30 = 150 in height. The
// indent is 30 a level, so a2's icon moves by 30 and a2x's label by 60.
TEST_F(MonoUITreeTest, an_open_node_lists_its_children_one_level_further_right_each_level_by_the_same_amount)
{
    Show({Branch("a", true, {Leaf("a1"), Branch("a2", true, {Leaf("a2x")})}), Leaf("b")});
    const Node& a = tree->allNodes[0];
    const Node& a2 = a.childNodes[1];
    const Node& a2x = a2.childNodes[0];
    EXPECT_EQ(RowY(a.childNodes[0]), -30.0f);
    EXPECT_EQ(RowY(a2x), -90.0f);
    EXPECT_EQ(RowY(tree->allNodes[1]), -120.0f);
    EXPECT_EQ(Height(), 150.0f);
    EXPECT_EQ(RectOf(a.image.Get())->AnchorOffset(), IconAt);
    EXPECT_EQ(RectOf(a2.image.Get())->AnchorOffset(), (IconAt + Vector2{30, 0}));
    EXPECT_EQ(RectOf(a2x.text.Get())->AnchorOffset(), (LabelAt + Vector2{60, 0}));
    EXPECT_EQ(a.image->GetSprite(), &openIcon);
    EXPECT_EQ(a2x.parent, &a2);
    EXPECT_EQ(a2.parent, &a);
}

TEST_F(MonoUITreeTest, closing_a_node_and_laying_out_again_hides_its_rows_and_closes_the_gap)
{
    Show({Branch("a", true, {Branch("a1", true, {Leaf("a1x")})}), Leaf("b")});
    Node& a = tree->allNodes[0];
    a.isShow = false;
    tree->UpdateView();
    EXPECT_EQ(RowY(tree->allNodes[1]), -30.0f);
    EXPECT_EQ(Height(), 60.0f);
    EXPECT_EQ(a.image->GetSprite(), &closedIcon);
    EXPECT_FALSE(a.childNodes[0].rect->GetSceneObject()->OwnActive());
    // Rows are siblings, so hiding a1 does not hide a1x; each needs its own flag switched off.
    EXPECT_FALSE(a.childNodes[0].childNodes[0].rect->GetSceneObject()->OwnActive());
    // a1 kept its own open flag while a was closed, so reopening a brings back a1x as well: four
    // rows, 4 × 30 = 120.
    a.isShow = true;
    tree->UpdateView();
    EXPECT_TRUE(a.childNodes[0].childNodes[0].rect->GetSceneObject()->OwnActive());
    EXPECT_EQ(Height(), 120.0f);
}

TEST_F(MonoUITreeTest, a_click_on_a_row_reports_its_node)
{
    Show({Leaf("a"), Branch("b", true, {Leaf("b1")}), Leaf("c")});
    Strings clicked;
    tree->onCallback = [&](Node& node) { clicked.push_back(node.str); };
    Click(tree->allNodes[1].text.Get());
    EXPECT_EQ(clicked, (Strings{"b"}));
    Click(tree->allNodes[2].rect.Get());
    // Reaching b1 after b was clicked shows that a click only reports the node and does not fold
    // it.
    Click(tree->allNodes[1].childNodes[0].text.Get());
    Click(tree->allNodes[1].image.Get());
    EXPECT_EQ(clicked, (Strings{"b", "c", "b1", "b"}));
}

TEST_F(MonoUITreeTest, a_click_without_a_callback_does_nothing)
{
    Show({Leaf("a")});
    EXPECT_NO_THROW(Click(tree->allNodes[0].text.Get()));
}

TEST_F(MonoUITreeTest, building_again_replaces_the_earlier_rows_and_new_labels_reach_the_rows)
{
    Show({Leaf("a"), Leaf("b")});
    tree->SetNodes({Leaf("x"), Branch("y", false, {Leaf("y1")})});
    EXPECT_EQ(RowCount(), 2u) << "setting nodes does not rebuild";
    tree->Init();
    // Three rows exist but y is closed, so y1 is hidden and the height covers two: 2 × 30 = 60.
    EXPECT_EQ(RowCount(), 3u);
    EXPECT_EQ(Height(), 60.0f);
    tree->allNodes[0].SetNodeStr("renamed");
    EXPECT_EQ(tree->allNodes[0].text->GetText(), "renamed");
    EXPECT_EQ(tree->allNodes[0].str, "renamed");
}

TEST_F(MonoUITreeTest, a_template_without_its_icon_or_label_leaves_the_list_empty_with_an_error)
{
    engine::SceneObject* bare = Rect("Bare", canvas, {0, 0}, {400, 30});
    bare->SetActive(false);
    tree->nodeTemplate = bare;
    Show({Leaf("a")});
    EXPECT_EQ(RowCount(), 0u);
    // Stops the test here if nothing was logged, since back() needs an entry.
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_NE(engine::Log::Recent().back().text.find("the row template \"Bare\" needs"), std::string::npos);
}

TEST_F(MonoUITreeTest, nested_nodes_come_from_a_scene_file)
{
    // The leaf is the third row at depth two: y is -2 × 20 = -40, and its label, which has no
    // offset of its own, sits at 2 × 12 = 24.
    engine::SceneManager::RegisterSceneText("Tree", R"({"format": 1, "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Row", "active": false,
             "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeOffset": [300, 20]},
             "components": [{"type": "Image"}],
             "children": [
                {"name": "Icon", "rect": {"sizeOffset": [16, 16]}, "components": [{"type": "Image"}]},
                {"name": "Label", "rect": {"sizeOffset": [200, 20]}, "components": [{"type": "Text"}]}]},
            {"name": "List", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]},
             "components": [{"type": "MonoUITree", "nodeTemplate": {"ref": "Canvas/Row"}, "offsetX": 12,
                "allNodes": [{"str": "root", "isShow": true, "childNodes": [
                    {"str": "child", "isShow": true, "childNodes": [{"str": "leaf"}]}]}]}]}]}]})");
    engine::SceneManager::LoadNow("Tree");
    harness.Frame();
    auto* loaded = engine::FindFirst<MonoUITree>();
    ASSERT_NE(loaded, nullptr);
    const Node& leaf = loaded->allNodes.at(0).childNodes.at(0).childNodes.at(0);
    EXPECT_EQ(leaf.str, "leaf");
    EXPECT_EQ(leaf.text->GetText(), "leaf");
    EXPECT_EQ(RowY(leaf), -40.0f);
    EXPECT_EQ(RectOf(leaf.text.Get())->AnchorOffset().x, 24.0f);
}

TEST_F(MonoUITreeTest, a_click_callback_that_clears_itself_runs_to_its_end)
{
    Show({Leaf("a")});
    probes::ClosureWatch watch;
    // The token is captured by value, so it lives exactly as long as the closure holding it.
    tree->onCallback = [w = &watch, token = watch.Token(), this](Node&)
    {
        // Copied to a local first: clearing onCallback may destroy the closure, and its captures
        // with it, while the body is still running.
        probes::ClosureWatch* on = w;
        tree->onCallback = nullptr;
        on->Check();
    };
    watch.Release();
    Click(tree->allNodes[0].text.Get());
    EXPECT_TRUE(watch.Survived());
}

namespace
{
/// Every node's parent is the node whose child list holds it (null at the top level).
void ExpectLinked(const std::vector<Node>& nodes, const Node* parent, const std::string& where)
{
    // Compares against element addresses, so a parent left pointing at a list's old storage fails.
    // The label spells the route, such as "built/0/1" for the second child of the first node.
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const std::string at = where + "/" + std::to_string(i);
        EXPECT_EQ(nodes[i].parent, parent) << at;
        ExpectLinked(nodes[i].childNodes, &nodes[i], at);
    }
}
} // namespace

TEST_F(MonoUITreeTest, parents_follow_their_nodes_when_the_node_lists_grow_or_are_copied)
{
    Show({Branch("a", true, {Leaf("a1"), Branch("a2", true, {Leaf("a21")})}), Leaf("b")});
    ExpectLinked(tree->allNodes, nullptr, "built");
    // Forty additions to lists of two and one outgrow their storage several times, moving the
    // nodes to new addresses that their children must follow.
    for (int i = 0; i < 40; ++i)
    {
        tree->allNodes.push_back(Leaf("more"));
        // Indexed afresh from allNodes each time, because the push above may have moved every
        // top-level node.
        tree->allNodes[0].childNodes[1].childNodes.push_back(Leaf("deeper"));
        // A plain push_back does not tell the new node who owns it, so the link is set by hand.
        tree->allNodes[0].childNodes[1].childNodes.back().parent = &tree->allNodes[0].childNodes[1];
    }
    ExpectLinked(tree->allNodes, nullptr, "grown");
    std::vector<Node> copy = tree->allNodes;
    ExpectLinked(copy, nullptr, "copied");
    // Copying a single node must point its children at the copy, not at the element it came from.
    Node branch = copy[0];
    EXPECT_EQ(branch.childNodes[0].parent, &branch);
    tree->Init();
    ExpectLinked(tree->allNodes, nullptr, "rebuilt");
}
