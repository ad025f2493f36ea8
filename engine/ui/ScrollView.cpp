/*
 * Moves a content rectangle under a viewport in answer to drags, the wheel and position setters.
 * Bounds brings both rectangles into the viewport's space, where OutOfRange and ScrollFraction
 * compare them, and MoveContent turns a shift in that space into a new anchor offset. A drag runs
 * from OnDragBegin through OnDrag to OnDragEnd and shares its start point and start offset through
 * members. Pointer handlers compare the scroll fraction before and after, and raise onValueChanged
 * only on a difference.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace engine
{
namespace
{
// Offsets up to this size count as none, so rounding errors do not set the content moving.
constexpr float Tolerance = 0.001f;
} // namespace

const EnumInfo& DescribeEnum(ScrollMovement)
{
    // The numbers must match the order of the ScrollMovement enumerators.
    static const EnumInfo info{{{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}}};
    return info;
}

UIRect* ScrollView::Content() const
{
    return m_content.Get();
}

void ScrollView::SetContent(UIRect* content)
{
    if (m_content.Get() != content)
        UIStamp::TouchLayout(); // the pass keeps the content in range
    m_content = content;
}

UIRect* ScrollView::Viewport() const
{
    return m_viewport.Get();
}

void ScrollView::SetViewport(UIRect* viewport)
{
    if (m_viewport.Get() != viewport)
        UIStamp::TouchLayout();
    m_viewport = viewport;
}

const UIRect* ScrollView::ViewRect() const
{
    if (const UIRect* v = m_viewport.Get())
        return v;
    return GetComponent<UIRect>();
}

bool ScrollView::Bounds(Rect& content, Rect& view) const
{
    const UIRect* viewRect = ViewRect();
    const UIRect* contentRect = m_content.Get();
    if (!viewRect || !contentRect)
        return false;
    const UIFrame& vf = viewRect->Frame();
    const UIFrame& cf = contentRect->Frame();
    // Goes from content space to the screen and back into viewport space, so the two compare even
    // if their scales differ.
    content = (vf.toScreen.Inverse() * cf.toScreen).ApplyRect(cf.local);
    view = vf.local;
    return true;
}

void ScrollView::MoveContent(Vector2 delta)
{
    UIRect* content = m_content.Get();
    const UIRect* view = ViewRect();
    if (!content || !view || (delta.x == 0 && delta.y == 0))
        return;
    // Converted as a vector, without translation, because it is a shift. With the viewport at 2
    // pixels per unit and the content's parent at 4, a delta of 10 is 20 pixels and changes the
    // anchor offset by 5.
    Vector2 onScreen = view->Frame().toScreen.ApplyVector(delta);
    Vector2 inParent = content->ParentFrame().toScreen.Inverse().ApplyVector(onScreen);
    content->SetAnchorOffset(content->AnchorOffset() + inParent);
}

Vector2 ScrollView::OutOfRange(Vector2 delta) const
{
    Vector2 offset{};
    Rect content, view;
    if (m_movement == ScrollMovement::Unrestricted || !Bounds(content, view))
        return offset;
    // Bounds has succeeded, so the content is not null here.
    Vector2 pivot = m_content->Pivot();
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!(axis == 0 ? m_horizontal : m_vertical))
            continue;
        float min = content.Position()[axis] + delta[axis];
        float max = min + content.Size()[axis];
        // A content smaller than the view is held as if it were as large, around its pivot.
        float excess = view.Size()[axis] - content.Size()[axis];
        if (excess > 0)
        {
            // With view 100, content 60 and pivot 0.5, the excess of 40 widens the range by 20 on
            // each side, which holds the content in the middle. A pivot of 1 holds it at the far
            // edge.
            min -= excess * pivot[axis];
            max += excess * (1 - pivot[axis]);
        }
        // For a view from 0 to 100 and a content of 300: at 20 it leaves a gap at the start and
        // gets -20; at -250 it ends at 50 and gets +50.
        float toMin = view.Position()[axis] - min;
        float toMax = view.Position()[axis] + view.Size()[axis] - max;
        if (toMin < -Tolerance)
            offset[axis] = toMin;
        else if (toMax > Tolerance)
            offset[axis] = toMax;
    }
    return offset;
}

Vector2 ScrollView::ScrollFraction() const
{
    Rect content, view;
    if (!Bounds(content, view))
        return {};
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis)
    {
        float hidden = content.Size()[axis] - view.Size()[axis];
        float gap = view.Position()[axis] - content.Position()[axis];
        // With nothing hidden there is no range to divide by, so the result is 1 if the content
        // starts before the view and 0 otherwise. With 200 hidden, a gap of 50 gives 0.25.
        if (hidden <= Tolerance)
            out[axis] = gap > 0 ? 1.0f : 0.0f;
        else
            out[axis] = gap / hidden;
    }
    return out;
}

void ScrollView::SetAxisPosition(int axis, float value)
{
    Rect content, view;
    if (!Bounds(content, view))
        return;
    float hidden = content.Size()[axis] - view.Size()[axis];
    // Inverts ScrollFraction: with 200 hidden and the view starting at 0, a value of 0.25 puts the
    // content's start at -50. The value is not limited to 0..1.
    float target = view.Position()[axis] - value * hidden;
    Vector2 delta{};
    delta[axis] = target - content.Position()[axis];
    if (Scalar::Abs(delta[axis]) <= Tolerance)
        return;
    MoveContent(delta);
    onValueChanged.Invoke(ScrollFraction());
}

void ScrollView::SetScrollFraction(Vector2 position)
{
    // Each axis moves and notifies by itself, so one call can raise the event twice.
    SetAxisPosition(0, position.x);
    SetAxisPosition(1, position.y);
}

void ScrollView::SetScrollFractionX(float value)
{
    SetAxisPosition(0, value);
}

void ScrollView::SetScrollFractionY(float value)
{
    SetAxisPosition(1, value);
}

void ScrollView::OnDragBegin(const PointerEvent& event)
{
    const UIRect* view = ViewRect();
    if (!view || !m_content || !IsLive())
        return;
    m_dragging = true;
    // Measured from where the pointer went down: the content keeps up with the finger past the drag threshold.
    m_dragStartPointer = view->Frame().toScreen.Inverse().Apply(event.pressPosition);
    m_dragStartContent = m_content->AnchorOffset();
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    UIRect* content = m_content.Get();
    const UIRect* view = ViewRect();
    if (!m_dragging || !content || !view)
        return;
    Vector2 before = ScrollFraction();
    // Taken from the start of the drag and not from the last frame, so errors do not add up. A
    // clamped content dragged 30 past its edge stays there until the pointer has come back those
    // 30.
    Vector2 moved = view->Frame().toScreen.Inverse().Apply(event.position) - m_dragStartPointer;
    if (!m_horizontal)
        moved.x = 0;
    if (!m_vertical)
        moved.y = 0;
    Vector2 onScreen = view->Frame().toScreen.ApplyVector(moved);
    Vector2 inParent = content->ParentFrame().toScreen.Inverse().ApplyVector(onScreen);
    content->SetAnchorOffset(m_dragStartContent + inParent);
    // Elastic content may stay out of range here; OnDragEnd brings it back.
    if (m_movement == ScrollMovement::Clamped)
        MoveContent(OutOfRange({}));
    if (!(ScrollFraction() == before))
        onValueChanged.Invoke(ScrollFraction());
}

void ScrollView::OnDragEnd(const PointerEvent&)
{
    // Must come before Settle, which does nothing during a drag.
    m_dragging = false;
    Vector2 before = ScrollFraction();
    Settle();
    if (!(ScrollFraction() == before))
        onValueChanged.Invoke(ScrollFraction());
}

void ScrollView::OnScroll(const PointerEvent& event)
{
    if (!IsLive() || !m_content)
        return;
    // The wheel turned away from the user shows what lies above: the content moves down.
    Vector2 delta{event.scrollDelta.x, -event.scrollDelta.y};
    // A view that scrolls on one axis takes the stronger of the two wheel directions: when only
    // vertical, a delta of (3, -1) becomes (0, 3).
    if (m_vertical && !m_horizontal)
    {
        if (Scalar::Abs(delta.x) > Scalar::Abs(delta.y))
            delta.y = delta.x;
        delta.x = 0;
    }
    if (m_horizontal && !m_vertical)
    {
        if (Scalar::Abs(delta.y) > Scalar::Abs(delta.x))
            delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 before = ScrollFraction();
    MoveContent(delta * m_scrollSensitivity);
    // Elastic content is corrected at once too, since a wheel turn has no release to wait for.
    if (m_movement != ScrollMovement::Unrestricted)
        MoveContent(OutOfRange({}));
    if (!(ScrollFraction() == before))
        onValueChanged.Invoke(ScrollFraction());
}

void ScrollView::Settle()
{
    // Raises no event itself; OnDragEnd compares the position around the call.
    if (m_dragging || m_movement == ScrollMovement::Unrestricted || !IsLive())
        return;
    MoveContent(OutOfRange({}));
}

void ScrollView::DeclareFields(FieldList<ScrollView>& f)
{
    f.Add<&ScrollView::m_content>("content");
    f.Add<&ScrollView::m_viewport>("viewport");
    f.Add<&ScrollView::m_horizontal>("horizontal");
    f.Add<&ScrollView::m_vertical>("vertical");
    f.Add<&ScrollView::m_movement>("movement");
    f.Add<&ScrollView::m_scrollSensitivity>("scrollSensitivity");
}
} // namespace engine
