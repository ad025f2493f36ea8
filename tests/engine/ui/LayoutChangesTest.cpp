// A frame in which nothing changed runs no layout pass, so every change that moves, sizes, hides or reorders UI
// must be seen by the next frame: here by a finger held still over the spot the change affects.
#include "UiTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/LayoutHints.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UILayout.h"

#include <functional>

using namespace engine;

namespace
{
/// One screen with something for every kind of change; screen pixels, y up, the canvas at scale 1.
struct Screenful
{
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    SceneObject* low = nullptr;  // [610, 710] x [490, 590]
    SceneObject* high = nullptr; // the same place, drawn above Low
    UIRect* highRect = nullptr;
    Image* highImage = nullptr;
    Transform* highPose = nullptr;
    SceneObject* row = nullptr; // a row at [1110, 1410] x [490, 590] placing Cell0 and Cell1 from its left
    HorizontalLayout* rowLayout = nullptr;
    LayoutHints* cell0Hints = nullptr;
    SceneObject* holder = nullptr;   // a plain object (no UI component) holding Far at [910, 1010] x [790, 890]
    UIGroup* shade = nullptr;        // a group on a plain object holding Veil at [910, 1010] x [390, 490]
    Text* label = nullptr;           // "ab" from x 660 at y 240, fitted to its text: [660, 760] x [190, 290]
    FitToContent* noteFit = nullptr; // "abcdef" from x 660 at y 90, not fitted yet: [660, 760] x [40, 140]
    Image* icon = nullptr;           // centred at (1560, 240), fitted to its sprite, none yet: no size
    Image* badge = nullptr;          // centred at (1560, 90), fitted to its sprite: [1510, 1610] x [40, 140]
    ScrollView* view = nullptr;      // a free view at [1460, 1660] x [740, 940], its Sheet moved right by 150
    ClipRect* viewClip = nullptr;    // on the view, off
    Canvas* second = nullptr;        // a canvas above holding Cover at [910, 1010] x [490, 590] over Under
    Camera* lens = nullptr;          // the camera of a camera canvas holding Mote in the middle of the screen
    SceneObject* spare = nullptr;    // a UI object outside every canvas
    Sprite sprite;                   // 100 x 100
};

struct ChangeCase
{
    const char* name;
    Vector2 at;
    const char* before; // what the finger is over before the change ("" for nothing)
    const char* after;
    std::function<void(Screenful&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class LayoutChanges : public uitest::UiTest, public testing::WithParamInterface<ChangeCase>
{
protected:
    LayoutChanges()
    {
        s.canvasObject = canvasObject;
        s.canvas = canvas;
        s.low = Box("Low", nullptr, {-300, 0}, {100, 100});
        s.high = Box("High", nullptr, {-300, 0}, {100, 100});
        s.highRect = RectOf(s.high);
        s.highImage = s.high->GetComponent<Image>();
        s.highPose = s.high->GetTransform();

        s.row = Box("Row", nullptr, {300, 0}, {300, 100}, false);
        s.rowLayout = s.row->AddComponent<HorizontalLayout>();
        s.cell0Hints = Box("Cell0", s.row, {0, 0}, {100, 100})->AddComponent<LayoutHints>();
        Box("Cell1", s.row, {0, 0}, {100, 100});

        s.holder = harness.Create("Holder", canvasObject);
        Box("Far", s.holder, {0, 300}, {100, 100});
        SceneObject* shade = harness.Create("Shade", canvasObject);
        s.shade = shade->AddComponent<UIGroup>();
        Box("Veil", shade, {0, -100}, {100, 100});

        s.label = FittedText("Label", {-300, -300}, "ab", FitMode::Preferred);
        s.noteFit = FittedText("Note", {-300, -450}, "abcdef", FitMode::None)->GetComponent<FitToContent>();
        s.sprite.SetSize({100, 100});
        s.icon = FittedImage("Icon", {600, -300}, nullptr);
        s.badge = FittedImage("Badge", {600, -450}, &s.sprite);

        SceneObject* view = Box("View", nullptr, {600, 300}, {200, 200}, false);
        s.view = view->AddComponent<ScrollView>();
        s.view->SetMovement(ScrollMovement::Unrestricted);
        s.view->SetContent(RectOf(Box("Sheet", view, {150, 0}, {200, 200})));
        s.viewClip = view->AddComponent<ClipRect>();
        s.viewClip->SetEnabled(false);

        Box("Under", nullptr, {0, 0}, {100, 100});
        SceneObject* second = harness.Create("Second");
        s.second = second->AddComponent<Canvas>();
        s.second->SetSortOrder(1);
        Box("Cover", second, {0, 0}, {100, 100});
        s.lens = harness.Create("Lens")->AddComponent<Camera>();
        SceneObject* third = harness.Create("Third");
        auto* cameraCanvas = third->AddComponent<Canvas>();
        cameraCanvas->SetRenderMode(CanvasRenderMode::Camera);
        cameraCanvas->SetCamera(s.lens);
        Box("Mote", third, {0, 0}, {100, 100});

        s.spare = harness.Create("Spare");
        UIRect* spare = s.spare->AddComponent<UIRect>();
        spare->SetAnchorOffset({300, 300});
        spare->SetSizeOffset({100, 100});
        s.spare->AddComponent<Image>();
    }

    /// A text of font size 100 whose rectangle a fitter sizes along x (as `widthFit` says) and along y; 100 x 100
    /// before the first pass, with its pivot at its left edge.
    Text* FittedText(const std::string& name, Vector2 position, const std::string& text, FitMode widthFit)
    {
        SceneObject* o = Box(name, nullptr, position, {100, 100}, false);
        RectOf(o)->SetPivot({0, 0.5f});
        auto* fit = o->AddComponent<FitToContent>();
        fit->SetWidthFit(widthFit);
        fit->SetHeightFit(FitMode::Preferred);
        auto* t = o->AddComponent<Text>();
        t->SetFontSize(100);
        t->SetText(text);
        return t;
    }

    /// An image whose rectangle a fitter sizes to its sprite.
    Image* FittedImage(const std::string& name, Vector2 position, Sprite* sprite)
    {
        SceneObject* o = Box(name, nullptr, position, {0, 0}, false);
        auto* image = o->AddComponent<Image>();
        image->SetSprite(sprite);
        auto* fit = o->AddComponent<FitToContent>();
        fit->SetWidthFit(FitMode::Preferred);
        fit->SetHeightFit(FitMode::Preferred);
        return image;
    }

    std::string Under(int finger)
    {
        const PointerEvent* p = UIEvents::Pointer(finger);
        SceneObject* o = p ? p->enterObject.Get() : nullptr;
        return o ? o->Name() : "";
    }

    Screenful s;
};
} // namespace

TEST_P(LayoutChanges, are_seen_at_the_next_frame_by_a_finger_held_still)
{
    const ChangeCase& c = GetParam();
    Input::BeginTouch(0, c.at);
    harness.Frames(3);
    ASSERT_EQ(Under(0), c.before);
    c.change(s);
    harness.Frame();
    EXPECT_EQ(Under(0), c.after);
}

namespace
{
using S = Screenful;
const Vector2 highAt{660, 540};

// One case a line.
// clang-format off
const ChangeCase changeCases[] = {
    {"a_rectangle_moves", highAt, "High", "Low", [](S& s) { s.highRect->SetAnchorOffset({0, 200}); }},
    {"an_object_is_deactivated", highAt, "High", "Low", [](S& s) { s.high->SetActive(false); }},
    {"a_plain_parent_is_deactivated", {960, 840}, "Far", "", [](S& s) { s.holder->SetActive(false); }},
    {"an_object_is_destroyed", highAt, "High", "Low", [](S& s) { Destroy(s.high); }},
    {"a_graphic_is_disabled", highAt, "High", "Low", [](S& s) { s.highImage->SetEnabled(false); }},
    {"a_graphic_stops_being_hit_testable", highAt, "High", "Low", [](S& s) { s.highImage->SetHitTestable(false); }},
    {"siblings_change_order", highAt, "High", "Low", [](S& s) { s.high->MoveToIndex(0); }},
    {"an_object_moves_into_a_layout", {1360, 540}, "", "High", [](S& s) { s.high->SetParent(s.row, false); }},
    {"an_object_leaves_the_canvas", highAt, "High", "Low", [](S& s) { s.high->SetParent(nullptr, false); }},
    {"an_object_joins_the_canvas", {1260, 840}, "", "Spare", [](S& s) { s.spare->SetParent(s.canvasObject, false); }},
    {"an_object_is_scaled", {760, 540}, "", "High", [](S& s) { s.highPose->SetLocalScale({3, 3, 1}); }},
    {"an_object_is_rotated", {720, 540}, "", "High", [](S& s) { s.highPose->SetLocalEulerAngles({0, 0, 45}); }},
    {"the_canvas_scale_changes", {360, 540}, "", "High", [](S& s) { s.canvas->SetReferenceResolution({960, 540}); }},
    {"a_camera_viewport_changes", {480, 270}, "", "Mote", [](S& s) { s.lens->SetViewport({0, 0, 0.5f, 0.5f}); }},
    {"the_screen_size_changes", {330, 270}, "", "High", [](S&) { Screen::SetSize(960, 540); }},
    {"a_canvas_sort_order_changes", {960, 540}, "Cover", "Under", [](S& s) { s.second->SetSortOrder(-1); }},
    {"a_layout_setting_changes", {1335, 540}, "", "Cell1", [](S& s) { s.rowLayout->SetSpacing(50); }},
    {"a_layout_hint_changes", {1260, 540}, "Cell1", "", [](S& s) { s.cell0Hints->SetIgnoreLayout(true); }},
    {"a_fitter_setting_changes", {910, 90}, "", "Note", [](S& s) { s.noteFit->SetWidthFit(FitMode::Preferred); }},
    {"a_fitted_text_grows", {910, 240}, "", "Label", [](S& s) { s.label->SetText("abcdef"); }},
    {"a_fitted_text_gets_a_larger_font", {910, 240}, "", "Label", [](S& s) { s.label->SetFontSize(300); }},
    {"a_fitted_image_gets_a_sprite", {1560, 240}, "", "Icon", [](S& s) { s.icon->SetSprite(&s.sprite); }},
    {"a_fitted_sprite_grows", {1640, 90}, "", "Badge", [](S& s) { s.sprite.SetSize({200, 100}); }},
    {"a_group_stops_blocking_the_pointer", {960, 440}, "Veil", "", [](S& s) { s.shade->SetBlocksPointer(false); }},
    {"a_view_starts_clamping", {1760, 840}, "Sheet", "", [](S& s) { s.view->SetMovement(ScrollMovement::Clamped); }},
    {"a_clipping_mask_is_enabled", {1760, 840}, "Sheet", "", [](S& s) { s.viewClip->SetEnabled(true); }},
};
// clang-format on
} // namespace

INSTANTIATE_TEST_SUITE_P(EveryKind, LayoutChanges, testing::ValuesIn(changeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

namespace
{
class DrawList : public uitest::UiTest
{
protected:
    const UIDrawItem* ItemOf(const SceneObject* object)
    {
        for (const UIDrawItem& item : UILayout::DrawList())
            if (item.object == object)
                return &item;
        return nullptr;
    }
};
} // namespace

TEST_F(DrawList, shows_a_groups_new_opacity_and_a_graphics_own_from_the_next_frame)
{
    SceneObject* panel = harness.Create("Panel", canvasObject);
    auto* group = panel->AddComponent<UIGroup>();
    SceneObject* box = Box("Box", panel, {0, 0}, {100, 100});
    harness.Frame();
    group->SetAlpha(0.5f);
    Color tint = Color::White();
    tint.a = 0.5f;
    box->GetComponent<Image>()->SetColor(tint);
    harness.Frame();
    const UIDrawItem* item = ItemOf(box);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->Alpha(), 0.25f);
}
