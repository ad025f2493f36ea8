#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvent.h"

#include <vector>

namespace engine
{
/// Pointer routing and the UI's pointer queries.
///
/// Each frame (frame step 2) the touches of engine::Input, each by its finger id, and the mouse, a pointer of its
/// own (PointerEvent::MouseId, its left button; routed once it has moved or pressed), are routed to the topmost
/// hit-testable graphic under them:
/// - enter and exit follow the object under the pointer and its parents (a finger only while it is down);
/// - a press sends down to the nearest object with a down handler (else the press goes to the nearest object
///   with a click handler) and selects the nearest object with a select handler;
/// - the pressed object keeps its pointer until release, also when the pointer leaves it; a release sends up to it
///   and, when the pointer is still over that same handler, a click;
/// - a drag begins once the pointer is the drag threshold away from where it went down (the drag target is the
///   nearest object with a drag handler); then drag each frame it moves and drag end at release. A drag that
///   begins on another object than the pressed one ends the press without a click;
/// - the mouse wheel scrolls the nearest object with a scroll handler;
/// - when the pressed object becomes inactive, it gets its up (and its drag end), objects under the pointer that
///   became inactive get their exit, and the press is over.
/// Handlers run through the engine's guard: an exception is logged and routing goes on.
class UIEvents
{
public:
    /// Routes this frame's pointers (the engine's frame step 2).
    static void Route();

    /// Whether the pointer with that id (a finger id, or PointerEvent::MouseId) was over a UI object when it was
    /// last routed; false for a pointer that is not down (fingers) or never seen.
    static bool PointerOverUi(int pointerId = PointerEvent::MouseId);
    /// The routed state of a pointer, or null; valid until the next routing.
    static const PointerEvent* Pointer(int pointerId);
    /// Every UI graphic under `screen`, topmost first.
    static void HitTestAll(Vector2 screen, std::vector<UIHit>& out);
    /// The topmost UI object under `screen`, or null.
    static SceneObject* ObjectAt(Vector2 screen);

    /// The selected object (the last pressed object with a select handler), or null.
    static SceneObject* Selected();
    /// Selects `object` (null: nothing); the old one gets its deselect, the new one its select.
    static void SetSelected(SceneObject* object);

    /// Pixels a pointer must move from where it went down before a drag begins (>= 0); 10 by default.
    static float DragThreshold();
    static void SetDragThreshold(float pixels);

    /// The nearest object from `start` up its parents with an active and enabled H, or null.
    template <class H>
    static SceneObject* FindHandler(SceneObject* start);
    /// Calls `call(H&)` on every H of `target` (active and enabled ones, or every one when `includeInactive`), each
    /// through the engine's guard. Returns whether there was one.
    template <class H, class F>
    static bool Execute(SceneObject* target, F&& call, bool includeInactive = false);
    /// Execute on the nearest object up from `start` that has an H; returns that object or null.
    template <class H, class F>
    static SceneObject* ExecuteUp(SceneObject* start, F&& call);

    static void Reset();
};

template <class H>
SceneObject* UIEvents::FindHandler(SceneObject* start)
{
    for (SceneObject* o = start; o; o = o->Parent())
    {
        if (o->IsDestroyed())
            return nullptr;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
        {
            Component* c = o->ComponentAt(i);
            if (!c->IsDestroyed() && dynamic_cast<H*>(c) && c->IsLive())
                return o;
        }
    }
    return nullptr;
}

template <class H, class F>
bool UIEvents::Execute(SceneObject* target, F&& call, bool includeInactive)
{
    if (!target || target->IsDestroyed())
        return false;
    bool any = false;
    // By index: a handler may add or remove components.
    for (std::size_t i = 0; i < target->ComponentCount(); ++i)
    {
        Component* c = target->ComponentAt(i);
        if (c->IsDestroyed() || (!includeInactive && !c->IsLive()))
            continue;
        if (H* handler = dynamic_cast<H*>(c))
        {
            any = true;
            Engine::Guard([&] { call(*handler); });
        }
    }
    return any;
}

template <class H, class F>
SceneObject* UIEvents::ExecuteUp(SceneObject* start, F&& call)
{
    SceneObject* target = FindHandler<H>(start);
    if (target)
        Execute<H>(target, std::forward<F>(call));
    return target;
}
} // namespace engine
