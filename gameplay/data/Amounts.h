#pragma once

// The bounds of the amounts a progress record holds, far above what play reaches, and the arithmetic that keeps
// a sum of them inside its bound instead of overflowing 32 bits.

#include <algorithm>
#include <cstdint>

namespace Amounts
{
/// The most coins the backpack or the stash holds.
constexpr std::int32_t MaxCoins = 999'999'999;
/// The most experience the progress record keeps.
constexpr std::int32_t MaxExp = 999'999'999;
/// The highest price of an item (of one unit of a stack).
constexpr std::int32_t MaxPrice = 999'999'999;

/// `value` held to 0..`max`.
constexpr std::int32_t Held(std::int64_t value, std::int32_t max)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, max));
}

/// A non-negative real amount as a whole one, truncated and held to 0..`max` (NaN gives 0).
constexpr std::int32_t Held(double value, std::int32_t max)
{
    if (!(value > 0))
        return 0;
    return value >= max ? max : static_cast<std::int32_t>(value);
}

/// `to` + `amount`, held to 0..`max`.
constexpr std::int32_t Add(std::int32_t to, std::int64_t amount, std::int32_t max)
{
    return Held(static_cast<std::int64_t>(to) + amount, max);
}
} // namespace Amounts
