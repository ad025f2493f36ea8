/*
 * Both overloads pass their value to one template over std::to_chars, which without a precision
 * writes the shortest digits that round-trip.
 */
#include "engine/core/FloatText.h"

#include <charconv>

namespace engine
{
namespace
{
// F must stay the caller's type: 0.1f widened to double would give 0.10000000149011612 instead of
// 0.1.
template <class F>
std::string Shortest(F value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}
} // namespace

std::string FloatText(float value)
{
    return Shortest(value);
}

std::string FloatText(double value)
{
    return Shortest(value);
}
} // namespace engine
