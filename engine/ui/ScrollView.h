#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UIComponent.h"

namespace engine
{
struct EnumInfo;
class UIRect;

enum class ScrollMovement
{
    Unrestricted, ///< the content may be moved anywhere
    Elastic,      ///< may be dragged past its edges, and settles back inside when let go
    Clamped,      ///< never leaves the viewport's bounds
};
const EnumInfo& DescribeEnum(ScrollMovement);

/// A scroll view: the content rectangle moves inside the viewport rectangle (its own rectangle when none is set)
/// by dragging and by the mouse wheel, along the axes that are enabled. The normalised position is 0 at the left
/// and bottom and 1 at the right and top of the scroll range. Put a ClipRect on the viewport to clip hits to it.
/// There is no inertia: the content stops when the pointer does.
class ScrollView final : public UIComponent,
                         public DragBeginHandler,
                         public DragHandler,
                         public DragEndHandler,
                         public ScrollHandler
{
    ENGINE_COMPONENT(ScrollView, UIComponent)
public:
    /// Raised with the normalised position after the content moved by the pointer or by a setter.
    Event<Vector2> onValueChanged;

    UIRect* Content() const;
    void SetContent(UIRect* content);
    UIRect* Viewport() const;
    void SetViewport(UIRect* viewport);
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool enabled) { SetLaidOut(m_horizontal, enabled); }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool enabled) { SetLaidOut(m_vertical, enabled); }
    ScrollMovement Movement() const { return m_movement; }
    void SetMovement(ScrollMovement type) { SetLaidOut(m_movement, type); }
    /// Reference pixels moved per wheel notch.
    float ScrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float pixels) { m_scrollSensitivity = pixels; }

    /// 0..1 on each axis (outside when an unrestricted or elastic content lies past its range).
    Vector2 ScrollFraction() const;
    void SetScrollFraction(Vector2 position);
    float ScrollFractionX() const { return ScrollFraction().x; }
    void SetScrollFractionX(float value);
    float ScrollFractionY() const { return ScrollFraction().y; }
    void SetScrollFractionY(float value);
    bool IsDragging() const { return m_dragging; }

    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

    /// Keeps a clamped or released elastic content inside its range (the layout pass, toolkit internal).
    void Settle();

    static void DeclareFields(FieldList<ScrollView>& f);

private:
    const UIRect* ViewRect() const;
    /// The content's and the viewport's rectangles in the viewport's own space.
    bool Bounds(Rect& content, Rect& view) const;
    /// Moves the content by `delta`, in the viewport's units.
    void MoveContent(Vector2 delta);
    /// The move that brings the content (moved by `delta`) back inside its range.
    Vector2 OutOfRange(Vector2 delta) const;
    void SetAxisPosition(int axis, float value);

    Ref<UIRect> m_content;
    Ref<UIRect> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    ScrollMovement m_movement = ScrollMovement::Elastic;
    float m_scrollSensitivity = 20.0f;

    bool m_dragging = false;
    Vector2 m_dragStartPointer;
    Vector2 m_dragStartContent;
};
} // namespace engine
