// Layouts, fitters and layout elements, and when the layout pass runs.
#include "UiTestSupport.h"

#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutHints.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

using namespace engine;
using uitest::ExpectRect;

namespace
{
// Builds panels of known size, gives them a layout or a fitter, and compares the resulting screen
// rectangles with numbers worked out by hand. Screen y grows upwards and a rectangle is given by
// its lower-left corner, so later rows have smaller y. Children take their places when a layout
// pass runs, either inside a harness frame or through UILayout::Rebuild. A test therefore reads
// rectangles after one of the two, unless it wants to see the state before the pass.
class LayoutGroups : public uitest::UiTest
{
protected:
    /// A panel whose top-left corner is at screen (x, y) with the given size.
    SceneObject* Panel(float x, float top, Vector2 size)
    {
        // The offset counts from the top-left anchor of a screen 1080 high, so a top of 1000
        // becomes -80. The pivot must be the top-left corner too, or the offset would place some
        // other point of the panel there.
        SceneObject* p = Box("Panel", nullptr, {x, top - 1080}, size, false, {0, 1});
        RectOf(p)->SetPivot({0, 1});
        return p;
    }

    // All children start at the same offset, so any spread between them comes from the layout. The
    // result keeps the order of creation, which is the order the tests expect the slots to be
    // filled in.
    std::vector<SceneObject*> Children(SceneObject* parent, int count, Vector2 size = {50, 50})
    {
        std::vector<SceneObject*> out;
        for (int i = 0; i < count; ++i)
            out.push_back(Box("Child" + std::to_string(i), parent, {0, 0}, size));
        return out;
    }

    static Insets Pad(int all) { return {all, all, all, all}; }
};
} // namespace

TEST_F(LayoutGroups, a_grid_of_fixed_columns_sizes_its_content_and_places_slots_row_by_row)
{
    SceneObject* panel = Panel(100, 1000, {560, 0});
    auto* grid = panel->AddComponent<GridLayout>();
    grid->SetPadding(Pad(5));
    grid->SetSpacing({10, 10});
    grid->SetConstraint(GridLimit::Columns);
    grid->SetLimitCount(5);
    panel->AddComponent<FitToContent>()->SetHeightFit(FitMode::Preferred);
    auto slots = Children(panel, 12);
    harness.Frame();
    // Twelve slots in five columns need three rows: 5 + 300 + 20 + 5 = 330. The cells are 100 x
    // 100 although the children were made 50 x 50, because a grid gives its children the cell
    // size.
    EXPECT_FLOAT_EQ(RectOf(panel)->Size().y, 5 + 3 * 100 + 2 * 10 + 5);
    ExpectRect(RectOf(slots[0])->ScreenRect(), {105, 895, 100, 100});
    // Slot 6 is column 1 of row 1: x = 100 + 5 + 110 = 215, and y = 1000 - 5 - 100 - 110 = 785.
    ExpectRect(RectOf(slots[6])->ScreenRect(), {215, 785, 100, 100});
    ExpectRect(RectOf(slots[11])->ScreenRect(), {215, 675, 100, 100});
}

TEST_F(LayoutGroups, a_flexible_grid_fits_as_many_columns_as_the_width_allows)
{
    struct GridCase
    {
        const char* name;
        GridCorner corner;
        GridAxis axis;
        Align9 alignment;
        Rect first;  // child 0
        Rect fourth; // child 3
    };
    // 350 wide: three columns of 100 with gaps of 10, 30 to spare; seven children in three rows.
    const GridCase cases[] = {
        {"upper left, rows first",
         GridCorner::TopLeft,
         GridAxis::Horizontal,
         Align9::TopLeft,
         {0, 900, 100, 100},
         {0, 790, 100, 100}},
        {"centred columns",
         GridCorner::TopLeft,
         GridAxis::Horizontal,
         Align9::Top,
         {15, 900, 100, 100},
         {15, 790, 100, 100}},
        {"lower right, columns first",
         GridCorner::BottomRight,
         GridAxis::Vertical,
         Align9::TopLeft,
         {220, 680, 100, 100},
         {110, 680, 100, 100}},
    };
    // Three columns take 3 * 100 + 2 * 10 = 320 of the 350, and a fourth would need 430. Centring
    // moves the block right by half of the spare 30, hence x = 15. In the last case child 0 takes
    // the lower right cell and the column fills upwards, so child 3 opens the next column to the
    // left. Its block still hangs from the top of the panel, so the bottom row lies at 1000 - 320
    // = 680.
    for (const GridCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* panel = Panel(0, 1000, {350, 330});
        auto* grid = panel->AddComponent<GridLayout>();
        grid->SetSpacing({10, 10});
        grid->SetFirstCorner(c.corner);
        grid->SetFillAxis(c.axis);
        grid->SetChildAnchor(c.alignment);
        auto children = Children(panel, 7);
        UILayout::Rebuild();
        int columns = 0, rows = 0;
        grid->CellCounts(7, RectOf(panel)->Size(), columns, rows);
        EXPECT_EQ(columns, 3);
        EXPECT_EQ(rows, 3);
        ExpectRect(RectOf(children[0])->ScreenRect(), c.first);
        ExpectRect(RectOf(children[3])->ScreenRect(), c.fourth);
        // The cases share one fixture, so the panel is removed and a frame is run before the next
        // case builds its own.
        Destroy(panel);
        harness.Frame();
    }
}

TEST_F(LayoutGroups, a_column_stacks_children_by_their_preferred_heights)
{
    SceneObject* panel = Panel(0, 1000, {300, 500});
    auto* column = panel->AddComponent<VerticalLayout>();
    column->SetPadding(Pad(10));
    column->SetSpacing(5);
    column->SetSizesChildWidth(true);
    column->SetSizesChildHeight(true);
    column->SetStretchesChildWidth(true);
    std::vector<SceneObject*> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(Box("Child" + std::to_string(i), panel, {0, 0}, {50, 50}, false));
    const char* texts[] = {"A", "B\nC"};
    for (int i = 0; i < 2; ++i)
    {
        auto* text = children[static_cast<std::size_t>(i)]->AddComponent<Text>();
        text->SetFontSize(20);
        text->SetText(texts[i]);
    }
    // This child has no text to measure, so its height comes from the hint: 30 in place of the 50
    // it was made with.
    children[2]->AddComponent<LayoutHints>()->SetPreferredHeight(30);
    harness.Frame();
    // Widths stretch to 300 - 2 * 10 = 280. Going down from 1000, the padding and one line of 20
    // give y = 970, then the gap of 5 and two lines of 40 give 925, then 5 and 30 give 890.
    ExpectRect(RectOf(children[0])->ScreenRect(), {10, 970, 280, 20});
    ExpectRect(RectOf(children[1])->ScreenRect(), {10, 925, 280, 40});
    ExpectRect(RectOf(children[2])->ScreenRect(), {10, 890, 280, 30});
}

TEST_F(LayoutGroups, a_row_shares_spare_room_by_flexible_widths)
{
    SceneObject* panel = Panel(0, 1000, {500, 100});
    auto* row = panel->AddComponent<HorizontalLayout>();
    row->SetSizesChildWidth(true);
    auto children = Children(panel, 3);
    const float flexible[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
    {
        auto* e = children[static_cast<std::size_t>(i)]->AddComponent<LayoutHints>();
        e->SetPreferredWidth(100);
        e->SetFlexibleWidth(flexible[i]);
    }
    harness.Frame();
    // The preferred widths use 300 of 500. The spare 200 is split by 0, 1 and 3 parts of 4, which
    // adds 0, 50 and 150. Height is not controlled by this row, so the children keep their 50.
    ExpectRect(RectOf(children[0])->ScreenRect(), {0, 950, 100, 50});
    ExpectRect(RectOf(children[1])->ScreenRect(), {100, 950, 150, 50});
    ExpectRect(RectOf(children[2])->ScreenRect(), {250, 950, 250, 50});
}

TEST_F(LayoutGroups, an_element_that_ignores_layout_keeps_its_place)
{
    SceneObject* panel = Panel(0, 1000, {500, 100});
    panel->AddComponent<HorizontalLayout>()->SetSpacing(10);
    auto children = Children(panel, 3);
    children[0]->AddComponent<LayoutHints>()->SetIgnoreLayout(true);
    harness.Frame();
    ExpectRect(RectOf(children[0])->ScreenRect(), {225, 925, 50, 50}); // where its own anchors put it
    // The ignored child takes neither a slot nor a gap: the second child starts at 0 and the third
    // at 50 + 10 = 60.
    ExpectRect(RectOf(children[1])->ScreenRect(), {0, 950, 50, 50});
    ExpectRect(RectOf(children[2])->ScreenRect(), {60, 950, 50, 50});
}

TEST_F(LayoutGroups, a_fitter_sizes_a_label_to_its_text)
{
    SceneObject* label = Box("Label", nullptr, {0, 0}, {10, 10}, false);
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("Hello <color='#ff0000'>you</color>\n\xe5\x87\xbb\xe6\x9d\x80");
    auto* fitter = label->AddComponent<FitToContent>();
    fitter->SetWidthFit(FitMode::Preferred);
    fitter->SetHeightFit(FitMode::Preferred);
    harness.Frame();
    // The colour tags take no width, and the label is as wide as its widest line, here the first
    // with nine characters of 10.
    EXPECT_FLOAT_EQ(RectOf(label)->Size().x, 9 * 10); // "Hello you" in narrow advances
    EXPECT_FLOAT_EQ(RectOf(label)->Size().y, 2 * 20);
}

namespace
{
/// Reads a child's place at the end of the frame, after the layout pass.
class UiEndOfFrameProbe final : public Script
{
    ENGINE_COMPONENT(UiEndOfFrameProbe, Script)
public:
    UIRect* watched = nullptr;
    Rect seen;
    void Probe() { StartRoutine(Run()); }

private:
    // Waiting for the end of the frame puts the read behind that frame's layout pass. A read made
    // directly in Probe would still see the place from before the pass.
    Routine Run()
    {
        co_await EndOfFrame();
        seen = watched->ScreenRect();
    }
};
} // namespace

TEST_F(LayoutGroups, the_layout_pass_runs_before_end_of_frame_routines_and_on_demand)
{
    SceneObject* panel = Panel(0, 1000, {500, 100});
    panel->AddComponent<HorizontalLayout>()->SetSpacing(10);
    Children(panel, 1);
    // This frame settles the row with one child, so what the probe sees later comes from the child
    // added afterwards.
    harness.Frame();
    SceneObject* added = Box("Added", panel, {0, 0}, {50, 50});
    auto* probe = harness.Create("Probe")->AddComponent<UiEndOfFrameProbe>();
    probe->watched = RectOf(added);
    probe->Probe();
    harness.Frame();
    ExpectRect(probe->seen, {60, 950, 50, 50});

    SceneObject* another = Box("Another", panel, {0, 0}, {50, 50});
    ExpectRect(RectOf(another)->ScreenRect(), {225, 925, 50, 50}); // not laid out yet
    UILayout::Rebuild();
    // The third child follows two children of 50 and two gaps of 10, so it starts at 120 without
    // another frame having run.
    ExpectRect(RectOf(another)->ScreenRect(), {120, 950, 50, 50});
}

TEST_F(LayoutGroups, a_chain_of_fitted_columns_deeper_than_one_pass_settles_within_the_frame)
{
    // A column that does not size its children reads each child's height as the last round left it, so a change
    // at the bottom climbs one level per round: six levels need more rounds than one pass makes.
    std::vector<SceneObject*> levels{Panel(0, 1000, {100, 0})};
    // The parent is read from the back of the list before the new level is appended, so each
    // column is nested in the one before it.
    for (int i = 1; i < 6; ++i)
        levels.push_back(Box("Level" + std::to_string(i), levels.back(), {0, 0}, {100, 0}, false));
    for (SceneObject* level : levels)
    {
        level->AddComponent<VerticalLayout>();
        level->AddComponent<FitToContent>()->SetHeightFit(FitMode::Preferred);
    }
    SceneObject* leaf = Box("Leaf", levels.back(), {0, 0}, {100, 50});
    harness.Frame();
    // The first settling must hold before the leaf changes, otherwise the climb from 50 to 80
    // would prove nothing.
    ASSERT_FLOAT_EQ(RectOf(levels[0])->Size().y, 50);
    RectOf(leaf)->SetSizeOffset({100, 80});
    harness.Frame();
    EXPECT_FLOAT_EQ(RectOf(levels[0])->Size().y, 80);
}

TEST_F(LayoutGroups, a_settled_layout_makes_no_further_passes_or_changes)
{
    SceneObject* panel = Panel(0, 1000, {560, 0});
    panel->AddComponent<GridLayout>()->SetConstraint(GridLimit::Columns);
    panel->AddComponent<FitToContent>()->SetHeightFit(FitMode::Preferred);
    Children(panel, 20);
    Input::BeginTouch(0, {150, 950}); // a finger held on the first slot
    // The new layout and the new touch are worked off here, before the counters are read as a
    // baseline.
    harness.Frames(2);
    std::uint64_t stamp = UIStamp::Layout();
    std::uint64_t passes = UILayout::PassCount();
    harness.Frames(3);
    // The stamp shows that no rectangle changed. The pass count is compared as well, because a
    // pass that changes nothing could leave the stamp alone.
    EXPECT_EQ(UIStamp::Layout(), stamp);
    EXPECT_EQ(UILayout::PassCount(), passes); // nothing changed: the frames run no pass at all
}
