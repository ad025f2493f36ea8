#include "engine/ui/UIEvents.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UILayout.h"

#include <algorithm>

namespace engine
{
namespace
{
/// Clicks closer together than this count as one series (double clicks).
constexpr double ClickSeriesSeconds = 0.3;

struct PointerState
{
    PointerEvent event;
    /// The objects the pointer is in, deepest first.
    std::vector<Ref<SceneObject>> hovered;
    /// The layout pass the current hit was found in (0: none): a pointer that stays where it was over a list that
    /// stayed the same has the same hit.
    std::uint64_t hitPass = 0;
    // Cleared at the start of Route and set by Hit, so a live pointer without it afterwards had no
    // input this frame.
    bool seen = false;
    bool alive = false;
};

struct RoutingState
{
    std::vector<PointerState> pointers;
    Ref<SceneObject> selected;
    float dragThreshold = 10.0f;
    bool mouseSeen = false;
    bool routing = false;
};

RoutingState& State()
{
    static RoutingState state;
    return state;
}

PointerState* Find(int id)
{
    for (PointerState& p : State().pointers)
        if (p.alive && p.event.pointerId == id)
            return &p;
    return nullptr;
}

PointerState& FindOrAdd(int id)
{
    if (PointerState* p = Find(id))
        return *p;
    for (PointerState& p : State().pointers)
        if (!p.alive)
        {
            p.hovered.clear();
            p.hitPass = 0;
            p.event = PointerEvent{};
            p.event.pointerId = id;
            p.alive = true;
            return p;
        }
    PointerState& p = State().pointers.emplace_back();
    p.event.pointerId = id;
    p.alive = true;
    return p;
}

bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* object)
{
    for (const SceneObject* o = object; o; o = o->Parent())
        if (o == ancestor)
            return true;
    return false;
}

bool Hovers(const PointerState& p, const SceneObject* object)
{
    for (const Ref<SceneObject>& h : p.hovered)
        if (h.Get() == object)
            return true;
    return false;
}

/// Exit for every hovered object that is not `target` or one of its parents, then enter for every object from
/// `target` up that is not hovered yet.
void UpdateHover(PointerState& p, SceneObject* target)
{
    PointerEvent& e = p.event;
    for (std::size_t i = 0; i < p.hovered.size();)
    {
        SceneObject* o = p.hovered[i].Get();
        if (o && target && IsAncestorOrSelf(o, target) && o->ActiveInTree())
        {
            ++i;
            continue;
        }
        p.hovered.erase(p.hovered.begin() + static_cast<std::ptrdiff_t>(i));
        if (o)
            UIEvents::Execute<PointerExitHandler>(
                o, [&](PointerExitHandler& h) { h.OnPointerExit(e); }, true);
    }
    e.enterObject = target;
    for (SceneObject* o = target; o; o = o->Parent())
    {
        if (Hovers(p, o))
            continue;
        p.hovered.push_back(o);
        UIEvents::Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
}

void Press(PointerState& p)
{
    PointerEvent& e = p.event;
    SceneObject* over = e.currentHit.Object();
    e.pressed = true;
    e.eligibleForClick = true;
    e.dragging = false;
    e.delta = {};
    e.pressPosition = e.position;
    e.pressHit = e.currentHit;

    SceneObject* control = UIEvents::FindHandler<SelectHandler>(over);
    if (control != UIEvents::Selected())
        UIEvents::SetSelected(control);

    SceneObject* pressed =
        UIEvents::ExecuteUp<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    if (!pressed)
        pressed = UIEvents::FindHandler<PointerClickHandler>(over);
    double now = Time::RealTime();
    if (pressed && pressed == e.pressObject.Get() && now - e.clickTime < ClickSeriesSeconds)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.pressObject = pressed;
    e.rawPressObject = over;
    e.dragObject = UIEvents::FindHandler<DragHandler>(over);
}

void Move(PointerState& p)
{
    PointerEvent& e = p.event;
    SceneObject* drag = e.dragObject.Get();
    if (!drag)
        return;
    bool moving = e.delta.LengthSquared() > 0;
    if (!e.dragging && moving)
    {
        float threshold = State().dragThreshold;
        // Compares squares to avoid a root: at threshold 10, a distance of (6, 8) from the press
        // gives 100 and starts the drag, while (6, 7) gives 85 and does not.
        if ((e.position - e.pressPosition).LengthSquared() >= threshold * threshold)
        {
            UIEvents::Execute<DragBeginHandler>(drag, [&](DragBeginHandler& h) { h.OnDragBegin(e); });
            e.dragging = true;
            SceneObject* pressed = e.pressObject.Get();
            // When the drag goes to another object, the pressed one gets its up now and loses the
            // click; clearing pressObject keeps Release from sending a second up. An object that
            // is both keeps its press and may still be clicked.
            if (pressed && pressed != drag)
            {
                UIEvents::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
                e.eligibleForClick = false;
                e.pressObject = nullptr;
                e.rawPressObject = nullptr;
            }
        }
    }
    // Read again because the handlers above may have changed the drag target.
    if (e.dragging && moving && (drag = e.dragObject.Get()))
        UIEvents::Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
}

void Release(PointerState& p, bool canceled)
{
    PointerEvent& e = p.event;
    SceneObject* pressed = e.pressObject.Get();
    if (pressed)
        UIEvents::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    SceneObject* clickTarget = UIEvents::FindHandler<PointerClickHandler>(e.currentHit.Object());
    // Press and release must resolve to the same object; a finger that slides off a button before
    // lifting gives it the up but no click.
    if (!canceled && pressed && pressed == clickTarget && e.eligibleForClick && !pressed->IsDestroyed())
    {
        e.clickTime = Time::RealTime();
        UIEvents::Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging)
        if (SceneObject* drag = e.dragObject.Get())
            UIEvents::Execute<DragEndHandler>(drag, [&](DragEndHandler& h) { h.OnDragEnd(e); });
    e.pressed = false;
    e.dragging = false;
    e.eligibleForClick = false;
    e.pressObject = nullptr;
    e.rawPressObject = nullptr;
    e.dragObject = nullptr;
}

/// A pressed object that went inactive gets its up (and drag end) at once: it will never see its release.
void DropInactive(PointerState& p)
{
    PointerEvent& e = p.event;
    SceneObject* pressed = e.pressObject.Get();
    SceneObject* drag = e.dragObject.Get();
    bool pressLost = pressed && !pressed->ActiveInTree();
    bool dragLost = drag && !drag->ActiveInTree();
    if (pressLost)
    {
        UIEvents::Execute<PointerUpHandler>(
            pressed, [&](PointerUpHandler& h) { h.OnPointerUp(e); }, true);
        e.pressObject = nullptr;
        e.rawPressObject = nullptr;
        e.eligibleForClick = false;
    }
    if (dragLost || (pressLost && drag == pressed))
    {
        if (e.dragging)
            UIEvents::Execute<DragEndHandler>(
                drag, [&](DragEndHandler& h) { h.OnDragEnd(e); }, true);
        e.dragObject = nullptr;
        e.dragging = false;
    }
    for (std::size_t i = 0; i < p.hovered.size();)
    {
        SceneObject* o = p.hovered[i].Get();
        if (o && o->ActiveInTree())
        {
            ++i;
            continue;
        }
        p.hovered.erase(p.hovered.begin() + static_cast<std::ptrdiff_t>(i));
        if (o)
            UIEvents::Execute<PointerExitHandler>(
                o, [&](PointerExitHandler& h) { h.OnPointerExit(e); }, true);
    }
    if (e.enterObject.Get() && !e.enterObject->ActiveInTree())
        e.enterObject = nullptr;
}

void Hit(PointerState& p, Vector2 position, Vector2 delta)
{
    p.seen = true;
    UILayout::EnsureCurrent();
    std::uint64_t pass = UILayout::PassCount();
    if (p.hitPass != pass || !(p.event.currentHit.screenPosition == position))
    {
        p.event.currentHit = UILayout::HitTestTop(position);
        p.hitPass = pass;
    }
    p.event.position = position;
    p.event.delta = delta;
}

void RouteTouch(const Touch& touch)
{
    bool began = touch.phase == TouchPhase::Began;
    bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    PointerState& p = FindOrAdd(touch.fingerId);
    if (began && p.event.pressed)
        Release(p, true); // the finger was lifted and put down again between two frames
    Hit(p, touch.position, began ? Vector2{} : touch.delta);
    UpdateHover(p, p.event.currentHit.Object());
    if (began)
        Press(p);
    else if (!ended && p.event.pressed)
        Move(p);
    if (ended)
    {
        Release(p, touch.phase == TouchPhase::Canceled);
        UpdateHover(p, nullptr);
        p.alive = false;
    }
}

void RouteMouse()
{
    RoutingState& s = State();
    Vector2 position = Input::MousePosition();
    if (!s.mouseSeen)
        s.mouseSeen = Input::MouseDelta().LengthSquared() > 0 || Input::ButtonHeld(0) || Input::ButtonReleased(0) ||
                      Input::ScrollDelta().LengthSquared() > 0 || position.LengthSquared() > 0;
    if (!s.mouseSeen)
        return;
    PointerState& p = FindOrAdd(PointerEvent::MouseId);
    Hit(p, position, Input::MouseDelta());
    p.event.scrollDelta = Input::ScrollDelta();
    UpdateHover(p, p.event.currentHit.Object());
    if (Input::ButtonPressed(0))
        Press(p);
    else if (Input::ButtonHeld(0) && p.event.pressed)
        Move(p);
    if (Input::ButtonReleased(0) && p.event.pressed)
        Release(p, false);
    if (p.event.scrollDelta.LengthSquared() > 0)
    {
        PointerEvent& e = p.event;
        UIEvents::ExecuteUp<ScrollHandler>(e.currentHit.Object(), [&](ScrollHandler& h) { h.OnScroll(e); });
    }
}
} // namespace

void UIEvents::Route()
{
    RoutingState& s = State();
    if (s.routing)
        return;
    s.routing = true;
    UILayout::Update();
    for (PointerState& p : s.pointers)
    {
        p.seen = false;
        if (p.alive)
            DropInactive(p);
    }
    for (const Touch& touch : Input::Touches())
        RouteTouch(touch);
    RouteMouse();
    // Pointers that went away without a release (the input was reset) end without a click.
    for (PointerState& p : s.pointers)
        if (p.alive && !p.seen)
        {
            if (p.event.pressed)
                Release(p, true);
            UpdateHover(p, nullptr);
            p.alive = false;
        }
    if (SceneObject* selected = s.selected.Get())
        Execute<KeyboardHandler>(selected, [](KeyboardHandler& h) { h.OnKeyboard(); });
    s.routing = false;
}

bool UIEvents::PointerOverUi(int pointerId)
{
    const PointerState* p = Find(pointerId);
    return p && p->event.enterObject.Get() != nullptr;
}

// The result points into the pointer list: read it at once, as later routing may move or reuse the
// slot.
const PointerEvent* UIEvents::Pointer(int pointerId)
{
    const PointerState* p = Find(pointerId);
    return p ? &p->event : nullptr;
}

void UIEvents::HitTestAll(Vector2 screen, std::vector<UIHit>& out)
{
    UILayout::HitTestAll(screen, out);
}

SceneObject* UIEvents::ObjectAt(Vector2 screen)
{
    return UILayout::HitTestTop(screen).Object();
}

SceneObject* UIEvents::Selected()
{
    return State().selected.Get();
}

void UIEvents::SetSelected(SceneObject* object)
{
    RoutingState& s = State();
    SceneObject* old = s.selected.Get();
    if (old == object)
        return;
    // Stored before the handlers run, so OnDeselect sees the new selection. If that handler
    // selects something else, the check below skips OnSelect for the object that was overtaken.
    s.selected = object;
    if (old)
        Execute<DeselectHandler>(
            old, [](DeselectHandler& h) { h.OnDeselect(); }, true);
    if (object && s.selected.Get() == object)
        Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

float UIEvents::DragThreshold()
{
    return State().dragThreshold;
}

void UIEvents::SetDragThreshold(float pixels)
{
    // Move squares the threshold, so a negative one would act like its positive value; 0 starts a
    // drag on the first movement.
    State().dragThreshold = pixels < 0 ? 0 : pixels;
}

// Drops pointers and selection without sending exit, up or deselect.
void UIEvents::Reset()
{
    RoutingState& s = State();
    s.pointers.clear();
    s.selected = nullptr;
    s.dragThreshold = 10.0f;
    s.mouseSeen = false;
    s.routing = false;
}
} // namespace engine
