#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <optional>
#include <string>

namespace blightgate
{
/// Without --seconds, --frames or a script's end time the host runs this long (seconds).
constexpr double DefaultRunSeconds = 5;

struct HostOptions
{
    std::string scene = "Menu";
    std::optional<double> seconds; ///< unscaled seconds to run, finite and >= 0
    std::optional<long> frames;    ///< exactly this many frames (excludes `seconds`)
    float dt = 1.0f / 60.0f;       ///< the fixed frame step, in (0, 1] s
    std::string inputScript;
    std::string dataDir;
    std::string dataFrom; ///< a folder copied into `dataDir` before the start
    std::string assetsDir = BLIGHTGATE_ASSETS_DIR;
    std::uint64_t seed = 1;
    engine::LogKind logLevel = engine::LogKind::Message;
    /// The local date the game sees (its clock starts at midnight of it); none: the system clock.
    std::optional<engine::DateTime> date;
    bool realTime = false;
    bool dumpUi = false;
    bool dumpWorld = false;
    bool help = false;
};

/// Reads the command line; false with `error` set when it is wrong (an unknown option, a missing or bad value).
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);
const char* HostUsage();
/// Reads a date "YYYY-MM-DD" (a real day of the calendar, years 1 to 9999); false when it is not one.
bool ReadDate(const std::string& text, engine::DateTime& date);
/// The default persistent folder: $XDG_DATA_HOME/blightgate or ~/.local/share/blightgate.
std::string DefaultDataDir();
} // namespace blightgate
