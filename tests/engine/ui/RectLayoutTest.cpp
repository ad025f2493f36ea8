// Where rectangles land on the screen: anchors, pivots, offsets, canvas scaling, and recomputation on change.
#include "UiTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/ui/UILayout.h"

using namespace engine;
using uitest::ExpectRect;

namespace
{
// Checks where rectangles land on the screen, with expected values worked out by hand. A
// rectangle's size is its parent's size times the span between the anchors, plus the size offset,
// and its pivot is placed relative to the anchors by the position. The table lists such inputs
// with the result at two screen sizes, and the fixture supplies the panel that is the parent of
// the cases. Rectangles are read straight after a change with no frame between, so the tests also
// show that reading brings them up to date.
struct RectCase
{
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeOffset;
    Rect onFullHd; // screen 1920 x 1080 (scale 1)
    Rect onHalfHd; // screen 960 x 540 (scale 0.5)
};

// On the full screen the panel is {100, 50, 1720, 980}. For the top band the width is 1720 - 20 =
// 1700, and the pivot at the middle of its top edge sits at (960, 1030), which gives x = 960 - 850
// = 110 and y = 1030 - 80 = 950.
const RectCase rectCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {860, 490, 200, 100},
     {430, 245, 100, 50}},
    {"bottom-left pinned", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {110, 70, 50, 60}, {55, 35, 25, 30}},
    {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1710, 980, 100, 40}, {855, 490, 50, 20}},
    {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-20, 80}, {110, 950, 1700, 80}, {55, 475, 850, 40}},
    {"stretched, moved", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {0, 0}, {110, 50, 1720, 980}, {55, 25, 860, 490}},
    {"partial anchors",
     {0.25f, 0},
     {0.75f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {530, 50, 860, 490},
     {265, 25, 430, 245}},
};

class RectLayout : public uitest::UiTest
{
protected:
    RectLayout()
    {
        // A panel with margins of 100 and 50 reference pixels inside the canvas.
        panel = Box("Panel", nullptr, {0, 0}, {-200, -100}, true);
        // With the anchors stretched, the negative size offset turns into margins: 1920 - 200 =
        // 1720 wide, 100 on either side.
        RectOf(panel)->SetAnchors({0, 0}, {1, 1});
    }

    UIRect* Child(const RectCase& c)
    {
        SceneObject* o = Box(c.name, panel, c.position, c.sizeOffset);
        UIRect* r = RectOf(o);
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        return r;
    }

    SceneObject* panel = nullptr;
};
} // namespace

TEST_F(RectLayout, places_rectangles_by_anchors_pivot_and_offsets_at_two_screen_sizes)
{
    for (const RectCase& c : rectCases)
    {
        SCOPED_TRACE(c.name);
        UIRect* r = Child(c);
        // The size is set for every case, since the case before left the screen at half size.
        Screen::SetSize(1920, 1080);
        ExpectRect(r->ScreenRect(), c.onFullHd);
        Screen::SetSize(960, 540);
        ExpectRect(r->ScreenRect(), c.onHalfHd);
    }
}

TEST_F(RectLayout, scales_the_canvas_to_the_screen_as_the_scaler_says)
{
    struct ScaleCase
    {
        const char* name;
        int width, height;
        CanvasScaleMode mode;
        float matchOrFactor;
        Rect expected; // the centred 200 x 100 child
    };
    // Matching the width gives 3840 / 1920 = 2, and matching the height gives 1080 / 1080 = 1.
    // Halfway is the geometric mean of the two, the square root of 2, and not 1.5. The child stays
    // centred at any scale, so its rectangle grows about the middle of the screen.
    const ScaleCase cases[] = {
        {"wide screen, match width", 3840, 1080, CanvasScaleMode::FitReference, 0, {1720, 440, 400, 200}},
        {"wide screen, match height", 3840, 1080, CanvasScaleMode::FitReference, 1, {1820, 490, 200, 100}},
        {"wide screen, halfway",
         3840,
         1080,
         CanvasScaleMode::FitReference,
         0.5f,
         {1920 - 100 * 1.41421356f, 540 - 50 * 1.41421356f, 200 * 1.41421356f, 100 * 1.41421356f}},
        {"constant factor 2", 1920, 1080, CanvasScaleMode::FixedScale, 2, {760, 440, 400, 200}},
    };
    UIRect* child = Child(rectCases[0]);
    for (const ScaleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.width, c.height);
        canvas->SetScaleMode(c.mode);
        if (c.mode == CanvasScaleMode::FixedScale)
            canvas->SetConstantScale(c.matchOrFactor);
        else
            canvas->SetWidthHeightBalance(c.matchOrFactor);
        ExpectRect(child->ScreenRect(), c.expected);
    }
}

TEST_F(RectLayout, a_twice_wider_and_half_as_high_screen_halfway_keeps_the_scale)
{
    // The ratios are 2 and 0.5, which cancel out to 1 in a geometric mean, where a plain average
    // would give 1.25. In the next line both ratios are 0.5, so the balance makes no difference.
    EXPECT_FLOAT_EQ(Canvas::ScaleForScreen({3840, 540}, {1920, 1080}, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Canvas::ScaleForScreen({960, 540}, {1920, 1080}, 0.3f), 0.5f);
}

TEST_F(RectLayout, follows_changes_of_parents_and_re_parenting_without_a_frame)
{
    UIRect* child = Child(rectCases[1]); // pinned 10, 20 from the panel's bottom-left corner
    ExpectRect(child->ScreenRect(), {110, 70, 50, 60});
    // The panel shrinks by 200 about its centre, which moves its left edge from 100 to 200 and the
    // child with it. Reading the child between the changes would expose a rectangle kept from
    // before.
    RectOf(panel)->SetSizeOffset({-400, -100});
    ExpectRect(child->ScreenRect(), {210, 70, 50, 60});
    RectOf(panel)->SetAnchorOffset({0, 100});
    ExpectRect(child->ScreenRect(), {210, 170, 50, 60});

    SceneObject* other = Box("Other", nullptr, {0, 0}, {100, 100}, false, {0, 0});
    RectOf(other)->SetPivot({0, 0});
    // The child keeps its offsets and not its place on the screen: 10, 20 now counts from the
    // corner of the new parent.
    child->GetSceneObject()->SetParent(other);
    ExpectRect(child->ScreenRect(), {10, 20, 50, 60});
}

TEST_F(RectLayout, object_scale_and_rotation_move_the_corners)
{
    UIRect* child = Child(rectCases[0]);
    child->GetTransform()->SetLocalScale({2, 2, 1});
    ExpectRect(child->ScreenRect(), {760, 440, 400, 200});
    child->GetTransform()->SetLocalScale({1, 1, 1});
    child->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    // A quarter turn about the centre (960, 540) swaps the sides, and the screen rectangle is the
    // upright box around the turned corners.
    ExpectRect(child->ScreenRect(), {910, 440, 100, 200});
    // Turning a parent turns the child's corners about the parent's pivot.
    child->GetTransform()->SetLocalEulerAngles({0, 0, 0});
    panel->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(child->ScreenRect(), {910, 440, 100, 200});
    // The box would look the same for a turn either way, so a corner settles the direction: (-100,
    // -50) from the centre becomes (50, -100).
    auto corners = child->ScreenCorners();
    EXPECT_NEAR(corners[0].x, 1010, 1e-3); // bottom-left of the rectangle, turned a quarter counter-clockwise
    EXPECT_NEAR(corners[0].y, 440, 1e-3);
}

TEST_F(RectLayout, an_object_without_a_rectangle_passes_its_parents_on)
{
    SceneObject* plain = harness.Create("Plain", panel);
    SceneObject* inner = Box("Inner", plain, {10, 20}, {50, 60}, false, {0, 0});
    RectOf(inner)->SetPivot({0, 0});
    // Plain has no rectangle, so the offsets count from the panel's corner: 100 + 10 and 50 + 20.
    ExpectRect(RectOf(inner)->ScreenRect(), {110, 70, 50, 60});
}

TEST_F(RectLayout, a_rectangle_outside_any_canvas_is_measured_in_screen_pixels)
{
    SceneObject* loose = harness.Create("Loose");
    UIRect* r = loose->AddComponent<UIRect>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetAnchorOffset({10, 10});
    r->SetSizeOffset({5, 5});
    ExpectRect(r->ScreenRect(), {10, 10, 5, 5});
    EXPECT_EQ(r->RootCanvas(), nullptr);
}

TEST_F(RectLayout, set_size_keeps_the_anchors_and_sets_the_size)
{
    UIRect* child = Child(rectCases[3]); // the top band stretches across the panel
    child->SetSize({500, 30});
    EXPECT_FLOAT_EQ(child->Size().x, 500);
    EXPECT_FLOAT_EQ(child->Size().y, 30);
    // The anchors already span 1720, so a width of 500 needs a negative size offset of -1220. In
    // height the anchors coincide, and the offset is the size itself.
    EXPECT_FLOAT_EQ(child->SizeOffset().x, 500 - 1720);
    EXPECT_EQ(child->AnchorMin(), (Vector2{0, 1}));
}
