/*
 * Holds a number between two limits and mirrors it in the anchors of a fill and a handle
 * rectangle. New values from code and from the pointer go through Set, which clamps, drops
 * unchanged values, updates the anchors and then notifies. A pointer position is first turned into
 * a fraction of the track's length. Values read from a file bypass Set: OnUIAwake limits them and
 * OnUIEnable shows them.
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
    // The limits are sorted first, so a minimum above the maximum still gives a valid range.
    float lo = Mathf::Min(m_minValue, m_maxValue);
    float hi = Mathf::Max(m_minValue, m_maxValue);
    float v = Mathf::Clamp(value, lo, hi);
    return m_wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float value, bool notify)
{
    float v = Clamp(value);
    // Stopping here also ends the recursion when a listener sets the same value again.
    if (v == m_value)
        return;
    m_value = v;
    ShowValue();
    if (notify)
        onValueChanged.Invoke(m_value);
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

float Slider::NormalizedValue() const
{
    if (m_minValue == m_maxValue)
        return 0;
    return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::SetNormalizedValue(float value)
{
    SetValue(Mathf::Lerp(m_minValue, m_maxValue, value));
}

void Slider::SetMinValue(float value)
{
    m_minValue = value;
    Set(m_value, true);
    // Needed even when Set returns early, because the fraction depends on the limits: a value of 6
    // in 0..10 shows at 0.6, but at 0.5 once the minimum is 2.
    ShowValue();
}

void Slider::SetMaxValue(float value)
{
    m_maxValue = value;
    Set(m_value, true);
    ShowValue();
}

void Slider::SetWholeNumbers(bool whole)
{
    m_wholeNumbers = whole;
    Set(m_value, true);
    ShowValue();
}

void Slider::SetDirection(SliderDirection direction)
{
    m_direction = direction;
    ShowValue();
}

UIRect* Slider::FillRect() const
{
    return m_fillRect.Get();
}

void Slider::SetFillRect(UIRect* rect)
{
    m_fillRect = rect;
    ShowValue();
}

UIRect* Slider::HandleRect() const
{
    return m_handleRect.Get();
}

void Slider::SetHandleRect(UIRect* rect)
{
    m_handleRect = rect;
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
    if (UIRect* fill = m_fillRect.Get())
    {
        Vector2 min = fill->AnchorMin(), max = fill->AnchorMax();
        // Only the slider's axis is changed; the anchors across it stay as laid out. At a fraction
        // of 0.3 the fill spans 0..0.3, or 0.7..1 when reversed, with the handle at 0.7.
        min[axis] = Reversed() ? 1 - t : 0;
        max[axis] = Reversed() ? 1 : t;
        fill->SetAnchors(min, max);
    }
    if (UIRect* handle = m_handleRect.Get())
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
    // The handle's parent is preferred; the fill's is tried when there is no handle or its parent
    // has no UIRect.
    for (const UIRect* part : {m_handleRect.Get(), m_fillRect.Get()})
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
    // On a track starting at -50 with a length of 200, a pointer at 0 gives 0.25, or 0.75 when
    // reversed. Clamping keeps a pointer beyond the ends at the limit.
    float t = Mathf::Clamp01((local[axis] - frame.local.Position()[axis]) / length);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    // The base method must still run, as it records the pressed state.
    Selectable::OnPointerDown(event);
    if (IsInteractable())
        FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event)
{
    // Checked on each drag event, so a slider that becomes non-interactable in mid-drag stops
    // following.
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
    ShowValue();
}

void Slider::DeclareFields(FieldList<Slider>& f)
{
    f.Add<&Slider::m_minValue>("minValue");
    f.Add<&Slider::m_maxValue>("maxValue");
    f.Add<&Slider::m_wholeNumbers>("wholeNumbers");
    f.Add<&Slider::m_value>("value");
    f.Add<&Slider::m_direction>("direction");
    f.Add<&Slider::m_fillRect>("fillRect");
    f.Add<&Slider::m_handleRect>("handleRect");
}
} // namespace engine
