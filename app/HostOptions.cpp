/*
 * Turns the command line into HostOptions and stops at the first fault with a message for the
 * user. ParseHostOptions sets the plain flags itself; an option that TakesValue knows goes with
 * the next argument to ReadValue, and a refusal there gets its wording from Expected. A new option
 * with a value therefore needs an entry in TakesValue and a branch in ReadValue, plus a line in
 * Expected if its value can be refused.
 */
#include "app/HostOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace blightgate
{
namespace
{
// The whole text must be the number: "10x" and "" are refused, as are values out of the type's range.
template <class T>
bool ReadWhole(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    // from_chars skips no leading space and takes no plus sign, so " 5" and "+5" are refused, and
    // so is "-1" for an unsigned type such as the seed.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ReadFinite(const std::string& text, double& out)
{
    // from_chars reads "inf" and "nan" as doubles. They must stop here, since a NaN would pass a
    // range test such as number < 0.
    return ReadWhole(text, out) && std::isfinite(out);
}

bool ReadLogLevel(const std::string& text, engine::LogKind& out)
{
    // ParseKind answers the fallback for an unknown name: two different fallbacks tell it apart.
    engine::LogKind a = engine::Log::ParseKind(text, engine::LogKind::Message);
    engine::LogKind b = engine::Log::ParseKind(text, engine::LogKind::Exception);
    out = a;
    // For "verbose" the two answers are Message and Exception, so it is refused; a known name
    // gives the same kind twice. The output is written even on refusal.
    return a == b;
}

// What a bad value of an option should have been, for its message.
const char* Expected(const std::string& option)
{
    static const char* const expected[][2] = {
        {"--seconds", "a finite number of seconds, at least 0"},
        {"--frames", "a whole number of frames, at least 0"},
        {"--dt", "a number of seconds in (0, 1]"},
        {"--seed", "a whole number from 0 to 18446744073709551615"},
        {"--log", "message, warning, error or exception"},
        {"--date", "a date YYYY-MM-DD"},
    };
    for (const auto& [name, what] : expected)
        if (option == name)
            return what;
    // Not reached for scene and folder options, since ReadValue accepts any text for them.
    return "";
}

// Applies one option that takes a value; false when the value is wrong.
bool ReadValue(const std::string& option, const std::string& v, HostOptions& o)
{
    double number = 0;
    long count = 0;
    if (option == "--scene")
        o.scene = v;
    else if (option == "--input")
        o.inputScript = v;
    else if (option == "--data-dir")
        o.dataDir = v;
    else if (option == "--data-from")
        o.dataFrom = v;
    else if (option == "--assets")
        o.assetsDir = v;
    else if (option == "--seconds")
    {
        if (!ReadFinite(v, number) || number < 0)
            return false;
        o.seconds = number;
    }
    else if (option == "--frames")
    {
        if (!ReadWhole(v, count) || count < 0)
            return false;
        o.frames = count;
    }
    else if (option == "--dt")
    {
        // The last test catches a value that is positive as a double but too small for a float:
        // 1e-60 would become a step of 0.
        if (!ReadFinite(v, number) || number <= 0 || number > 1 || static_cast<float>(number) <= 0)
            return false;
        o.dt = static_cast<float>(number);
    }
    else if (option == "--seed")
        return ReadWhole(v, o.seed);
    else if (option == "--log")
        return ReadLogLevel(v, o.logLevel);
    else if (option == "--date")
    {
        // Read into a local first, so the option stays unset when the date is wrong.
        engine::DateTime date;
        if (!ReadDate(v, date))
            return false;
        o.date = date;
    }
    return true;
}

// Must name each option that ReadValue handles. One missing here is reported as unknown; one named
// only here would be accepted and its value dropped, because ReadValue ends with true.
bool TakesValue(const std::string& option)
{
    for (const char* name : {"--scene", "--seconds", "--frames", "--dt", "--input", "--data-dir", "--data-from",
                             "--assets", "--seed", "--log", "--date"})
        if (option == name)
            return true;
    return false;
}
} // namespace

const char* HostUsage()
{
    return "usage: blightgate [--scene NAME] [--seconds S | --frames N] [--dt SECONDS] [--input SCRIPT]\n"
           "                  [--data-dir DIR] [--data-from DIR] [--assets DIR] [--seed N] [--log LEVEL]\n"
           "                  [--date YYYY-MM-DD] [--real-time] [--dump-ui] [--dump-world] [-h | --help]\n"
           "  LEVEL: message, warning, error or exception\n"
           "  exit status: 0 a clean run, 1 the run met an error, 2 a bad command line\n";
}

bool ReadDate(const std::string& text, engine::DateTime& date)
{
    // Fixes the length and the dashes first, so the substr calls below stay in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int year = 0, month = 0, day = 0;
    if (!ReadWhole(text.substr(0, 4), year) || !ReadWhole(text.substr(5, 2), month) ||
        !ReadWhole(text.substr(8, 2), day))
        return false;
    // Also refuses signed parts that the number reader lets through: "2024--1-05" has the right
    // shape but gives month -1.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February gains a day only in a leap year: 2024-02-29 passes with 28 + 1, while 2023-02-29
    // and 1900-02-29 are refused.
    if (day > days[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    date = engine::DateTime{year, month, day};
    return true;
}

std::string DefaultDataDir()
{
    // A variable that is set but empty counts as unset. With neither variable the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/blightgate";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/blightgate";
    return ".blightgate";
}

bool ParseHostOptions(int argc, char** argv, HostOptions& o, std::string& error)
{
    // Set before the loop so that --data-dir can override it.
    o.dataDir = DefaultDataDir();
    // The body moves i on past a value, so a value is not read again as an option, even if it
    // starts with dashes. An option given twice keeps the last value.
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            o.help = true;
        else if (arg == "--real-time")
            o.realTime = true;
        else if (arg == "--dump-ui")
            o.dumpUi = true;
        else if (arg == "--dump-world")
            o.dumpWorld = true;
        else if (!TakesValue(arg))
        {
            error = "unknown option " + arg;
            return false;
        }
        else if (i + 1 >= argc)
        {
            error = arg + " needs a value";
            return false;
        }
        else if (const std::string value = argv[++i]; !ReadValue(arg, value, o))
        {
            error = "bad value \"" + value + "\" for " + arg + ": expected " + Expected(arg);
            return false;
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (o.seconds && o.frames)
    {
        error = "--seconds and --frames exclude each other";
        return false;
    }
    return true;
}
} // namespace blightgate
