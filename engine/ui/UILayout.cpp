#include "engine/ui/UILayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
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
// What an object inherits from those above it. Walk takes it by value, so a group or mask affects
// its own subtree and not its siblings.
struct WalkState
{
    Canvas* canvas = nullptr;
    float alpha = 1;
    bool blocks = true;
    Rect clip;
    bool clipped = false;
};

/// An active object as the last pass found it. The pointer is only compared, never followed: the object may be
/// gone since.
struct Visit
{
    const SceneObject* object = nullptr;
    std::size_t children = 0;
    /// For an object whose rectangle the pass placed: its transform's change count and the rotation and scale
    /// it was placed with.
    bool placed = false;
    std::uint64_t version = 0;
    Affine2 turn;
};

struct LayoutState
{
    std::vector<UIDrawItem> items;
    std::vector<Canvas*> roots;
    std::vector<ScrollView*> scrolls;
    /// The walk of the last pass, in its order.
    std::vector<Visit> visits;
    std::uint64_t builtStamp = 0;
    std::uint64_t passes = 0;
    /// The last pass ended with rectangles still changing (a chain of nested fitters deeper than its rounds).
    bool unsettled = false;
    // Set while Rebuild runs, so a query made from inside a pass does not start another one and
    // reads the list as filled so far.
    bool running = false;
};

LayoutState& State()
{
    static LayoutState state;
    return state;
}

/// The object's UIRect, found by its exact type (cheaper than a cast per component).
UIRect* FindRect(const SceneObject& object)
{
    // UIRect is final, so comparing type addresses cannot miss a subclass.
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
    item.groupAlpha = state.alpha;
    State().items.push_back(item);
}

void NoteVisit(const SceneObject& object, const UIRect* placed)
{
    Visit& visit = State().visits.emplace_back();
    visit.object = &object;
    visit.children = object.ChildCount();
    if (placed)
    {
        visit.placed = true;
        visit.version = object.GetTransform()->Version();
        visit.turn = placed->RotationScale();
    }
}

/// Whether the transform of a visited object still gives its rectangle the rotation and scale it was placed
/// with. A move or a parent's move changes the transform's count but not those: the count is taken on.
bool SameTurn(const SceneObject& object, Visit& visit)
{
    std::uint64_t version = object.GetTransform()->Version();
    if (!visit.placed || version == visit.version)
        return true;
    const UIRect* rect = FindRect(object);
    if (!rect)
        return false;
    Affine2 turn = rect->RotationScale();
    if (turn.a != visit.turn.a || turn.b != visit.turn.b || turn.c != visit.turn.c || turn.d != visit.turn.d)
        return false;
    visit.version = version;
    return true;
}

/// Walks the tree as the pass does and compares it with the last pass's walk.
bool SameAsVisited(const SceneObject& object, std::vector<Visit>& visits, std::size_t& next)
{
    if (object.IsDestroyed() || !object.ActiveInTree())
        return true;
    if (next >= visits.size())
        return false;
    Visit& visit = visits[next++];
    std::size_t children = object.ChildCount();
    if (visit.object != &object || visit.children != children || !SameTurn(object, visit))
        return false;
    for (std::size_t i = 0; i < children; ++i)
        if (!SameAsVisited(*object.Child(i), visits, next))
            return false;
    return true;
}

bool TreeAsVisited()
{
    LayoutState& s = State();
    std::size_t next = 0;
    for (const Canvas* root : s.roots)
        if (!SameAsVisited(*root->GetSceneObject(), s.visits, next))
            return false;
    return next == s.visits.size();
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
    NoteVisit(object, root ? nullptr : rect);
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
    s.visits.clear();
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
    // A canvas without a camera sorts as an overlay, whatever its render mode says.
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
    s.unsettled = true;
    for (int round = 0; round < 3 && s.unsettled; ++round)
    {
        std::uint64_t before = UIStamp::Layout();
        Pass();
        s.unsettled = UIStamp::Layout() != before;
    }
    s.builtStamp = UIStamp::Layout();
    s.running = false;
}

void UILayout::EnsureCurrent()
{
    if (State().builtStamp != UIStamp::Layout())
        Rebuild();
}

void UILayout::Update()
{
    LayoutState& s = State();
    if (s.running)
        return;
    // The cheap checks first: the tree walk follows the roots of the last pass, which a changed setting (a
    // canvas going away) may have invalidated.
    if (s.builtStamp != UIStamp::Layout() || s.unsettled || !TreeAsVisited())
        Rebuild();
}

// The reference is to the shared list, which the next pass clears and refills.
const std::vector<UIDrawItem>& UILayout::DrawList()
{
    EnsureCurrent();
    return State().items;
}

// The clip is tested in screen pixels, the rectangle in the graphic's own space, so a rotated
// graphic is hit by its true shape and not by its bounding box.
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

float UIDrawItem::Alpha() const
{
    return groupAlpha * graphic->GetColor().a;
}

void UILayout::Reset()
{
    LayoutState& s = State();
    s.items.clear();
    s.roots.clear();
    s.scrolls.clear();
    s.visits.clear();
    s.builtStamp = 0;
    s.unsettled = false;
}
} // namespace engine
