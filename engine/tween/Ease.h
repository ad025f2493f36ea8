#pragma once

namespace engine
{
struct EnumInfo;

/// Easing curves over progress in [0, 1]: each maps 0 to 0 and 1 to 1. "In" curves start slowly, "Out" curves end
/// slowly, "InOut" do both. Back and Elastic overshoot; Bounce rebounds at the end.
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
const EnumInfo& DescribeEnum(Ease);

/// The eased value of progress `t` (clamped to [0, 1]).
float EaseValue(Ease ease, float t);
} // namespace engine
