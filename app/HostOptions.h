#pragma once

#include "engine/core/Log.h"

#include <string>

namespace blightgate
{
struct HostOptions
{
    std::string scene = "Menu";
    double seconds = 5;
    long frames = -1; ///< when >= 0, run exactly this many frames instead of `seconds`
    float dt = 1.0f / 60.0f;
    std::string inputScript;
    std::string dataDir;
    std::string assetsDir = BLIGHTGATE_ASSETS_DIR;
    unsigned long long seed = 1;
    engine::LogKind logLevel = engine::LogKind::Message;
    bool realTime = false;
    bool dumpUi = false;
    bool help = false;
};

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);
const char* HostUsage();
/// The default persistent folder: $XDG_DATA_HOME/blightgate or ~/.local/share/blightgate.
std::string DefaultDataDir();
/// Starts the input script, if any.
void InstallHostInput(const HostOptions& options);
/// End-of-run output (the UI dump when asked).
void FinishHost(const HostOptions& options);
} // namespace blightgate
