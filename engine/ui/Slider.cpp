/*
 * Keeps a number between two limits and shows it by moving the anchors of a fill and a knob.
 * Changes from code and from the pointer meet in Set, which limits the value, updates the display
 * and then notifies. Pointer positions become a fraction of the track first, and ShowValue turns
 * the value back into such a fraction for the anchors.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

#include <cmath>

namespace engine
{
const EnumInfo& DescribeEnum(SliderDirection)
{
    static const EnumInfo info{{{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}}};
    return info;
}

float Slider::Clamp(float value) const
{
    // The limits may be given in either order: a min of 10 and a max of 0 still allow 0 to 10, and
    // NormalizedValue then runs from 10 down to 0.
    float lo = Scalar::Min(m_minValue, m_maxValue);
    float hi = Scalar::Max(m_minValue, m_maxValue);
    float v = Scalar::Clamp(value, lo, hi);
    return m_integerSteps ? std::round(v) : v;
}

void Slider::Set(float value, bool notify)
{
    float v = Clamp(value);
    // Compared after limiting, so pushing past an end the slider already rests on raises no event.
    if (v == m_value)
        return;
    m_value = v;
    // Shown before the event goes out, so listeners find the fill and knob already moved.
    ShowValue();
    if (notify)
        onValueChanged.Invoke(m_value);
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueSilently(float value)
{
    Set(value, false);
}

float Slider::NormalizedValue() const
{
    // Equal limits leave no range to take a fraction of.
    if (m_minValue == m_maxValue)
        return 0;
    return Scalar::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::SetNormalizedValue(float value)
{
    SetValue(Scalar::Lerp(m_minValue, m_maxValue, value));
}

void Slider::SetMinValue(float value)
{
    m_minValue = value;
    Set(m_value, true);
    // Set returns early when the value still fits, yet its place has changed: 5 moves from 0.5 to
    // 0.25 when the max goes from 10 to 20.
    ShowValue();
}

void Slider::SetMaxValue(float value)
{
    m_maxValue = value;
    Set(m_value, true);
    ShowValue();
}

void Slider::SetIntegerSteps(bool whole)
{
    m_integerSteps = whole;
    Set(m_value, true);
    ShowValue();
}

void Slider::SetDirection(SliderDirection direction)
{
    m_direction = direction;
    ShowValue();
}

UIRect* Slider::FillArea() const
{
    return m_fillArea.Get();
}

void Slider::SetFillArea(UIRect* rect)
{
    m_fillArea = rect;
    ShowValue();
}

UIRect* Slider::Knob() const
{
    return m_knob.Get();
}

void Slider::SetKnob(UIRect* rect)
{
    m_knob = rect;
    ShowValue();
}

int Slider::Axis() const
{
    return m_direction == SliderDirection::LeftToRight || m_direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const
{
    return m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom;
}

void Slider::ShowValue() const
{
    int axis = Axis();
    float t = NormalizedValue();
    if (UIRect* fill = m_fillArea.Get())
    {
        Vector2 min = fill->AnchorMin(), max = fill->AnchorMax();
        // The fill grows from the starting end: at 0.25 it spans 0 to 0.25, or 0.75 to 1 when
        // reversed. Anchors on the other axis are kept.
        min[axis] = Reversed() ? 1 - t : 0;
        max[axis] = Reversed() ? 1 : t;
        fill->SetAnchors(min, max);
    }
    if (UIRect* handle = m_knob.Get())
    {
        Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = Reversed() ? 1 - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::FollowPointer(Vector2 screen)
{
    // The track is the rectangle the handle (or the fill) moves in.
    const UIRect* track = nullptr;
    // The knob's parent is tried first, then the fill's; the assignment inside the condition is
    // intended and ends the search at the first parent with a UIRect.
    for (const UIRect* part : {m_knob.Get(), m_fillArea.Get()})
        if (part && part->GetSceneObject()->Parent())
            if ((track = part->GetSceneObject()->Parent()->GetComponent<UIRect>()))
                break;
    if (!track)
        track = GetComponent<UIRect>();
    if (!track)
        return;
    const UIFrame& frame = track->Frame();
    Vector2 local = frame.toScreen.Inverse().Apply(screen);
    int axis = Axis();
    float length = frame.local.Size()[axis];
    if (length <= 0)
        return;
    // On a track from -100 with length 200, a local 50 gives 0.75, or 0.25 when reversed. Pointers
    // beyond the track hold at its ends.
    float t = Scalar::Saturate((local[axis] - frame.local.Position()[axis]) / length);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    Control::OnPointerDown(event);
    // The value jumps to the pressed point at once, without waiting for a drag.
    if (IsInteractable())
        FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event)
{
    if (IsInteractable())
        FollowPointer(event.position);
}

void Slider::OnUIAwake()
{
    // A value read from a file obeys the same limits as one set in code.
    m_value = Clamp(m_value);
}

void Slider::OnUIEnable()
{
    // OnUIAwake changes the value without showing it, so the fill and knob are brought in line
    // here.
    ShowValue();
}

void Slider::DeclareFields(FieldList<Slider>& f)
{
    f.Add<&Slider::m_minValue>("minValue");
    f.Add<&Slider::m_maxValue>("maxValue");
    f.Add<&Slider::m_integerSteps>("integerSteps");
    f.Add<&Slider::m_value>("value");
    f.Add<&Slider::m_direction>("direction");
    f.Add<&Slider::m_fillArea>("fillArea");
    f.Add<&Slider::m_knob>("knob");
}
} // namespace engine
