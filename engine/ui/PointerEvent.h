#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

namespace engine
{
class Graphic;

/// One graphic under a screen point.
struct UIHit
{
    /// The graphic's object.
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    /// The point that was tested, screen pixels.
    Vector2 screenPosition;
    /// The sort order of the graphic's root canvas.
    int sortOrder = 0;
    /// Place in the draw order: higher is drawn later, above.
    int depth = -1;

    SceneObject* Object() const { return object.Get(); }
    bool IsValid() const { return object.Get() != nullptr; }
};

/// The state of one pointer (a finger by its id, or the mouse) as the handlers see it.
struct PointerEvent
{
    /// The mouse's pointer id; fingers use their finger ids (>= 0).
    static constexpr int MouseId = -1;

    int pointerId = 0;
    /// Position now, screen pixels.
    Vector2 position;
    /// Movement since the pointer's previous frame, pixels.
    Vector2 delta;
    /// Where the pointer went down, pixels.
    Vector2 pressPosition;
    /// Scroll of this frame (the mouse wheel: y in notches).
    Vector2 scrollDelta;

    /// The topmost UI object under the pointer now (null: none).
    Ref<SceneObject> enterObject;
    /// The object handling the press (the nearest object with a down or click handler), null when none.
    Ref<SceneObject> pressObject;
    /// The object hit at the press, before any search for a handler.
    Ref<SceneObject> rawPressObject;
    /// The object receiving the drag events (null: none).
    Ref<SceneObject> dragObject;
    UIHit currentHit;
    UIHit pressHit;

    bool pressed = false;
    bool dragging = false;
    /// A release over the press object now is a click.
    bool eligibleForClick = false;
    /// Clicks in quick succession (1 for a single click).
    int clickCount = 0;
    /// Real time of the last click, seconds.
    double clickTime = 0;

    bool IsMouse() const { return pointerId == MouseId; }
};

// Handlers: a component implements the interfaces for the events it takes. An event goes to the topmost object
// under the pointer and, when that object has no handler of its kind, to the nearest parent that has one; there
// every active and enabled component with that handler receives it, in component order.

class PointerEnterHandler
{
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class PointerExitHandler
{
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class PointerDownHandler
{
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler
{
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

/// A press and a release over the same handler.
class PointerClickHandler
{
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

/// The pointer moved the drag threshold away from where it went down.
class DragBeginHandler
{
public:
    virtual ~DragBeginHandler() = default;
    virtual void OnDragBegin(const PointerEvent& event) = 0;
};

/// Each frame the pointer moves while dragging.
class DragHandler
{
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

class DragEndHandler
{
public:
    virtual ~DragEndHandler() = default;
    virtual void OnDragEnd(const PointerEvent& event) = 0;
};

/// The mouse wheel turned over the object.
class ScrollHandler
{
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& event) = 0;
};

/// A press made this object the selected one (UIEvents::Selected).
class SelectHandler
{
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};

/// Another object (or none) became the selected one.
class DeselectHandler
{
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
} // namespace engine

namespace engine
{
/// Each frame while its object is the selected one, after the pointers were routed: reads this frame's keys.
class KeyboardHandler
{
public:
    virtual ~KeyboardHandler() = default;
    virtual void OnKeyboard() = 0;
};
} // namespace engine
