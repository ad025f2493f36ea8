/*
 * Converts between calendar dates and a single count of 100 ns ticks, and supplies the current
 * time in either form. Now and NowTicks share one path, which picks between the system's local
 * time and a set time that moves on with Time::RealTime. The set time is kept in one shared state,
 * so setting it affects all callers until UseSystem drops it.
 */
#include "engine/core/Clock.h"

#include "engine/core/Time.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace engine
{
namespace
{
constexpr std::int64_t TicksPerSecond = 10'000'000;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t UnixEpochDays = 719162;

struct ClockState
{
    // Empty means the system clock is followed; setAtRealTime is read only while this holds a
    // value.
    std::optional<std::int64_t> setTicks;
    double setAtRealTime = 0;
};

ClockState& State()
{
    static ClockState s;
    return s;
}

std::int64_t DaysFromCivil(int y, int m, int d)
{
    // Years are counted from March, so a leap day comes last in its year. 1970-01-01 becomes year
    // 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468; // days since 1970-01-01
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    // Integer division truncates toward zero, so a negative day count is shifted first to land in
    // the era below.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
} // namespace

std::int64_t Clock::ToTicks(const DateTime& t)
{
    std::int64_t days = DaysFromCivil(t.year, t.month, t.day) + UnixEpochDays;
    std::int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return seconds * TicksPerSecond + static_cast<std::int64_t>(t.millisecond) * 10'000;
}

DateTime Clock::FromTicks(std::int64_t ticks)
{
    DateTime t;
    std::int64_t seconds = ticks / TicksPerSecond;
    // Anything finer than a millisecond is dropped: 12,345 ticks give 1 ms.
    t.millisecond = static_cast<int>((ticks % TicksPerSecond) / 10'000);
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    CivilFromDays(days - UnixEpochDays, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::int64_t Clock::NowTicks()
{
    auto& s = State();
    // The real time passed since SetTicks is scaled to ticks, so 0.25 s adds 2,500,000.
    if (s.setTicks)
        return *s.setTicks + static_cast<std::int64_t>((Time::RealTime() - s.setAtRealTime) * TicksPerSecond);
    auto now = std::chrono::system_clock::now();
    std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    auto sub = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    DateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,        local.tm_hour,
               local.tm_min,         local.tm_sec,     static_cast<int>(sub)};
    return ToTicks(t);
}

DateTime Clock::Now()
{
    return FromTicks(NowTicks());
}

void Clock::SetTicks(std::int64_t ticks)
{
    State().setTicks = ticks;
    State().setAtRealTime = Time::RealTime();
}

void Clock::Set(const DateTime& date)
{
    SetTicks(ToTicks(date));
}

void Clock::UseSystem()
{
    State().setTicks.reset();
}
} // namespace engine
