#pragma once

#include "app/HostOptions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine
{
class InputScript;
}

namespace blightgate
{
/// A fault of what the user gave (a folder, a scene, a script): reported in one line, without a stack trace.
class HostError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// How long the run lasts: exactly `frames` frames when set, else until `seconds` of unscaled time have passed.
struct RunLength
{
    std::optional<long> frames;
    double seconds = DefaultRunSeconds;
    /// The seconds are the script's end time: the run lasts as long again as the script's waits hold its clock.
    bool scriptClock = false;
};

/// The options' length, else the script's end time, else the default. A script that states no end time needs
/// --seconds or --frames (HostError).
RunLength ChooseRunLength(const HostOptions& options, const engine::InputScript* script);
/// Reads --input before the engine starts, so a bad script ends the run before it changes anything; null
/// without --input. HostError naming the file when it is missing or malformed.
std::unique_ptr<engine::InputScript> LoadHostInput(const HostOptions& options);
/// Creates the data folder and copies --data-from into it: its folders, and its regular files each replacing the
/// file of the same name whole (a failed copy leaves that file as it was). Anything else in the prepared folder (a
/// symbolic link, a device, ...) refuses the copy before anything is made, naming it (HostError).
void PrepareDataFolder(const HostOptions& options);
/// Refuses a missing assets folder or first scene, naming the folder searched.
void CheckFirstScene(const HostOptions& options);
/// Plays the script read by LoadHostInput (after the boot, which stops any script).
void InstallHostInput(std::unique_ptr<engine::InputScript> script);
/// End-of-run output on standard output: the visible UI tree (--dump-ui) and the scene objects (--dump-world).
void FinishHost(const HostOptions& options);

/// Counts the errors and exceptions logged while it lives: the run's exit status.
class RunErrors
{
public:
    RunErrors();
    ~RunErrors();
    RunErrors(const RunErrors&) = delete;
    RunErrors& operator=(const RunErrors&) = delete;
    int Count() const { return m_count; }
    const std::string& First() const { return m_first; }

private:
    int m_count = 0;
    std::string m_first;
    std::uint64_t m_token = 0;
};
} // namespace blightgate
