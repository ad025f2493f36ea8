#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Control.h"

namespace engine
{
struct EnumInfo;
class UIRect;

enum class SliderDirection
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom,
};
const EnumInfo& DescribeEnum(SliderDirection);

/// A value between a minimum and a maximum, set by code or by pressing and dragging along the slider. The value is
/// always clamped to [min, max] (and rounded to whole numbers when asked); the value-changed event is raised only
/// when the value changes. The fill rectangle's anchors span the value, the handle's anchors sit at it.
class Slider final : public Control, public DragHandler
{
    ENGINE_COMPONENT(Slider, Control)
public:
    /// Raised with the new value, only on a change.
    Event<float> onValueChanged;

    float Value() const { return m_value; }
    void SetValue(float value);
    void SetValueSilently(float value);
    /// The value as a fraction of [min, max], 0..1 (0 when min equals max).
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    float MinValue() const { return m_minValue; }
    /// Sets the minimum; the value is clamped again (notifying when it changes).
    void SetMinValue(float value);
    float MaxValue() const { return m_maxValue; }
    void SetMaxValue(float value);
    bool IntegerSteps() const { return m_integerSteps; }
    void SetIntegerSteps(bool whole);
    SliderDirection Direction() const { return m_direction; }
    void SetDirection(SliderDirection direction);

    UIRect* FillArea() const;
    void SetFillArea(UIRect* rect);
    UIRect* Knob() const;
    void SetKnob(UIRect* rect);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    static void DeclareFields(FieldList<Slider>& f);

private:
    void OnUIAwake() override;
    void OnUIEnable() override;
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void ShowValue() const;
    void FollowPointer(Vector2 screen);
    int Axis() const;
    bool Reversed() const;

    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_integerSteps = false;
    float m_value = 0;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    Ref<UIRect> m_fillArea;
    Ref<UIRect> m_knob;
};
} // namespace engine
