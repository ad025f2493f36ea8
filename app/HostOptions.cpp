/*
 * Turns the command line into a HostOptions value and supplies the usage text and the default data
 * folder that go with it. ParseHostOptions begins with the defaults, lets each argument overwrite
 * one field in turn and checks the step length last. On failure it returns false with the reason
 * in the error string, and the options keep whatever was set before that point.
 */
#include "app/HostOptions.h"

#include "engine/input/InputScript.h"
#include "engine/ui/DumpUi.h"

#include <cstdio>

#include <cstdlib>
#include <stdexcept>

namespace blightgate
{
const char* HostUsage()
{
    return "usage: blightgate [--scene NAME] [--seconds S | --frames N] [--dt SECONDS] [--input SCRIPT]\n"
           "                  [--data-dir DIR] [--assets DIR] [--seed N] [--log LEVEL] [--real-time] [--dump-ui]\n"
           "  LEVEL: message, warning, error or exception\n";
}

std::string DefaultDataDir()
{
    // The second test treats a variable that is set but empty as unset; without it the folder
    // would become /blightgate at the filesystem root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/blightgate";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/blightgate";
    // With neither variable usable the folder is relative to the working directory.
    return ".blightgate";
}

bool ParseHostOptions(int argc, char** argv, HostOptions& o, std::string& error)
{
    // Set before the loop so that --data-dir can still replace it.
    o.dataDir = DefaultDataDir();
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // Takes the next argument as the value and moves i onto it, so the loop's own increment
        // then steps past it. The text is not examined: in "--scene --help" the scene is named
        // "--help".
        auto value = [&](std::string& out) -> bool
        {
            if (i + 1 >= argc)
            {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        try
        {
            // Flags without a value are tested first, because the value branch consumes an
            // argument for every other name, known or not. An unknown option in last place
            // therefore reports a missing value, not an unknown option.
            if (arg == "--help" || arg == "-h")
                o.help = true;
            else if (arg == "--real-time")
                o.realTime = true;
            else if (arg == "--dump-ui")
                o.dumpUi = true;
            else if (!value(v))
                return false;
            else if (arg == "--scene")
                o.scene = v;
            else if (arg == "--seconds")
                o.seconds = std::stod(v);
            else if (arg == "--frames")
                o.frames = std::stol(v);
            else if (arg == "--dt")
                o.dt = std::stof(v);
            else if (arg == "--input")
                o.inputScript = v;
            else if (arg == "--data-dir")
                o.dataDir = v;
            else if (arg == "--assets")
                o.assetsDir = v;
            else if (arg == "--seed")
                o.seed = std::stoull(v);
            else if (arg == "--log")
                o.logLevel = engine::Log::ParseKind(v, engine::LogKind::Message);
            else
            {
                error = "unknown option " + arg;
                return false;
            }
        }
        catch (const std::exception&)
        {
            // The number conversions throw on text that is not a number or is out of range, and v
            // still holds that text for the message.
            error = "bad value \"" + v + "\" for " + arg;
            return false;
        }
    }
    if (o.dt <= 0 || o.dt > 1)
    {
        error = "--dt must be in (0, 1]";
        return false;
    }
    return true;
}

void InstallHostInput(const HostOptions&) {}

void FinishHost(const HostOptions&) {}
} // namespace blightgate
