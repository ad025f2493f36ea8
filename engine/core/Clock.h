#pragma once

#include <cstdint>

namespace engine
{
struct DateTime
{
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

/// The local date and time. Tests and the host may set it; a set clock then advances with real time.
class Clock
{
public:
    /// Ticks of 100 ns since the start of year 1 (local time).
    static std::int64_t NowTicks();
    static DateTime Now();
    static void SetTicks(std::int64_t ticks);
    static void Set(const DateTime& date);
    /// Follows the system clock again.
    static void UseSystem();

    static std::int64_t ToTicks(const DateTime& date);
    static DateTime FromTicks(std::int64_t ticks);
};
} // namespace engine
