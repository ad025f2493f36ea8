#pragma once

#include <string>

namespace engine
{
/// The shortest text that reads back as the same number, whatever the locale: "0.5", "-1", "-0", "1e+20", and
/// "0.1" for the float nearest 0.1. Infinities and NaN read "inf", "-inf" and "nan".
std::string FloatText(float value);
std::string FloatText(double value);
} // namespace engine
