// Which graphic the pointer hits: draw order, canvases, groups, activity, hit-test flags and clipping masks.
#include "UiTestSupport.h"

#include "engine/ui/ClipRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UILayout.h"

#include <functional>

using namespace engine;

namespace
{
// Two overlapping boxes on the fixture's canvas are the background for each test: Bottom spans x
// 760 to 1160 and Top x 810 to 1210, both y 340 to 740. Tests add covers, groups or masks, then
// ask which object a fixed point hits.
class HitTest : public uitest::UiTest
{
protected:
    HitTest()
    {
        bottom = Box("Bottom", nullptr, {0, 0}, {400, 400});
        top = Box("Top", nullptr, {50, 0}, {400, 400});
    }

    // Keeps the order HitTestAll delivers, topmost first, so tests can compare the stacking as a
    // list of names.
    std::vector<std::string> NamesAt(Vector2 p)
    {
        std::vector<UIHit> hits;
        UIEvents::HitTestAll(p, hits);
        std::vector<std::string> names;
        for (const UIHit& h : hits)
            names.push_back(h.Object()->Name());
        return names;
    }

    SceneObject* bottom = nullptr;
    SceneObject* top = nullptr;
    // x 1000 lies in both boxes, while 780 lies left of Top's edge at 810 and so in Bottom alone.
    const Vector2 overlap{1000, 540};
    const Vector2 bottomOnly{780, 540};
};
} // namespace

TEST_F(HitTest, the_later_sibling_is_on_top_and_all_hits_come_topmost_first)
{
    EXPECT_EQ(UIEvents::ObjectAt(overlap), top);
    EXPECT_EQ(UIEvents::ObjectAt(bottomOnly), bottom);
    EXPECT_EQ(NamesAt(overlap), (std::vector<std::string>{"Top", "Bottom"}));
    EXPECT_TRUE(NamesAt({10, 10}).empty());
    EXPECT_EQ(UIEvents::ObjectAt({10, 10}), nullptr);

    top->MoveToIndex(0);
    harness.Frame(); // a new sibling order shows from the next layout pass
    EXPECT_EQ(NamesAt(overlap), (std::vector<std::string>{"Bottom", "Top"}));
}

TEST_F(HitTest, a_canvas_of_higher_sort_order_is_on_top_whatever_the_creation_order)
{
    canvas->SetSortOrder(5);
    SceneObject* lowObject = harness.Create("Low");
    // This canvas is created later but sorts below the fixture's 5, so its full-screen cover is
    // hit just where the other canvas has nothing, as at (10, 10).
    lowObject->AddComponent<Canvas>()->SetSortOrder(1);
    Box("Cover", lowObject, {0, 0}, {1920, 1080});
    EXPECT_EQ(UIEvents::ObjectAt(overlap), top);
    EXPECT_EQ(UIEvents::ObjectAt({10, 10})->Name(), "Cover");
    // Unlike the sibling order above, the new sort order is expected to count without a frame in
    // between.
    lowObject->GetComponent<Canvas>()->SetSortOrder(9);
    EXPECT_EQ(UIEvents::ObjectAt(overlap)->Name(), "Cover");
}

TEST_F(HitTest, a_graphic_drops_out_of_hit_tests_at_once)
{
    struct DropCase
    {
        const char* name;
        // Receives the cover; the last case reaches up to its parent, the holder, instead.
        std::function<void(SceneObject*)> drop;
    };
    const DropCase cases[] = {
        {"group lets the pointer through", [](SceneObject* o) { o->AddComponent<UIGroup>()->SetBlocksPointer(false); }},
        {"object inactive", [](SceneObject* o) { o->SetActive(false); }},
        {"not a hit-test target", [](SceneObject* o) { o->GetComponent<Image>()->SetHitTestable(false); }},
        {"graphic disabled", [](SceneObject* o) { o->GetComponent<Image>()->SetEnabled(false); }},
        {"parent's group lets the pointer through",
         [](SceneObject* o) { o->Parent()->AddComponent<UIGroup>()->SetBlocksPointer(false); }},
    };
    for (const DropCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own holder, placed after Top and so drawn above it. Destroying it
        // takes the cover and any added group along, so no case affects the next.
        SceneObject* holder = harness.Create("Holder", canvasObject);
        SceneObject* cover = Box("Cover", holder, {0, 0}, {1920, 1080});
        // Without this check a cover that was never hit would pass the test below.
        ASSERT_EQ(UIEvents::ObjectAt(overlap), cover);
        c.drop(cover);
        EXPECT_EQ(UIEvents::ObjectAt(overlap), top); // no frame in between
        Destroy(holder);
        harness.Frame();
    }
}

TEST_F(HitTest, a_group_that_ignores_its_parents_blocks_again)
{
    top->AddComponent<UIGroup>()->SetBlocksPointer(false);
    SceneObject* child = Box("Child", top, {0, 0}, {100, 100});
    // Top's group lets the pointer through for its children too, so both Top and Child are
    // skipped.
    EXPECT_EQ(UIEvents::ObjectAt(overlap), bottom);
    auto* own = child->AddComponent<UIGroup>();
    // The child's own group blocks by default; cutting it off from Top's group is enough to make
    // the child a target again.
    own->SetIgnoresOuterGroups(true);
    EXPECT_EQ(UIEvents::ObjectAt(overlap), child);
}

TEST_F(HitTest, a_mask_clips_hits_to_its_rectangle)
{
    SceneObject* viewport = Box("Viewport", nullptr, {0, 0}, {200, 200}, true);
    viewport->AddComponent<ClipRect>();
    // The mask goes on clipping although its own image takes no hits.
    viewport->GetComponent<Image>()->SetHitTestable(false);
    SceneObject* content = Box("Content", viewport, {0, 0}, {1000, 1000});
    EXPECT_EQ(UIEvents::ObjectAt({960, 540}), content);
    // The viewport spans x 860 to 1060 and y 440 to 640, so this point is just inside its upper
    // right corner.
    EXPECT_EQ(UIEvents::ObjectAt({1059, 639}), content);
    EXPECT_EQ(UIEvents::ObjectAt({1061, 540}), top); // inside the content, outside the viewport
    // The content reaches x 1460 and y 1040, so this point is on it but clipped away, and neither
    // background box reaches here.
    EXPECT_EQ(UIEvents::ObjectAt({1400, 900}), nullptr);
}

TEST_F(HitTest, masks_nest_to_the_overlap_of_their_rectangles)
{
    SceneObject* outer = Box("Outer", nullptr, {-100, 0}, {400, 400}, false);
    outer->AddComponent<ClipRect>();
    SceneObject* inner = Box("Inner", outer, {200, 0}, {400, 400}, false);
    inner->AddComponent<ClipRect>();
    SceneObject* big = Box("Big", inner, {0, 0}, {2000, 2000});
    // Outer spans x 660..1060, inner 860..1260 on screen: only 860..1060 shows.
    EXPECT_EQ(UIEvents::ObjectAt({900, 540}), big);
    // 1100 is inside Inner but past Outer's edge, so the outer mask still applies to the
    // grandchild; 800 is inside Outer but left of Inner.
    EXPECT_EQ(UIEvents::ObjectAt({1100, 540}), top);
    EXPECT_EQ(UIEvents::ObjectAt({800, 540}), bottom);
}

TEST_F(HitTest, text_is_hit_like_any_graphic)
{
    // Centred on Top at (1010, 540), the label spans x 960 to 1060, so it contains the overlap
    // point, and as Top's child it is drawn above it.
    SceneObject* label = Box("Label", top, {0, 0}, {100, 40}, false);
    label->AddComponent<Text>()->SetText("Start");
    EXPECT_EQ(UIEvents::ObjectAt(overlap), label);
}

TEST_F(HitTest, a_destroyed_graphic_is_not_hit_in_the_same_frame)
{
    // No frame follows, so the hit test itself must already pass over the destroyed object.
    Destroy(top);
    EXPECT_EQ(UIEvents::ObjectAt(overlap), bottom);
}
