// Scroll views: the normalised position, dragging, the wheel, clamping, and clicks inside the content.
#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIEvents.h"

using namespace engine;

namespace
{
/// A 560 x 400 viewport in the middle of the screen over a grid of 30 slots (6 rows, 660 high: 260 hidden).
class ScrollViewTest : public uitest::UiTest
{
protected:
    ScrollViewTest()
    {
        viewport = Box("Viewport", nullptr, {0, 0}, {560, 400});
        viewport->AddComponent<ClipRect>();
        scroll = viewport->AddComponent<ScrollView>();
        content = Box("Content", viewport, {0, 0}, {0, 0}, false);
        // Anchored across the viewport's top edge with a top pivot, so the width follows the
        // viewport, the height grows downwards and a vertical offset of 0 shows the top row.
        RectOf(content)->SetAnchors({0, 1}, {1, 1});
        RectOf(content)->SetPivot({0.5f, 1});
        auto* grid = content->AddComponent<GridLayout>();
        grid->SetPadding({5, 5, 5, 5});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(GridLimit::Columns);
        grid->SetLimitCount(5);
        content->AddComponent<FitToContent>()->SetHeightFit(FitMode::Preferred);
        // The 1 x 1 size is a placeholder, as the grid sizes its children: 5 + 6 * 100 + 5 * 10 +
        // 5 gives the height of 660.
        for (int i = 0; i < 30; ++i)
            slots.push_back(Box("Slot" + std::to_string(i), content, {0, 0}, {1, 1}));
        scroll->SetContent(RectOf(content));
        scroll->SetHorizontal(false);
        scroll->SetMovement(ScrollMovement::Clamped);
        scroll->onValueChanged.Add([this](Vector2 p) { changes.push_back(p.y); });
        // Runs the layout once, so tests can read the content's height and the slots' rectangles
        // straight away.
        harness.Frame();
    }

    // Moves the finger over `steps` frames, then lifts it in a frame of its own. The last step
    // lands exactly on `from + by`.
    void Drag(Vector2 from, Vector2 by, int steps = 4)
    {
        Input::BeginTouch(0, from);
        harness.Frame();
        for (int i = 1; i <= steps; ++i)
        {
            Input::MoveTouch(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            harness.Frame();
        }
        Input::EndTouch(0);
        harness.Frame();
    }

    SceneObject* viewport = nullptr;
    SceneObject* content = nullptr;
    ScrollView* scroll = nullptr;
    std::vector<SceneObject*> slots;
    std::vector<float> changes;
    const Vector2 middle{960, 540};
};
} // namespace

TEST_F(ScrollViewTest, starts_at_the_top_and_sets_positions_along_the_range)
{
    EXPECT_FLOAT_EQ(RectOf(content)->Size().y, 660);
    EXPECT_FLOAT_EQ(scroll->ScrollFractionY(), 1);
    scroll->SetScrollFractionY(0);
    // The offset is (1 - fraction) * (660 - 400): 260 at the bottom, 130 half way.
    EXPECT_FLOAT_EQ(RectOf(content)->AnchorOffset().y, 260);
    scroll->SetScrollFractionY(0.5f);
    EXPECT_FLOAT_EQ(RectOf(content)->AnchorOffset().y, 130);
    EXPECT_EQ(changes, (std::vector<float>{0, 0.5f}));
}

TEST_F(ScrollViewTest, a_drag_moves_the_content_with_the_finger_and_stops_at_the_ends)
{
    Drag(middle, {0, 100});
    // 100 of the 260 hidden units are scrolled, leaving 160. The release must add no further
    // movement.
    EXPECT_NEAR(scroll->ScrollFractionY(), 160.0f / 260.0f, 1e-5);
    // Would reach an offset of 500, but clamping stops it at 260.
    Drag(middle, {0, 400});
    EXPECT_NEAR(scroll->ScrollFractionY(), 0, 1e-5);
    EXPECT_FLOAT_EQ(RectOf(content)->AnchorOffset().y, 260);
    EXPECT_FALSE(changes.empty());
}

TEST_F(ScrollViewTest, an_elastic_content_dragged_past_its_end_settles_back_when_let_go)
{
    scroll->SetMovement(ScrollMovement::Elastic);
    Input::BeginTouch(0, middle);
    harness.Frame();
    // Pulling down from the top leaves the range at once. The offset follows the finger in full,
    // and one frame after release it is back at 0.
    Input::MoveTouch(0, middle - Vector2{0, 80});
    harness.Frame();
    EXPECT_FLOAT_EQ(RectOf(content)->AnchorOffset().y, -80);
    Input::EndTouch(0);
    harness.Frame();
    EXPECT_FLOAT_EQ(RectOf(content)->AnchorOffset().y, 0);
}

TEST_F(ScrollViewTest, the_wheel_scrolls_the_view_under_the_mouse)
{
    // Starts at the bottom because a positive wheel step lowers the offset, which clamping would
    // hide at the top.
    scroll->SetScrollFractionY(0);
    Input::SetMousePosition(middle);
    Input::AddMouseScroll({0, 1});
    harness.Frame();
    EXPECT_FLOAT_EQ(RectOf(content)->AnchorOffset().y, 260 - scroll->ScrollSensitivity());
}

TEST_F(ScrollViewTest, a_tap_on_a_slot_clicks_but_a_drag_from_it_scrolls)
{
    int clicks = 0;
    slots[7]->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    Vector2 slot = RectOf(slots[7])->ScreenRect().Center();
    Tap(slot);
    EXPECT_EQ(clicks, 1);
    // The finger goes down and up on a button, yet the movement makes it a scroll, so the count
    // stays at 1.
    Drag(slot, {0, 60});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(RectOf(content)->AnchorOffset().y, 60);
}

TEST_F(ScrollViewTest, slots_scrolled_out_of_the_viewport_cannot_be_hit)
{
    // Slot 25 opens the sixth row, centred at y 135 while the viewport spans 340..740. Scrolling
    // by 260 lifts it to 395, inside the mask.
    Vector2 lastRow = RectOf(slots[25])->ScreenRect().Center(); // below the viewport's bottom edge
    EXPECT_LT(lastRow.y, 340);
    EXPECT_NE(UIEvents::ObjectAt(lastRow), slots[25]);
    scroll->SetScrollFractionY(0);
    harness.Frame();
    EXPECT_EQ(UIEvents::ObjectAt(RectOf(slots[25])->ScreenRect().Center()), slots[25]);
}
