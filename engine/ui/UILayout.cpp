#include "engine/ui/UILayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace engine
{
namespace
{
struct WalkState
{
    Canvas* canvas = nullptr;
    float alpha = 1;
    bool blocks = true;
    Rect clip;
    bool clipped = false;
};

struct LayoutState
{
    std::vector<UIDrawItem> items;
    std::vector<Canvas*> roots;
    std::vector<ScrollView*> scrolls;
    std::uint64_t builtStamp = 0;
    std::uint64_t passes = 0;
    bool running = false;
};

LayoutState& State()
{
    static LayoutState state;
    return state;
}

Rect Intersect(const Rect& a, const Rect& b)
{
    float xmin = Scalar::Max(a.XMin(), b.XMin());
    float ymin = Scalar::Max(a.YMin(), b.YMin());
    float xmax = Scalar::Max(xmin, Scalar::Min(a.XMax(), b.XMax()));
    float ymax = Scalar::Max(ymin, Scalar::Min(a.YMax(), b.YMax()));
    return Rect::FromCorners(xmin, ymin, xmax, ymax);
}

/// The object's UIRect, found by its exact type (cheaper than a cast per component).
UIRect* FindRect(const SceneObject& object)
{
    static const TypeInfo* rectType = &TypeOf<UIRect>();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        Component* c = object.ComponentAt(i);
        if (&c->Type() == rectType && !c->IsDestroyed())
            return static_cast<UIRect*>(c);
    }
    return nullptr;
}

void ApplyGroup(const UIGroup& group, WalkState& state)
{
    if (group.IgnoresOuterGroups())
    {
        state.alpha = group.Alpha();
        state.blocks = group.BlocksPointer();
        return;
    }
    state.alpha *= group.Alpha();
    state.blocks = state.blocks && group.BlocksPointer();
}

void ListGraphic(Graphic& graphic, SceneObject& object, const UIFrame& frame, const WalkState& state)
{
    UIDrawItem item;
    item.graphic = &graphic;
    item.object = &object;
    item.canvas = state.canvas;
    item.toLocal = frame.toScreen.Inverse();
    item.local = frame.local;
    item.clip = state.clip;
    item.clipped = state.clipped;
    item.hitTestable = graphic.HitTestable() && state.blocks;
    item.alpha = state.alpha * graphic.GetColor().a;
    State().items.push_back(item);
}

void Walk(SceneObject& object, const UIFrame& parent, WalkState state, const Canvas* root)
{
    if (object.IsDestroyed() || !object.ActiveInTree())
        return;
    UIRect* rect = FindRect(object);
    UIParts parts = rect ? rect->Parts() : UIParts::Of(object);
    UIFrame frame = parent;
    if (root)
    {
        frame = root->RootFrame();
        if (rect)
            rect->StoreFrame(frame);
    }
    else if (rect)
    {
        if (parts.fitter && parts.fitter->Enabled())
            parts.fitter->Fit(*rect, parent);
        frame = rect->PlaceIn(parent);
    }
    if (parts.layout && parts.layout->Enabled())
        parts.layout->Arrange();
    if (parts.group && parts.group->Enabled())
        ApplyGroup(*parts.group, state);
    if (parts.graphic && parts.graphic->Enabled())
        ListGraphic(*parts.graphic, object, frame, state);
    if (parts.mask && parts.mask->Enabled())
    {
        Rect area = frame.toScreen.ApplyRect(frame.local);
        state.clip = state.clipped ? Intersect(state.clip, area) : area;
        state.clipped = true;
    }
    if (parts.scroll && parts.scroll->Enabled())
        State().scrolls.push_back(parts.scroll);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Walk(*object.Child(i), frame, state, nullptr);
}

void Pass()
{
    LayoutState& s = State();
    ++s.passes;
    s.items.clear();
    s.scrolls.clear();
    s.roots.clear();
    for (Canvas* canvas : Canvas::ActiveCanvases())
        if (canvas->IsRoot())
            s.roots.push_back(canvas);
    std::sort(s.roots.begin(), s.roots.end(),
              [](const Canvas* a, const Canvas* b) { return UILayout::DrawsBefore(*a, *b); });
    for (Canvas* canvas : s.roots)
    {
        WalkState state;
        state.canvas = canvas;
        Walk(*canvas->GetSceneObject(), UIFrame{}, state, canvas);
    }
    for (ScrollView* scroll : s.scrolls)
        scroll->Settle();
}
} // namespace

bool UILayout::DrawsBefore(const Canvas& a, const Canvas& b)
{
    bool aOverlay = a.RenderMode() == CanvasRenderMode::Overlay || !a.GetCamera();
    bool bOverlay = b.RenderMode() == CanvasRenderMode::Overlay || !b.GetCamera();
    if (aOverlay != bOverlay)
        return !aOverlay;
    if (a.SortOrder() != b.SortOrder())
        return a.SortOrder() < b.SortOrder();
    return a.ActivationOrder() < b.ActivationOrder();
}

void UILayout::Rebuild()
{
    LayoutState& s = State();
    if (s.running)
        return;
    s.running = true;
    for (int round = 0; round < 3; ++round)
    {
        std::uint64_t before = UIStamp::Layout();
        Pass();
        if (UIStamp::Layout() == before)
            break;
    }
    s.builtStamp = UIStamp::Layout();
    s.running = false;
}

void UILayout::EnsureCurrent()
{
    if (State().builtStamp != UIStamp::Layout())
        Rebuild();
}

const std::vector<UIDrawItem>& UILayout::DrawList()
{
    EnsureCurrent();
    return State().items;
}

bool UILayout::Hits(const UIDrawItem& item, Vector2 screen)
{
    if (!item.hitTestable)
        return false;
    if (item.clipped && !item.clip.Contains(screen))
        return false;
    return item.local.Contains(item.toLocal.Apply(screen));
}

namespace
{
/// The hit on `item`, the `depth`-th entry of the draw list, at `screen`.
UIHit HitOf(const UIDrawItem& item, Vector2 screen, std::size_t depth)
{
    UIHit hit;
    hit.object = item.object;
    hit.graphic = item.graphic;
    hit.screenPosition = screen;
    hit.sortOrder = item.canvas ? item.canvas->SortOrder() : 0;
    hit.depth = static_cast<int>(depth);
    return hit;
}
} // namespace

void UILayout::HitTestAll(Vector2 screen, std::vector<UIHit>& out)
{
    out.clear();
    const std::vector<UIDrawItem>& items = DrawList();
    for (std::size_t i = items.size(); i-- > 0;)
        if (Hits(items[i], screen))
            out.push_back(HitOf(items[i], screen, i));
}

UIHit UILayout::HitTestTop(Vector2 screen)
{
    const std::vector<UIDrawItem>& items = DrawList();
    for (std::size_t i = items.size(); i-- > 0;)
        if (Hits(items[i], screen))
            return HitOf(items[i], screen, i);
    UIHit none;
    none.screenPosition = screen;
    return none;
}

std::uint64_t UILayout::PassCount()
{
    return State().passes;
}

void UILayout::Reset()
{
    LayoutState& s = State();
    s.items.clear();
    s.roots.clear();
    s.scrolls.clear();
    s.builtStamp = 0;
}
} // namespace engine
