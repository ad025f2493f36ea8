// The host as a user meets it: the built program run with options and scripts, judged by its output and exit status.
#include "app/HostRecords.h"
#include "support/TestSupport.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Vector3.h"
#include "framework/world/World.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct HostRun
{
    int status = -1; ///< the exit status; 124 when it had to be stopped
    std::string out;
    std::string err;
};

std::string Quote(const std::string& arg)
{
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class HostTest : public testing::Test
{
protected:
    /// Runs the host on a fresh data folder of this test (put first, unless `args` names one); a hang is stopped after
    /// a minute.
    HostRun Run(std::vector<std::string> args)
    {
        bool hasDataDir = false;
        for (const auto& a : args)
            hasDataDir |= a == "--data-dir";
        if (!hasDataDir)
            args.insert(args.begin(), {"--data-dir", (m_work.Path() / "data").string()});
        return Execute(BLIGHTGATE_HOST, args);
    }

    /// Runs `program` with `args`; a hang is stopped after a minute.
    HostRun Execute(const std::string& program, const std::vector<std::string>& args)
    {
        std::string command = "timeout 60 " + Quote(program);
        for (const auto& a : args)
        {
            command += ' ';
            command += Quote(a);
        }
        const fs::path out = m_work.Path() / "stdout", err = m_work.Path() / "stderr";
        command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
        HostRun run;
        int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    /// Writes a file in this test's folder and returns its path.
    std::string Write(const std::string& name, const std::string& text)
    {
        fs::path path = m_work.Path() / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path Work() const { return m_work.Path(); }
    static std::string ArenaData() { return (testsupport::AssetsDir() / "input/arena.data").string(); }
    static std::string MenuData() { return (testsupport::AssetsDir() / "input/menu.data").string(); }
    static std::string DogData() { return (testsupport::AssetsDir() / "input/dog.data").string(); }
    static std::string Fixtures() { return (testsupport::AssetsDir().parent_path() / "tests/app/fixtures").string(); }

private:
    testsupport::TempDir m_work;
};

std::string Describe(const HostRun& run)
{
    return "exit " + std::to_string(run.status) + "\n--- stdout\n" + run.out + "--- stderr\n" + run.err;
}

// A click on a toggle flips it: its check text appears in the UI dump and the toggle reads checked.
TEST_F(HostTest, AClickInTheScriptChangesTheUiTheDumpShows)
{
    const std::vector<std::string> scene = {"--assets", Fixtures(), "--scene", "Switch", "--dump-ui", "--dump-world"};
    auto args = scene;
    args.insert(args.end(), {"--frames", "2"});
    HostRun before = Run(args);
    ASSERT_EQ(before.status, 0) << Describe(before);
    EXPECT_TRUE(Contains(before.out, "--- ui ---\n")) << Describe(before);
    EXPECT_TRUE(Contains(before.out, "    Canvas/Sound/Check [720, 444, 480, 192]\n")) << Describe(before);
    EXPECT_TRUE(Contains(before.out, "checked=false")) << Describe(before);

    args = scene;
    args.insert(args.end(), {"--input", Write("click.json", R"({"endTime": 0.5, "events": [
                                 {"time": 0.25, "click": "Canvas/Sound"}]})")});
    HostRun after = Run(args);
    ASSERT_EQ(after.status, 0) << Describe(after);
    EXPECT_TRUE(Contains(after.out, "    Canvas/Sound/Check [720, 444, 480, 192] text=\"on\"\n")) << Describe(after);
    EXPECT_TRUE(Contains(after.out, "  Toggle enabled=true interactable=true visual=null checked=true"))
        << Describe(after);
}

// A wait holds the script until what it waits for shows, and the run lasts that much longer; one that never shows
// fails the run naming it.
TEST_F(HostTest, AScriptWaitsForWhatShowsAndFailsNamingAWaitThatTimesOut)
{
    const std::string script = Write("wait.json", R"({"endTime": 1, "events": [
        {"time": 0.25, "click": "Canvas/Sound"},
        {"time": 0.3, "waitFor": {"text": "on"}, "timeout": 1},
        {"time": 0.3, "waitFor": {"shown": "Canvas/Sound/Check"}, "timeout": 1},
        {"time": 0.4, "waitFor": {"shown": "Canvas/Nowhere"}, "timeout": 0.5},
        {"time": 0.5, "click": "Canvas/Sound"}]})");
    HostRun run = Run({"--assets", Fixtures(), "--scene", "Switch", "--input", script, "--dump-ui"});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_TRUE(Contains(run.err, script + ": events[3]: waited 0.5 s for \"Canvas/Nowhere\" to show; it never did"))
        << Describe(run);
    EXPECT_TRUE(Contains(run.err, "blightgate: the run met 1 error(s)")) << "the waits met are no errors\n"
                                                                         << Describe(run);
    EXPECT_TRUE(Contains(run.err + run.out, "ran 90 frames")) << "1 s of script and 0.5 s of waiting\n"
                                                              << Describe(run);
    EXPECT_TRUE(Contains(run.out, "Canvas/Sound/Check [720, 444, 480, 192] text=\"on\"\n"))
        << "the click after the failed wait never came\n"
        << Describe(run);
}

/// The world position (or, with `field` "rotation", the rotation) of the root object `name` in a --dump-world output.
std::optional<engine::Vector3> DumpedPosition(const std::string& out, const std::string& name,
                                              const std::string& field = "position")
{
    std::smatch m;
    if (!std::regex_search(out, m,
                           std::regex("\n" + name + " active=[a-z]+ inTree=[a-z]+ (?:position=\\[[^\\]]*\\] )?" +
                                      field + "=\\[([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\\]")))
        return std::nullopt;
    return engine::Vector3{std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
}

// A turn step swipes the view round until the reticle rests on the object, whichever spawn the seed picks and
// whichever way it faces.
TEST_F(HostTest, ATurnStepSwipesTheViewUntilTheReticleIsOnTheObject)
{
    const std::string turn = Write("turn.json", R"({"endTime": 2, "events": [
        {"time": 0.5, "walkTo": "Crate", "within": 3, "timeout": 200},
        {"time": 1, "turnTo": "Merchant", "timeout": 10}]})");
    for (const char* seed : {"1", "2", "3"})
    {
        HostRun run = Run({"--scene", "Game", "--seed", seed, "--input", turn, "--dump-world", "--log", "warning"});
        ASSERT_EQ(run.status, 0) << seed << "\n" << Describe(run);
        // The view looks from the camera at the merchant behind the counter.
        const auto eye = DumpedPosition(run.out, "Player/PlayerCamera"),
                   view = DumpedPosition(run.out, "Player/PlayerCamera", "rotation"),
                   merchant = DumpedPosition(run.out, "Merchant");
        ASSERT_TRUE(eye && view && merchant) << Describe(run);
        const float toward = std::atan2(merchant->x - eye->x, merchant->z - eye->z) * 180 / 3.14159265f;
        EXPECT_NEAR(std::remainder(view->y - toward, 360.0f), 0, 3) << seed << "\n" << Describe(run);
        fs::remove_all(Work() / "data");
    }
    const std::string hidden = Write("hidden.json", R"({"endTime": 1, "events": [
        {"time": 0.5, "turnTo": "Map/Houses/House1", "timeout": 10}]})");
    HostRun run = Run({"--scene", "Game", "--input", hidden, "--log", "warning"});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_TRUE(Contains(run.err, "events[0]: turnTo \"Map/Houses/House1\": no shown scene object")) << Describe(run);
}

// A walk step brings the player from the spawn the seed picks to a place along the navigation mesh by the joystick,
// round the trade post's counter to the merchant behind it and back to a stall on it; one that no finger could make
// fails the run naming it.
TEST_F(HostTest, AWalkStepTakesThePlayerToAPlaceByTheJoystickAndFailsNamingAnImpossibleOne)
{
    const std::string walk = Write("walk.json", R"({"endTime": 3, "events": [
        {"time": 1, "walkTo": "Merchant", "within": 0.8, "timeout": 200},
        {"time": 2, "walkTo": "MapStore4", "within": 1.2, "timeout": 40}]})");
    for (const char* seed : {"1", "2", "3"})
    {
        HostRun run = Run({"--scene", "Game", "--seed", seed, "--input", walk, "--dump-world", "--log", "warning"});
        ASSERT_EQ(run.status, 0) << seed << "\n" << Describe(run);
        const auto player = DumpedPosition(run.out, "Player"), store = DumpedPosition(run.out, "MapStore4"),
                   counter = DumpedPosition(run.out, "Counter");
        ASSERT_TRUE(player && store && counter) << Describe(run);
        // At the stall, on the customers' side of the counter (its 0.8 depth and the player's girth between).
        EXPECT_LE(std::hypot(player->x - store->x, player->z - store->z), 1.9) << seed << "\n" << Describe(run);
        EXPECT_GT(player->z - counter->z, 0.6) << seed << ": in front of the counter, not on it";
        EXPECT_FALSE(Contains(run.out, "ran 180 frames")) << "the walks held the script's clock";
        fs::remove_all(Work() / "data");
    }
    const std::string nowhere = Write("nowhere.json", R"({"endTime": 2, "events": [
        {"time": 0.5, "walkTo": "Nowhere", "timeout": 30}, {"time": 1, "walkTo": "Merchant", "timeout": 0.5}]})");
    HostRun run = Run({"--scene", "Game", "--input", nowhere, "--log", "warning"});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_TRUE(Contains(run.err, nowhere + ": events[0]: walkTo \"Nowhere\": no scene object of that name or path"))
        << Describe(run);
}

// A walk with "in" goes for the nearest object under a parent whose name or class is the target: here the nearest
// evacuation point, each a bare transform. One whose parent, or a place it leaves out, is missing fails naming it.
TEST_F(HostTest, AWalkToTheNearestOfAKindUnderAParentEndsAtTheNearestAndFailsNamingAMissingParent)
{
    const std::string walk = Write("nearest.json", R"({"endTime": 2, "events": [
        {"time": 1, "walkTo": "Transform", "in": "Evacuate", "within": 0.5, "timeout": 300}]})");
    for (const char* seed : {"1", "2"})
    {
        HostRun run = Run({"--scene", "Game", "--seed", seed, "--input", walk, "--dump-world", "--log", "warning"});
        ASSERT_EQ(run.status, 0) << seed << "\n" << Describe(run);
        const auto player = DumpedPosition(run.out, "Player");
        ASSERT_TRUE(player) << Describe(run);
        float nearest = 1e9f;
        for (int i = 0;; ++i)
        {
            const auto point = DumpedPosition(run.out, "Evacuate/Point" + std::to_string(i));
            if (!point)
                break;
            nearest = std::min(nearest, std::hypot(player->x - point->x, player->z - point->z));
        }
        EXPECT_LE(nearest, 0.5f) << seed << "\n" << Describe(run);
        fs::remove_all(Work() / "data");
    }
    const std::string missing = Write("missing.json", R"({"endTime": 2, "events": [
        {"time": 0.5, "walkTo": "WorldItem", "in": "Map/Nowhere", "timeout": 30}]})");
    HostRun run = Run({"--scene", "Game", "--input", missing, "--log", "warning"});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_TRUE(Contains(run.err, missing + ": events[0]: walkTo \"WorldItem\" in \"Map/Nowhere\": no scene object at "
                                            "\"Map/Nowhere\""))
        << Describe(run);
    fs::remove_all(Work() / "data");
    const std::string left = Write("left.json", R"({"endTime": 2, "events": [
        {"time": 0.5, "turnTo": "WorldItem", "in": "Map/Houses", "except": "Map/Houses/Shed", "timeout": 30}]})");
    run = Run({"--scene", "Game", "--input", left, "--log", "warning"});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_TRUE(Contains(run.err, "turnTo \"WorldItem\" in \"Map/Houses\": no scene object at \"Map/Houses/Shed\" to "
                                  "leave out"))
        << Describe(run);
}

// The menu's error panel opens on an error (a click on nothing) and its Back button closes it; the error fails the run.
TEST_F(HostTest, TheMenuErrorPanelOpensOnAnErrorAndBackClosesIt)
{
    const std::string failing = Write("fail.json", R"({"endTime": 1, "events": [
        {"time": 0.5, "click": "Canvas/Nothing"}]})");
    HostRun shown = Run({"--input", failing, "--dump-ui", "--log", "warning"});
    EXPECT_EQ(shown.status, 1) << Describe(shown);
    EXPECT_TRUE(Contains(shown.err, failing + ": events[0]: cannot click \"Canvas/Nothing\"")) << Describe(shown);
    EXPECT_TRUE(Contains(shown.err, "blightgate: the run met 1 error(s); the first: " + failing)) << Describe(shown);
    EXPECT_TRUE(Contains(shown.out, "      Canvas/UIError/Panel/Back [810, 45, 300, 90] interactable=true\n"))
        << Describe(shown);
    HostRun again = Run({"--input", failing, "--dump-ui", "--log", "warning"});
    EXPECT_TRUE(Contains(again.out, "InputScript::Advance")) << "the panel shows the trace\n" << Describe(again);
    EXPECT_EQ(again.out, shown.out) << "the panel's trace holds no address that moves from run to run";
    EXPECT_EQ(again.err, shown.err);

    HostRun closed = Run({"--input", Write("back.json", R"({"endTime": 2, "events": [
                              {"time": 0.5, "click": "Canvas/Nothing"},
                              {"time": 1, "click": "Canvas/UIError/Panel/Back"}]})"),
                          "--dump-ui", "--log", "exception"});
    EXPECT_EQ(closed.status, 1) << Describe(closed);
    EXPECT_TRUE(Contains(closed.out, "\n  Canvas/UIError [0, 0, 1920, 1080]\n")) << Describe(closed);
    EXPECT_FALSE(Contains(closed.out, "Canvas/UIError/Panel")) << Describe(closed);
}

// On a first start the user agreement covers the menu: a script can no more reach past it than a finger can, nor press
// the play page's button while that page is off screen. The run fails naming the click and what is in the way, and
// nothing behind the agreement happens.
TEST_F(HostTest, AClickNoFingerCouldGiveFailsTheRunNamingWhatIsInTheWay)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Canvas/PageButtons/Play", "it is covered by \"Canvas/Agreement\" at (400, 1000)"},
        {"Canvas/OptionPage/Play/Play", "it is off screen, at (2880, 110)"},
    };
    for (const auto& [path, why] : cases)
    {
        const std::string script =
            Write("reach.json", R"({"endTime": 3, "events": [{"time": 0.5, "click": ")" + path + "\"}]}");
        HostRun run = Run({"--input", script, "--log", "warning", "--dump-world"});
        EXPECT_EQ(run.status, 1) << path << "\n" << Describe(run);
        EXPECT_TRUE(Contains(run.err, script + ": events[0]: cannot click \"" + path + "\": " + why + "\n"))
            << Describe(run);
        EXPECT_TRUE(Contains(run.out, "\nCanvas/Agreement active=true")) << path << "\n" << Describe(run);
        EXPECT_FALSE(Contains(run.out, "scene Game")) << path;
        fs::remove_all(Work() / "data");
    }
}

TEST_F(HostTest, TheWorldDumpListsEveryObjectWithItsStateAndFields)
{
    HostRun run = Run({"--frames", "1", "--dump-world", "--log", "warning"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    const char* expected[] = {
        "--- world ---\nscene Menu\n",
        "Camera active=true inTree=true position=[0, 1, -10] rotation=[0, 0, 0]\n"
        "  Transform enabled=true localPosition=[0, 1, -10] localRotation=[0, 0, 0] localScale=[1, 1, 1]\n"
        "  Camera enabled=true projection=Perspective",
        "referenceResolution=[1920, 1080] widthHeightBalance=0.5\n",
        "Canvas/UIError/Panel active=false inTree=false position=[0, 0, 0]",
        "Canvas/UIError/Panel/Back/Text active=true inTree=false",
        " text=\"Back\" ",
        "back=<Canvas/UIError/Panel/Back Button>",
    };
    for (const char* part : expected)
        EXPECT_TRUE(Contains(run.out, part)) << part << "\n" << Describe(run);
}

TEST_F(HostTest, BadOrMissingScriptsAreRefusedNamingTheFile)
{
    struct Case
    {
        std::string file;
        std::string text; ///< empty: the file is not written
        std::string message;
    };
    const Case cases[] = {
        {"missing.json", "", "Input script not found: "},
        {"cut.json", "{", ": not valid JSON"},
        {"huge.json", R"({"endTime": 1, "events": [{"time": 1e400, "key": "A"}]})", ": not valid JSON"},
        {"key.json", R"({"endTime": 1, "events": [{"time": 0, "key": "Nope"}]})", ": events[0]: unknown key \"Nope\""},
        {"late.json", R"({"endTime": 1, "events": [{"time": 2, "key": "A"}]})", ": events[0]: comes at 2 s"},
        {"open.json", R"({"events": [{"time": 0, "key": "A"}]})", ": the script states no \"endTime\""},
    };
    for (const auto& c : cases)
    {
        const std::string path = c.text.empty() ? (Work() / c.file).string() : Write(c.file, c.text);
        HostRun run = Run({"--input", path});
        EXPECT_EQ(run.status, 1) << c.file << "\n" << Describe(run);
        EXPECT_TRUE(Contains(run.err, path)) << c.file << "\n" << Describe(run);
        EXPECT_TRUE(Contains(run.err, c.message)) << c.file << "\n" << Describe(run);
        EXPECT_FALSE(Contains(run.out, "ran ")) << "no frame runs after a bad script\n" << Describe(run);
        EXPECT_FALSE(fs::exists(Work() / "data")) << "a refused run leaves the data folder alone";
    }
}

TEST_F(HostTest, BadOptionValuesAreRefused)
{
    const std::pair<std::string, std::string> cases[] = {
        {"--dt", "nan"},          {"--dt", "inf"},          {"--dt", "0"},
        {"--seconds", "nan"},     {"--seconds", "inf"},     {"--seconds", "-1"},
        {"--frames", "10x"},      {"--frames", "-5"},       {"--frames", ""},
        {"--seed", "-1"},         {"--seed", "1.5"},        {"--log", "nonsense"},
        {"--date", "2027-02-29"}, {"--date", "2027-1-4"},   {"--date", "2027-13-01"},
        {"--date", "today"},      {"--date", "0000-01-01"},
    };
    for (const auto& [option, value] : cases)
    {
        HostRun run = Run({option, value});
        EXPECT_EQ(run.status, 2) << option << " " << value << "\n" << Describe(run);
        EXPECT_TRUE(Contains(run.err, "blightgate: bad value \"" + value + "\" for " + option + ": expected "))
            << Describe(run);
    }
}

TEST_F(HostTest, OptionsWithoutValuesAndUnknownOptionsAreNamedAsSuch)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frames", "1", "--bogus"}, "blightgate: unknown option --bogus\n"},
        {{"--bogus", "x"}, "blightgate: unknown option --bogus\n"},
        {{"--frames", "1", "--scene"}, "blightgate: --scene needs a value\n"},
        {{"--seconds", "1", "--frames", "2"}, "blightgate: --seconds and --frames exclude each other\n"},
    };
    for (const auto& [args, message] : cases)
    {
        HostRun run = Run(args);
        EXPECT_EQ(run.status, 2) << Describe(run);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), message) << Describe(run);
        EXPECT_TRUE(Contains(run.err, "usage: blightgate")) << Describe(run);
    }
    HostRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Contains(help.out, "[--dump-ui] [--dump-world]")) << Describe(help);
}

// A user's mistake about a scene, file or folder is one line naming it, without a stack trace.
TEST_F(HostTest, MissingScenesAndFoldersAreOneLineNamingWhatWasSearched)
{
    const std::string assets = testsupport::AssetsDir().string();
    const std::string blocked = Write("file", "not a folder");
    Write("assets/scenes/Bad.json", R"({"format": 1, "objects": [{"name": "A", "position": "up"}]})");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--scene", "Nope"}, "blightgate: no scene \"Nope\": no file Nope.json in " + assets + "/scenes\n"},
        {{"--assets", (Work() / "none").string()}, "blightgate: no assets folder " + (Work() / "none").string() + "\n"},
        {{"--assets", (Work() / "assets").string(), "--scene", "Bad"},
         "blightgate: assets/scenes/Bad.json: object \"A\", field \"position\": expected a vector of 3"},
        {{"--data-dir", blocked + "/data"}, "blightgate: cannot make the data folder " + blocked + "/data: "},
        {{"--data-from", (Work() / "none").string()},
         "blightgate: --data-from " + (Work() / "none").string() + ": no such folder\n"},
        {{"--data-from", Work().string()},
         "blightgate: --data-from " + Work().string() + " holds the data folder " + (Work() / "data").string() + "\n"},
    };
    for (const auto& [args, message] : cases)
    {
        auto withFrames = args;
        withFrames.insert(withFrames.end(), {"--frames", "1", "--log", "warning"});
        HostRun run = Run(withFrames);
        EXPECT_EQ(run.status, 1) << Describe(run);
        EXPECT_EQ(run.err.substr(0, message.size()), message) << Describe(run);
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line\n" << Describe(run);
    }
}

TEST_F(HostTest, TheScriptsEndTimeDecidesTheRunLengthUnlessTheOptionsDo)
{
    const std::string script = Write("half.json", R"({"endTime": 0.5, "events": [{"time": 0.5, "key": "A"}]})");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--input", script}, "ran 2 frames, 0.5"},
        {{"--input", script, "--frames", "3"}, "ran 3 frames, 0.75"},
        {{"--input", script, "--seconds", "1"}, "ran 4 frames, 1"},
        {{"--input", script, "--frames", "0"}, "ran 0 frames, 0"},
        {{}, "ran 20 frames, 5"},
    };
    for (const auto& [args, ran] : cases)
    {
        auto all = args;
        all.insert(all.end(), {"--dt", "0.25"});
        HostRun run = Run(all);
        EXPECT_EQ(run.status, 0) << Describe(run);
        EXPECT_TRUE(Contains(run.out, ran)) << ran << "\n" << Describe(run);
    }
}

TEST_F(HostTest, DataFromIsCopiedIntoTheDataFolderBeforeTheStart)
{
    Write("prepared/Data/a.dat", "new");
    Write("prepared/b.txt", "b");
    const fs::path data = Work() / "data";
    Write("data/Data/a.dat", "old");
    Write("data/kept.txt", "k");
    HostRun run = Run({"--data-from", (Work() / "prepared").string(), "--frames", "1"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(ReadFile(data / "Data/a.dat"), "new");
    EXPECT_EQ(ReadFile(data / "b.txt"), "b");
    EXPECT_EQ(ReadFile(data / "kept.txt"), "k");
    EXPECT_EQ(ReadFile(Work() / "prepared/Data/a.dat"), "new") << "the prepared folder is left as it was";
}

// Each prepared file replaces its namesake whole, as the game's saves do: the old file is never written over in
// place, so a copy that fails (here at a file size limit, as on a full disk) or is killed leaves it as it was.
TEST_F(HostTest, DataFromReplacesEachFileWholeAndAFailedCopyKeepsTheOldOne)
{
    const fs::path data = Work() / "data";
    Write("data/Data/progress.dat", "old save");
    fs::create_hard_link(data / "Data/progress.dat", Work() / "old-save-link");
    Write("prepared/Data/progress.dat", "new save");
    HostRun run = Run({"--data-from", (Work() / "prepared").string(), "--frames", "1"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(ReadFile(data / "Data/progress.dat"), "new save");
    EXPECT_EQ(ReadFile(Work() / "old-save-link"), "old save") << "the old file was written over in place";

    Write("data/Data/settings.dat", "old settings");
    Write("prepared/Data/settings.dat", std::string(64 * 1024, 'x'));
    {
        testsupport::FileSizeLimit limit(16 * 1024);
        run = Run({"--data-from", (Work() / "prepared").string(), "--frames", "1"});
    }
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_TRUE(Contains(run.err, "cannot copy " + (Work() / "prepared/Data/settings.dat").string())) << Describe(run);
    const std::string left = ReadFile(data / "Data/settings.dat");
    EXPECT_TRUE(left == "old settings") << "the old file now holds " << left.size() << " bytes";
    for (const auto& entry : fs::directory_iterator(data / "Data"))
        EXPECT_FALSE(Contains(entry.path().filename().string(), ".tmp-")) << entry.path();
}

// A prepared folder holds only folders and regular files: a link would copy in what lies outside it (or the data
// folder into itself), a pipe would block. Anything else refuses the copy before anything is made, naming it.
TEST_F(HostTest, DataFromRefusesWhatIsNotARegularFileOrFolderNamingIt)
{
    const fs::path outside = Write("outside/secret.txt", "not a save");
    struct Case
    {
        const char* name;
        const char* kind;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"Data/savaData.dat", "a symbolic link", [&](const fs::path& at) { fs::create_symlink(outside, at); }},
        {"docs", "a symbolic link",
         [&](const fs::path& at) { fs::create_directory_symlink(outside.parent_path(), at); }},
        {"Data/up", "a symbolic link", [](const fs::path& at) { fs::create_directory_symlink("..", at); }},
        {"Data/pipe", "a named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path prepared = Work() / "prepared", data = Work() / "data";
        fs::remove_all(prepared);
        fs::remove_all(data);
        Write("prepared/Data/set.dat", "settings");
        c.make(prepared / c.name);
        HostRun run = Run({"--data-from", prepared.string(), "--frames", "1"});
        EXPECT_EQ(run.status, 1) << Describe(run);
        EXPECT_TRUE(Contains(run.err, (prepared / c.name).string() + " is " + c.kind)) << Describe(run);
        EXPECT_FALSE(fs::exists(data)) << "nothing is made before the prepared folder is checked";
    }
}

// The same seed and script give the same run, to the byte.
TEST_F(HostTest, ARunIsRepeatable)
{
    const std::vector<std::string> args = {
        "--assets",     Fixtures(),
        "--scene",      "Switch",
        "--seed",       "42",
        "--dump-world", "--dump-ui",
        "--log",        "warning",
        "--input",      Write("s.json", R"({"endTime": 1, "events": [{"time": 0.5, "click": "Canvas/Sound"}]})")};
    HostRun first = Run(args);
    HostRun second = Run(args);
    EXPECT_EQ(first.status, 0) << Describe(first);
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.err, second.err);
}

/// The first line where two texts differ, with its number, for a message that a long text does not flood.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line)
    {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight)
            return "no difference";
        if (!moreLeft || !moreRight || l != r)
            return "line " + std::to_string(line) + ":\n  first: " + (moreLeft ? l : "<end>") +
                   "\n  this:  " + (moreRight ? r : "<end>");
    }
}

/// Every file below `folder` with its bytes, by relative path in sorted order.
std::string FilesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
    std::string all;
    for (const auto& [name, bytes] : files)
        all += "--- file " + name + " (" + std::to_string(bytes.size()) + " bytes)\n" + bytes + "\n";
    return all;
}

// A run is a function of its seed, script and data: ten runs of a script on a fresh data folder at one place give
// the same output, dumps included, and leave the same files, to the byte. The menu's script starts the simulated ad
// networks, whose answers come on their own thread while the frames are stepped far faster than real time; the run
// scripts are the longest shipped (in time and in events).
TEST_F(HostTest, TenRunsOfAScriptWithOneSeedAreTheSameToTheByte)
{
    const fs::path data = Work() / "repeat";
    for (const auto& [script, scene] :
         {std::pair{"play.json", "Menu"}, std::pair{"evacuate.json", "Game"}, std::pair{"loot.json", "Game"}})
    {
        std::string first;
        for (int run = 1; run <= 10; ++run)
        {
            fs::remove_all(data);
            std::vector<std::string> args = {
                "--data-dir", data.string(), "--scene", scene,
                "--seed",     "1",           "--input", (testsupport::AssetsDir() / "input" / script).string(),
                "--dump-ui",  "--dump-world"};
            HostRun host = Run(args);
            ASSERT_EQ(host.status, 0) << script << "\n" << Describe(host);
            const std::string all = "--- stdout\n" + host.out + "--- stderr\n" + host.err + FilesBelow(data);
            if (run == 1)
                first = all;
            else
                ASSERT_TRUE(all == first)
                    << script << ": run " << run << " differs from the first at " << FirstDifference(first, all);
        }
        EXPECT_TRUE(Contains(first, "--- file Data/savaData.dat")) << script << ": the run saved its progress";
    }
}

// The scripts that play a run start in the run scene; the others start where the host does.
bool RunSceneScript(const std::string& name)
{
    return name == "evacuate.json" || name == "die.json" || name == "loot.json" || name == "board.json";
}

// The default script on a first start: the agreement and the check (whose success starts the ad networks), the map
// choice and the background load into the run, a death, the settlement back in the menu with the gift offered, and
// the menu's quit button ending the run before the script's end.
TEST_F(HostTest, ThePlayScriptGoesFromTheMenuThroughARunAndBackAndQuits)
{
    const std::string script = (testsupport::AssetsDir() / "input/play.json").string();
    HostRun run = Run({"--input", script, "--log", "message", "--dump-world"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    const char* order[] = {
        "[message] store ad network: started\n",
        "[message] Unloaded\n[message] Loaded\n",
        "[message] Unloaded\n[message] Loaded\n",
        "--- world ---\nscene Menu\n",
        "Canvas/Gift active=false", // closed by the ad's reward: a click on a hidden one fails the run
        "Canvas/Agreement active=false",
        "[message] blightgate: ran "};
    std::size_t at = 0;
    for (const char* part : order)
    {
        std::size_t found = run.out.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n" << Describe(run);
        at = found + std::string(part).size();
    }
    EXPECT_LT(std::stol(run.out.substr(at)), 23 * 60) << "the quit button ended the run before the script's end";
}

TEST_F(HostTest, EveryShippedScriptRunsClean)
{
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(testsupport::AssetsDir() / "input"))
    {
        if (entry.path().extension() != ".json")
            continue;
        ++scripts;
        std::vector<std::string> args = {"--input", entry.path().string(), "--log", "warning"};
        // A script made for a scene of its own names it (and its prepared data folder) here.
        const std::string name = entry.path().filename().string();
        if (name == "arena.json" || name == "arenascreens.json" || name == "tank.json")
            args.insert(args.end(), {"--scene", "Arena", "--data-from", ArenaData()});
        if (entry.path().filename() == "menu.json")
            args.insert(args.end(), {"--data-from", MenuData(), "--date", "2027-01-04"});
        if (entry.path().filename() == "soldiers.json")
            args.insert(args.end(), {"--scene", "Game", "--data-from", DogData()});
        if (name == "battle.json")
            args.insert(args.end(), {"--scene", "Battle"});
        if (name == "battlescreens.json")
            args.insert(args.end(), {"--scene", "Battle", "--data-from", DogData()});
        if (RunSceneScript(entry.path().filename().string()))
            args.insert(args.begin(), {"--scene", "Game"});
        // Each on a fresh data folder: a script that meets the first start needs one.
        fs::remove_all(Work() / "data");
        HostRun run = Run(args);
        EXPECT_EQ(run.status, 0) << entry.path() << "\n" << Describe(run);
        EXPECT_EQ(run.err, "") << entry.path();
    }
    EXPECT_GT(scripts, 0) << "assets/input/ holds the shipped scripts";
}

/// The value of `field` on the line of component `component` of the root object `name`.
std::string DumpedField(const std::string& out, const std::string& name, const std::string& component,
                        const std::string& field)
{
    const std::size_t object = out.find("\n" + name + " active=");
    if (object == std::string::npos)
        return "";
    const std::size_t line = out.find("\n  " + component + " enabled=", object);
    const std::size_t end = out.find('\n', line + 1);
    std::smatch m;
    const std::string text = out.substr(line, end - line);
    if (line == std::string::npos ||
        !std::regex_search(text, m, std::regex(" " + field + "=(\"[^\"]*\"|<[^>]*>|[^ ]+)")))
        return "";
    return m[1];
}

/// soldiers.json cut after its first `events` events, ending `after` seconds of script clock past the last one's time:
/// a goal step holds the clock, so the cut falls at the same point of the play whichever spawn the seed picks.
std::string CutScript(const std::string& path, std::size_t events, double after)
{
    std::ifstream in(path);
    nlohmann::json script = nlohmann::json::parse(in);
    auto& all = script["events"];
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(events), all.end());
    script["endTime"] = all.back()["time"].get<double>() + after;
    return script.dump();
}

// From the run scene with the dog save, wherever the seed puts the spawn: the player runs to the trade post's hut and
// stands while its sleeper lies within the dog's range (the dog barks at it), shoots it, runs on to the tank beyond
// the post (the dog runs after him), sends the dog ahead, walks up to the soldier posted at the counter and shoots
// at him until his return fire hits. Dumps at two cuts of the script and at its end show it, seed after seed.
TEST_F(HostTest, TheSoldiersScriptShowsTheDogDiscoverFollowAndExploreAndASoldierFireBack)
{
    const std::string script = (testsupport::AssetsDir() / "input/soldiers.json").string();
    for (const char* seed : {"1", "2", "3"})
    {
        const fs::path data = Work() / (std::string("soldiers") + seed);
        auto args = [&](const std::string& input)
        {
            fs::remove_all(data);
            return std::vector<std::string>{"--scene", "Game",    "--data-dir",  data.string(), "--data-from",
                                            DogData(), "--input", input,         "--seed",      seed,
                                            "--log",   "warning", "--dump-world"};
        };
        // At the hut, standing a while: the dog barks at the sleeper, still alive.
        HostRun stand = Run(args(Write("stand.json", CutScript(script, 2, 9.9))));
        ASSERT_EQ(stand.status, 0) << seed << "\n" << Describe(stand);
        EXPECT_EQ(DumpedField(stand.out, "Dog", "Dog", "state"), "\"Discover\"") << seed;
        const auto dog = DumpedPosition(stand.out, "Dog"), sleeper = DumpedPosition(stand.out, "Zombie");
        ASSERT_TRUE(dog && sleeper) << seed << "\n" << Describe(stand);
        EXPECT_LT(engine::Vector3::Distance(*dog, *sleeper), 20) << seed << ": the sleeper within the dog's range";
        EXPECT_GT(std::stoi(DumpedField(stand.out, "Zombie", "Zombie", "hp")), 0) << seed;

        // Just after the run from the hut to the tank: the dog has come away from the dead sleeper after him.
        HostRun away = Run(args(Write("away.json", CutScript(script, 5, 0.2))));
        ASSERT_EQ(away.status, 0) << seed << "\n" << Describe(away);
        const std::string state = DumpedField(away.out, "Dog", "Dog", "state");
        EXPECT_TRUE(state == "\"Run\"" || state == "\"Walk\"") << seed << ": " << state;
        const auto runner = DumpedPosition(away.out, "Player"), follower = DumpedPosition(away.out, "Dog"),
                   body = DumpedPosition(away.out, "Zombie");
        ASSERT_TRUE(runner && follower && body) << seed;
        EXPECT_LE(std::stoi(DumpedField(away.out, "Zombie", "Zombie", "hp")), 0) << seed << ": the sleeper shot";
        EXPECT_GT(engine::Vector3::Distance(*runner, *body), 40) << seed;
        EXPECT_LT(engine::Vector3::Distance(*runner, *follower), 25) << seed << ": the dog kept up";

        HostRun run = Run(args(script));
        ASSERT_EQ(run.status, 0) << seed << "\n" << Describe(run);
        EXPECT_EQ(run.err, "") << seed;
        EXPECT_FALSE(Contains(run.out, "[error]")) << seed;
        const auto player = DumpedPosition(run.out, "Player"), end = DumpedPosition(run.out, "Dog");
        ASSERT_TRUE(player && end) << seed;
        EXPECT_LT(engine::Vector3::Distance(*player, *end), 8) << seed << ": the dog back by the player at the end";
        EXPECT_GT(std::stoi(DumpedField(run.out, "Soldier0", "Robot", "advancePosIndex")), 0) << seed;
        EXPECT_LT(std::stoi(DumpedField(run.out, "Soldier0", "Robot", "hp")), 200) << seed << ": the shots hit him";
        EXPECT_LT(std::stoi(DumpedField(run.out, "Soldier0", "Robot", "magazine")), 30) << seed << ": he fired";
        EXPECT_LT(std::stoi(DumpedField(run.out, "Player", "Player", "hp")), 100) << seed;
        EXPECT_EQ(DumpedField(run.out, "Player", "Player", "targetCharacter"), "<Soldier0 Robot>")
            << seed << ": the soldier's shots hit the player";
        // The same seed, script and data give the same run.
        HostRun again = Run(args(script));
        EXPECT_TRUE(again.out == run.out) << seed << ": differs at " << FirstDifference(run.out, again.out);
    }
}

// One bad entry of the services' settings stops only the network needing it, and without the file the game runs
// without ads: either way the agreement's check lets the user into the menu, and the log names the setting.
TEST_F(HostTest, ABadOrMissingServicesSettingNeverBlocksTheAgreement)
{
    struct Case
    {
        const char* name;
        std::function<void(nlohmann::json&)> spoil; ///< none: the file is removed
        const char* warning;
    };
    const Case cases[] = {
        {"numeric id", [](nlohmann::json& s) { s["adService"]["androidGameId"] = 5123456; },
         "the engine ad service does not start: services.json: adService.androidGameId: expected a string"},
        {"unknown member", [](nlohmann::json& s) { s["storePage"]["comment"] = "a remark"; },
         "services.json: storePage.comment: unknown setting"},
        {"list for a key", [](nlohmann::json& s) { s["mediation"]["androidAppKey"] = nlohmann::json::array(); },
         "the mediation ad network does not start: services.json: mediation.androidAppKey: expected a string"},
        {"missing file", nullptr,
         "services.json: not found: no ad network starts, and the anti-addiction check is skipped"},
    };
    const std::string script = Write("confirm.json", R"({"endTime": 2, "events": [
        {"time": 0.5, "click": "Canvas/Agreement/Content/Confirm"}]})");
    for (const Case& c : cases)
    {
        const fs::path assets = Work() / c.name / "assets";
        fs::create_directories(assets.parent_path());
        fs::copy(testsupport::AssetsDir(), assets, fs::copy_options::recursive);
        if (c.spoil)
        {
            nlohmann::json settings = nlohmann::json::parse(ReadFile(assets / "services.json"));
            c.spoil(settings);
            std::ofstream(assets / "services.json") << settings.dump(2);
        }
        else
            fs::remove(assets / "services.json");
        HostRun run = Run({"--data-dir", (Work() / c.name / "data").string(), "--assets", assets.string(), "--input",
                           script, "--log", "warning", "--dump-world"});
        EXPECT_EQ(run.status, 0) << c.name << "\n" << Describe(run);
        EXPECT_TRUE(Contains(run.out, "Canvas/Agreement active=false")) << c.name << "\n" << Describe(run);
        EXPECT_TRUE(Contains(run.out + run.err, c.warning)) << c.name << "\n" << Describe(run);
        EXPECT_FALSE(Contains(run.out + run.err, "9002")) << c.name;
    }
}

// The arena's script through the binary: the player walks back, runs sideways, runs up the ramp and off the step,
// jumps, turns, raises the first gun, aims and fires, reloads, switches to the second gun and fires, puts it away
// and strikes the target bare-handed.
TEST_F(HostTest, TheArenaScriptPlaysTheWholeRoundAndTheDumpsShowItsOutcome)
{
    const std::vector<std::string> arena = {"--scene",     "Arena",
                                            "--data-from", ArenaData(),
                                            "--input",     (testsupport::AssetsDir() / "input/arena.json").string(),
                                            "--dump-ui",   "--dump-world",
                                            "--log",       "warning"};
    HostRun run = Run(arena);
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(run.err, "") << Describe(run);
    const char* expected[] = {
        // The first gun's counter after its reload; the second gun fired 4 rounds after the switch.
        "      Canvas/Weapon/Gun1/Count [865, 15, 80, 30] text=\"25\"\n",
        "      Canvas/Weapon/Gun2/Count [975, 15, 80, 30] text=\"26\"\n",
        // The fall from the step: 20 hit points.
        "    Canvas/HP/HPText [250, 1035, 100, 30] text=\"80\"\n",
        "  Player enabled=true active=true components=[] hp=80 maxHP=100 ",
    };
    for (const char* part : expected)
        EXPECT_TRUE(Contains(run.out, part)) << part << "\n" << Describe(run);
    // Walked from the start (0, 15.92, 0) round the step to the target's front, turned toward it (-x).
    std::smatch player;
    ASSERT_TRUE(std::regex_search(run.out, player,
                                  std::regex("\nPlayer active=true inTree=true position=\\[([-0-9.e]+), ([-0-9.e]+), "
                                             "([-0-9.e]+)\\] rotation=\\[0, ([-0-9.e]+), 0\\]\n")))
        << Describe(run);
    EXPECT_NEAR(std::stof(player[1]), 0.7f, 0.3f);
    EXPECT_NEAR(std::stof(player[2]), 15.92f, 0.05f);
    EXPECT_NEAR(std::stof(player[3]), 15.3f, 0.5f);
    EXPECT_NEAR(std::stof(player[4]), 270, 2);
    // Shot with both guns and struck bare-handed (724 left when this was written: 256 by bullets, 20 by the blow).
    std::smatch target;
    ASSERT_TRUE(std::regex_search(run.out, target,
                                  std::regex("\n  Zombie enabled=true active=true components=\\[\\] "
                                             "hp=([0-9]+) maxHP=1000 ")))
        << Describe(run);
    EXPECT_LT(std::stoi(target[1]), 800);

    // Before the reload the first gun's magazine held what was left after the burst.
    auto early = arena;
    early.insert(early.end(), {"--seconds", "23.4"});
    HostRun before = Run(early);
    ASSERT_EQ(before.status, 0) << Describe(before);
    EXPECT_TRUE(Contains(before.out, "      Canvas/Weapon/Gun1/Count [865, 15, 80, 30] text=\"15\"\n"))
        << Describe(before);
}

// The tank script through the binary, at three seeds: the player boards the first tank with E, drives it over the
// low step to the wall, turns the turret and fires the cannon at the second tank, leaves, throws a grenade at it,
// and its blast gives the soldier at the emplaced gun the player as his target.
TEST_F(HostTest, TheTankScriptDrivesFiresThrowsAndAnEmplacedGunAnswers)
{
    auto number = [](const std::string& out, const std::string& pattern)
    {
        std::smatch m;
        EXPECT_TRUE(std::regex_search(out, m, std::regex(pattern))) << pattern;
        return m.size() > 1 ? std::stof(m[1]) : -1e9f;
    };
    const std::string num = R"(([-0-9.e]+))";
    const std::string skip = R"([-0-9.e]+, )";
    for (const char* seed : {"1", "2", "3"})
    {
        SCOPED_TRACE(seed);
        HostRun run = Run({"--scene", "Arena", "--data-from", ArenaData(), "--input",
                           (testsupport::AssetsDir() / "input/tank.json").string(), "--dump-world", "--log", "warning",
                           "--seed", seed});
        ASSERT_EQ(run.status, 0) << Describe(run);
        EXPECT_EQ(run.err, "") << Describe(run);
        EXPECT_FALSE(Contains(run.out, "[error]")) << Describe(run);
        // From z = -10 to the wall (its near face at 24.5; the hull reaches 3 ahead of the tank's origin).
        EXPECT_NEAR(number(run.out, R"(\nTank1 active=true inTree=true position=\[)" + skip + skip + num), 21.5f, 0.3f);
        // The cannon held 2 shells and fired one, which the reload (10 s a shell) has not yet replaced.
        EXPECT_EQ(number(run.out, R"(\n  A7V enabled=true [^\n]*armorWeapons=\[\{character=null, index=0, damage=60, )"
                                  R"(curFireTime=[-0-9.e]+, fireInterval=3, curBullet=([0-9]+))"),
                  1);
        // The second tank: 300 less the shell's 60 and the grenade's 100.
        EXPECT_EQ(
            number(run.out, R"(\n  FT17 enabled=true active=true components=\[\] isOpen=false openTime=1 hp=([0-9]+))"),
            140);
        // The player left at the seat's exit point.
        const std::string out = R"(\nTank1/Out0 active=true inTree=true position=\[)";
        const std::string player = R"(\nPlayer active=true inTree=true position=\[)";
        EXPECT_NEAR(number(run.out, player + num), number(run.out, out + num), 0.1f);
        EXPECT_NEAR(number(run.out, player + skip + skip + num), number(run.out, out + skip + skip + num), 0.1f);
        // The soldier still mans the gun, which has fired at the player.
        EXPECT_GT(
            number(run.out, R"(\n  Vickers enabled=true [^\n]*_character=<Gunner Robot> [^\n]*curOverheating=)" + num),
            0);
    }
}

// Each prepared folder is what the tool makes of its readable description, to the byte.
TEST_F(HostTest, ThePreparedDataIsWhatSavemakeWritesFromItsDescription)
{
    for (const char* name : {"arena", "dog", "menu"})
    {
        const fs::path prepared = testsupport::AssetsDir() / "input" / (std::string(name) + ".data");
        const fs::path out = Work() / "made" / name;
        HostRun made =
            Execute(BLIGHTGATE_SAVEMAKE,
                    {(testsupport::AssetsDir() / "saves" / (std::string(name) + ".json")).string(), out.string()});
        ASSERT_EQ(made.status, 0) << Describe(made);
        const std::string committed = ReadFile(prepared / "Data/savaData.dat");
        EXPECT_FALSE(committed.empty()) << name;
        EXPECT_EQ(ReadFile(out / "Data/savaData.dat"), committed)
            << "assets/input/" << name << ".data is stale: build/savemake assets/saves/" << name
            << ".json assets/input/" << name << ".data";
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(prepared))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), prepared).string());
        EXPECT_EQ(files, std::vector<std::string>{"Data/savaData.dat"}) << name;
    }
}

TEST_F(HostTest, SavemakeRefusesABadDescriptionNamingThePlace)
{
    const std::pair<std::string, std::string> cases[] = {
        {"{", ": line 1, column 2: syntax error"},
        {R"({"about": 1e400})", ": line 1, column 11: the number 1e400 is out of range"},
        {R"({"guns": [{"gun": "nope"}]})", ": guns[0]: no gun \"nope\" in the tables"},
        {R"({"backpack": [null, {"bullet": "Bullet9", "count": 61}]})", ": backpack[1]: count 61 is outside 1..60"},
        {R"({"backpack": [{"bullet": "Bullet9"}]})", ": backpack[0]: needs a whole \"count\""},
        {R"({"guns": [{"gun": "ump", "modules": ["Magazine30", "Magazine40"]}]})",
         ": guns[0]: two modules for one slot: \"Magazine30\" and \"Magazine40\""},
        {R"({"guns": [{"module": "Light"}]})", ": guns[0]: a gun slot holds only a gun"},
        {R"({"guns": [{"gun": "ump", "count": 3}]})", ": guns[0]: \"count\" does not belong to this kind of item"},
        {R"({"guns": [{"gun": "ump", "bullet": "Bullet9"}]})", ": guns[0]: names two kinds"},
        {R"({"guns": [1, 2, 3]})", ": guns: 3 items for 2 slots"},
        {R"({"coins": 5})", ": unknown member \"coins\""},
        {R"({"dog": 18})", ": dog: must be a whole number -1..17"},
        {R"({"dogAds": [1, 2]})", ": dogAds[1]: must be a whole number 0..1"},
        {R"({"dogAds": 1})", ": dogAds: must be a list of at most 18 marks"},
        {R"({"agreement": 1})", ": agreement: must be true or false"},
        {R"({"exp": -1})", ": exp: must be a whole number 0..2147483647"},
        {R"({"exp": 1.5})", ": exp: must be a whole number 0..2147483647"},
    };
    for (const auto& [text, message] : cases)
    {
        const std::string description = Write("bad.json", text);
        const fs::path out = Work() / "bad";
        HostRun run = Execute(BLIGHTGATE_SAVEMAKE, {description, out.string()});
        EXPECT_EQ(run.status, 1) << text << "\n" << Describe(run);
        EXPECT_TRUE(Contains(run.err, "savemake: " + description + message)) << text << "\n" << Describe(run);
        EXPECT_FALSE(fs::exists(out / "Data/savaData.dat")) << text << ": nothing is left behind";
    }
}

SavaData ReadProgress(const fs::path& data)
{
    return ReadRecords(data).sava;
}

// The battle scene opens on the deployment screen with the player switched off. The script picks the second team
// option and deploys (nothing happens), picks the second main gun (its frame moves under it), picks the first team
// option and deploys (the player starts, the status bar shows, both the loadout and the deployment screens close),
// deployed with the chosen gun in hand on a fresh data folder, and shoots the enemy soldier in front, who fires
// back. Head markers stand over the friendly and the enemy soldier within 10 units. The loadout is the match's:
// the progress record reads the same after the battle as before the deployment. The dumps at a cut and at the end
// show it, seed after seed.
TEST_F(HostTest, TheBattleScriptDeploysOnlyTheFirstSideAndFightsAnEnemySoldierUnderHeadMarkers)
{
    const std::string script = (testsupport::AssetsDir() / "input/battle.json").string();
    for (const char* seed : {"1", "2", "3"})
    {
        const fs::path data = Work() / (std::string("battle") + seed);
        auto args = [&](std::vector<std::string> more)
        {
            std::vector<std::string> all = {"--scene", "Battle",  "--data-dir",   data.string(),
                                            "--input", script,    "--seed",       seed,
                                            "--log",   "warning", "--dump-world", "--dump-ui"};
            all.insert(all.end(), more.begin(), more.end());
            return all;
        };
        HostRun cut = Run(args({"--seconds", "3.8"}));
        ASSERT_EQ(cut.status, 0) << seed << "\n" << Describe(cut);
        EXPECT_NE(cut.out.find("\nPlayer active=false"), std::string::npos)
            << seed << ": team option 1 deploys nothing";
        EXPECT_NE(cut.out.find("\n  Canvas/Deploy ["), std::string::npos) << seed;
        EXPECT_NE(cut.out.find("\n          Canvas/ConfigInfos/Page0/MainGuns/kar98k/MainFrame ["), std::string::npos)
            << seed << ": the frame under the second main gun";
        EXPECT_EQ(cut.out.find("Canvas/ConfigInfos/Page0/MainGuns/ak/MainFrame"), std::string::npos) << seed;
        EXPECT_EQ(cut.out.find("\n  Canvas/User ["), std::string::npos) << seed;
        EXPECT_EQ(cut.out.find("\nPlayer/LookDir/Hand/"), std::string::npos)
            << seed << ": no gun before the deployment";
        const std::string progress = ReadFile(data / "Data/savaData.dat");
        ASSERT_FALSE(progress.empty()) << seed;

        HostRun end = Run(args({}));
        ASSERT_EQ(end.status, 0) << seed << "\n" << Describe(end);
        EXPECT_EQ(end.err, "") << seed;
        EXPECT_NE(end.out.find("\nPlayer active=true"), std::string::npos) << seed;
        EXPECT_NE(end.out.find("\n  Canvas/User ["), std::string::npos) << seed;
        EXPECT_EQ(end.out.find("\n  Canvas/Deploy ["), std::string::npos) << seed;
        EXPECT_EQ(end.out.find("\n  Canvas/ConfigInfos ["), std::string::npos) << seed;
        EXPECT_NE(end.out.find("\nPlayer/LookDir/Hand/kar98k active=true"), std::string::npos)
            << seed << ": the chosen main gun in hand";
        EXPECT_EQ(end.out.find("\nPlayer/LookDir/Hand/ak "), std::string::npos) << seed;
        EXPECT_EQ(ReadFile(data / "Data/savaData.dat"), progress) << seed << ": the loadout stays out of the save";
        const SavaData sava = ReadProgress(data);
        for (const auto& gun : *sava.gunItems)
            EXPECT_FALSE(gun) << seed << ": " << gun->key;
        const int playerHP = std::stoi(DumpedField(end.out, "Player", "Player", "hp"));
        EXPECT_GT(playerHP, 0) << seed;
        EXPECT_LT(playerHP, 100) << seed << ": the soldier fired back";
        EXPECT_LT(std::stoi(DumpedField(end.out, "Enemy0", "Robot", "hp")), 100) << seed;
        EXPECT_EQ(DumpedField(end.out, "Friendly0", "Robot", "hp"), "100") << seed;
        EXPECT_NE(end.out.find("\n        Canvas/GameHint/Show/FriendlyContent/FriendlyMarker ["), std::string::npos)
            << seed;
        EXPECT_NE(end.out.find("\n        Canvas/GameHint/Show/EnemyContent/EnemyMarker ["), std::string::npos) << seed;
        // Only the two soldiers within 10 units are marked.
        EXPECT_EQ(end.out.find("FriendlyMarker [", end.out.find("FriendlyMarker [") + 1), std::string::npos) << seed;
        EXPECT_EQ(end.out.find("EnemyMarker [", end.out.find("EnemyMarker [") + 1), std::string::npos) << seed;
        fs::remove_all(data);
    }
}

// The soldiers script's save, read back through the game's own loader.
TEST_F(HostTest, TheDogSaveHoldsTheAgreementThePetAndALoadedGun)
{
    const fs::path data = Work() / "dogread";
    fs::create_directories(data);
    fs::copy(testsupport::AssetsDir() / "input/dog.data", data, fs::copy_options::recursive);
    const SavaData sava = ReadProgress(data);
    EXPECT_TRUE(sava.agreement);
    EXPECT_EQ(sava.dog, 0);
    ASSERT_EQ(sava.dogAds->size(), SavaData::PetTypes);
    EXPECT_EQ(sava.dogAds->at(0), 1);
    EXPECT_EQ(sava.dogAds->at(1), 0);
    auto gun = std::dynamic_pointer_cast<GunItem>(sava.gunItems->at(0));
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->key, "mp5");
    EXPECT_EQ(gun->cartridgeBullet, 30);
}

// A fire step holds the fire button and drags it onto the nearest zombie in sight until it is dead (the trade
// post's sleeper, after a walk there from the spawn the seed picks); one that finds nothing to kill fails the run
// naming it.
TEST_F(HostTest, AFireStepAimsTheHeldFireButtonAtAZombieUntilItIsDead)
{
    const std::string fire = Write("fire.json", R"({"endTime": 3, "events": [
        {"time": 0, "waitFor": {"shown": "Canvas/User/Backpack"}, "timeout": 10},
        {"time": 0.5, "click": "Canvas/Weapon/Gun1"},
        {"time": 0.8, "walkTo": "Map/Houses/House0/ZombiePos/Z0", "within": 8, "timeout": 200},
        {"time": 1, "fire": "Zombie", "timeout": 30}]})");
    for (const char* seed : {"1", "2", "3", "4", "5"})
    {
        const fs::path data = Work() / (std::string("fire") + seed);
        HostRun run = Run({"--data-dir", data.string(), "--data-from", DogData(), "--scene", "Game", "--seed", seed,
                           "--input", fire, "--dump-world", "--log", "warning"});
        ASSERT_EQ(run.status, 0) << seed << "\n" << Describe(run);
        const std::string hp = DumpedField(run.out, "Zombie", "Zombie", "hp");
        ASSERT_FALSE(hp.empty()) << seed << "\n" << Describe(run);
        EXPECT_LE(std::stoi(hp), 0) << seed << ": the hut's sleeper is dead";
        EXPECT_GT(std::stoi(DumpedField(run.out, "Player", "Player", "hp")), 0) << seed;
        EXPECT_FALSE(Contains(run.out, "ran 180 frames")) << "the fight held the script's clock";
    }
    const std::string nobody = Write("nobody.json", R"({"endTime": 2, "events": [
        {"time": 0.5, "fire": "Nobody", "timeout": 1}]})");
    HostRun run = Run({"--scene", "Game", "--input", nobody, "--log", "warning"});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_TRUE(Contains(run.err, nobody + ": events[0]: fire \"Nobody\": no kill within 1 s")) << Describe(run);
}

int Filled(const BackpackItems& items)
{
    int n = 0;
    for (const auto& slot : *items)
        n += slot != nullptr;
    return n;
}

// From the run scene on a fresh data folder, whichever spawn the seed picks and whichever way it faces: both
// scripts wear the starter gun and shoot a zombie dead; one runs to the trade post, shoots the hut's sleeper, runs
// to the nearest evacuation point and holds it, and quits; the
// other gives up, refuses the ad's offer and quits. Both end in the menu with the settlement saved, seed after seed.
TEST_F(HostTest, RunScriptsSettleTheRunIntoTheProgressFileAndReturnToTheMenu)
{
    const fs::path input = testsupport::AssetsDir() / "input";
    for (int seed = 1; seed <= 20; ++seed)
    {
        const std::string at = std::to_string(seed);
        const fs::path evacuated = Work() / ("evacuated" + at), died = Work() / ("died" + at);
        for (const auto& [script, data] : {std::pair{"evacuate.json", evacuated}, std::pair{"die.json", died}})
        {
            HostRun run = Run({"--data-dir", data.string(), "--scene", "Game", "--seed", at, "--input",
                               (input / script).string(), "--log", "warning", "--dump-world"});
            EXPECT_EQ(run.status, 0) << script << " " << at << "\n" << Describe(run);
            EXPECT_EQ(run.err, "") << script << " " << at;
            EXPECT_TRUE(Contains(run.out, "scene Menu\n")) << script << " " << at;
        }
        const SavaData after = ReadProgress(evacuated);
        EXPECT_GE(after.exp, 100) << at << ": at least the weakest zombie's hit points";
        EXPECT_EQ(after.backpackCoin, 10000) << at;
        EXPECT_GT(Filled(after.backpackItems), 0) << at;
        const SavaData penalty = ReadProgress(died);
        EXPECT_EQ(penalty.exp, 0) << at;
        EXPECT_EQ(penalty.backpackCoin, 0) << at;
        EXPECT_EQ(Filled(penalty.backpackItems) + Filled(penalty.gunItems) + Filled(penalty.defenseItems), 0) << at;
        EXPECT_EQ(penalty.stachCoin, 10000) << at;
    }
}
int CountOf(const BackpackItems& items, ItemType type, const std::string& key = "")
{
    int n = 0;
    for (const auto& slot : *items)
        n += slot && slot->itemType == type && (key.empty() || slot->key == key);
    return n;
}

/// The keys of the items the house template's item places may hold.
std::vector<std::string> HouseItemKeys()
{
    std::ifstream in(testsupport::AssetsDir() / "resources/House/House.json");
    const nlohmann::json house = nlohmann::json::parse(in);
    std::vector<std::string> keys;
    for (const auto& component : house["objects"][0]["components"])
        if (component["type"] == "House")
            for (const auto& info : component["itemInfos"])
                keys.push_back(info["key"]);
    return keys;
}

/// The house building (a house of the map with walls) whose middle lies within `reach` of the dumped player both
/// ways (5: inside its walls, 12 by 10 whichever way it turns), or "".
std::string HouseAroundThePlayer(const std::string& out, float reach = 5)
{
    const std::optional<engine::Vector3> player = DumpedPosition(out, "Player");
    if (!player)
        return "";
    const std::regex house(
        "\n(Map/Houses/House[0-9]+) active=[^\n]*position=\\[([-0-9.e]+), [-0-9.e]+, ([-0-9.e]+)\\]");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), house); it != std::sregex_iterator(); ++it)
    {
        const float dx = player->x - std::stof((*it)[2]), dz = player->z - std::stof((*it)[3]);
        if (std::fabs(dx) < reach && std::fabs(dz) < reach && Contains(out, "\n" + (*it)[1].str() + "/Walls active="))
            return (*it)[1];
    }
    return "";
}

// From the run scene on a fresh data folder, seed after seed: the player wears the starter gun from the backpack and
// fits its light, draws and loads it, runs to the trade post (fighting what comes at him), walks up to the crate and
// turns to it, opens it and takes its two finds, walks to a stall of the map store, sells one find and buys bandages
// and a box of the gun's rounds; then fights his way to the nearest house that holds an item, walks in through the
// door, turns to the item and picks it up, and saves with the save key. The progress file holds all of it, and the
// dump shows the player inside the house.
TEST_F(HostTest, TheLootScriptTradesAtTheLandingSiteAndPicksUpAHouseItemAndTheProgressFileHoldsItAll)
{
    const std::vector<std::string> houseKeys = HouseItemKeys();
    ASSERT_FALSE(houseKeys.empty());
    for (int seed = 1; seed <= 20; ++seed)
    {
        const std::string at = std::to_string(seed);
        const fs::path data = Work() / ("loot" + at);
        HostRun run =
            Run({"--data-dir", data.string(), "--scene", "Game", "--seed", at, "--input",
                 (testsupport::AssetsDir() / "input/loot.json").string(), "--log", "warning", "--dump-world"});
        ASSERT_EQ(run.status, 0) << at << "\n" << Describe(run);
        EXPECT_EQ(run.err, "") << at << "\n" << Describe(run);
        const SavaData after = ReadProgress(data);
        const SavaData fresh;
        // Two finds taken, one of them sold.
        EXPECT_EQ(CountOf(after.backpackItems, ItemType::Sell), 1) << at;
        EXPECT_EQ(CountOf(after.backpackItems, ItemType::Gun) + CountOf(after.backpackItems, ItemType::Module), 0)
            << at;
        ASSERT_NE(after.gunItems->at(0), nullptr) << at;
        EXPECT_EQ(after.gunItems->at(0)->key, "ump") << at;
        auto gun = std::dynamic_pointer_cast<GunItem>(after.gunItems->at(0));
        ASSERT_NE(gun, nullptr) << at;
        const auto& light = gun->moduleItems[static_cast<std::size_t>(ModuleType::Light)];
        ASSERT_NE(light, nullptr) << at;
        EXPECT_EQ(light->key, "Light") << at;
        // Five bandages and sixty rounds bought: their prices went from the backpack's coins and the sale brought
        // some back (the two may cancel out); the stash was not touched.
        int bandages = 0, bandagePrice = 0, bulletPrice = 0;
        for (const auto& slot : *after.backpackItems)
            if (auto bandage = std::dynamic_pointer_cast<ConsumablesItem>(slot); bandage && bandage->key == "Bandage")
            {
                bandages += bandage->curNum;
                bandagePrice = bandage->price;
            }
            else if (slot && slot->key == "Bullet9")
                bulletPrice = slot->price;
        EXPECT_GT(bandagePrice, 0) << at << ": the bandages are in the backpack";
        EXPECT_GT(bulletPrice, 0) << at << ": the gun's rounds are in the backpack";
        EXPECT_GT(after.backpackCoin - fresh.backpackCoin + bandagePrice * 5 + bulletPrice * 60, 0) << at;
        EXPECT_EQ(after.stachCoin, fresh.stachCoin) << at;
        // The house's item: a kind the kit holds none of, or one more bandage than were bought.
        int fromTheHouse = bandages - 5;
        for (const std::string& key : houseKeys)
            if (key != "Bandage")
                fromTheHouse += CountOf(after.backpackItems, ItemType::Consumables, key);
        EXPECT_EQ(fromTheHouse, 1) << at;
        EXPECT_NE(HouseAroundThePlayer(run.out), "") << at << ": the player stands in a house";
    }
}

// A walk that searches a parent's places passes over one that shows nothing of the kind: from the trade post, whose
// hut has no floor, a walk to the nearest house floor goes on to a house.
TEST_F(HostTest, ASearchingWalkPassesOverAPlaceThatShowsNothingOfTheKind)
{
    const std::string search = Write("search.json", R"({"endTime": 3, "events": [
        {"time": 0, "waitFor": {"shown": "Canvas/User/Backpack"}, "timeout": 10},
        {"time": 1, "walkTo": "Crate", "within": 1.2, "timeout": 300},
        {"time": 2, "walkTo": "Floor", "in": "Map/Houses", "within": 2, "timeout": 400}]})");
    HostRun run = Run({"--scene", "Game", "--input", search, "--dump-world", "--log", "warning"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    const std::string house = HouseAroundThePlayer(run.out, 8.5f);
    EXPECT_NE(house, "") << "the player stands by a house";
    EXPECT_NE(house, "Map/Houses/House0");
    const auto player = DumpedPosition(run.out, "Player"), hut = DumpedPosition(run.out, "Map/Houses/House0");
    ASSERT_TRUE(player && hut);
    EXPECT_GT(std::hypot(player->x - hut->x, player->z - hut->z), 100) << "the walk left the hut behind";
}

std::vector<std::string> Keys(const BackpackItems& items)
{
    std::vector<std::string> keys;
    for (const auto& slot : *items)
        if (slot)
            keys.push_back(slot->key);
    return keys;
}

// The default script's settings and gift on a first start: in the run the volume slider is dragged to half, "Aim"
// is dragged to a new place and enlarged once in the layout editor and the settings saved; back in the menu after
// the death the gift's ad puts its kit into the emptied backpack.
TEST_F(HostTest, ThePlayScriptSavesTheSettingsItChangedAndTheGiftsKit)
{
    const fs::path data = Work() / "play";
    HostRun run = Run({"--data-dir", data.string(), "--input", (testsupport::AssetsDir() / "input/play.json").string(),
                       "--log", "warning"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(run.err, "") << Describe(run);
    const Records records = ReadRecords(data);
    EXPECT_FLOAT_EQ(records.set.volume, 0.5f);
    // The finger left "Aim" at (1300, 450) of the 1920 x 1080 screen: its centre there, anchored at the bottom
    // centre, one step of 10 larger.
    EXPECT_NEAR(records.set.aimPos.x, 1300 - 960, 0.01f);
    EXPECT_NEAR(records.set.aimPos.y, 450, 0.01f);
    EXPECT_EQ(records.set.aimSize.ToV2(), (engine::Vector2{110, 110}));
    const SetData defaults;
    EXPECT_EQ(records.set.movePos.ToV2(), defaults.movePos.ToV2()) << "the other controls stay";
    EXPECT_EQ(Keys(records.sava.backpackItems),
              (std::vector<std::string>{"ak", "Muzzle17", "Magazine30", "RedPoint", "Bullet762", "Bullet762", "Food2",
                                        "Water3"}));
    for (std::size_t i : {4u, 5u})
    {
        auto stack = std::dynamic_pointer_cast<BulletItem>(records.sava.backpackItems->at(i));
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->curNum, stack->maxNum);
    }
}

/// The date of `ticks` (100 ns since the start of year 1), as the game saves a day.
std::int64_t Day(int year, int month, int day)
{
    return engine::Clock::ToTicks({year, month, day});
}

// From a prepared save (the agreement accepted, 5200 experience: level 5) on 4 January 2027: three points on the
// first skill and two on the fourth (a sixth is refused), the dress unlocked by its ad and the next hair chosen, the
// first pet by its ad, and a locked pet refused the same day. A run on the next day unlocks that pet; every change is
// read back from the files, and the chosen hair is the one the menu's player shows on a later start.
TEST_F(HostTest, TheMenuScriptBuysSkillsUnlocksADressAndAPetAndTheDayLockHoldsUntilMidnight)
{
    const fs::path data = Work() / "menu";
    const std::string script = (testsupport::AssetsDir() / "input/menu.json").string();
    HostRun run = Run({"--data-dir", data.string(), "--data-from", MenuData(), "--date", "2027-01-04", "--input",
                       script, "--log", "warning", "--dump-ui"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(run.err, "") << Describe(run);
    EXPECT_TRUE(Contains(run.out, "Popups/UIHint/Show2/Content [660, 500, 600, 80] text=\"24点后才能再解锁宠物"))
        << "the refusal is on screen at the end\n"
        << Describe(run);
    Records first = ReadRecords(data);
    EXPECT_EQ(first.skill.shenQiangShouLv, 3);
    EXPECT_EQ(first.skill.tiYuShengLv, 2);
    EXPECT_EQ(first.skill.quanWangLv + first.skill.kuaiQiangShouLv, 0);
    EXPECT_EQ(first.sava.dress, 1);
    EXPECT_EQ(first.sava.hairType, 1);
    EXPECT_EQ(first.sava.dog, 0);
    EXPECT_EQ(first.sava.dogAds->at(0), 1);
    EXPECT_EQ(first.sava.dogAds->at(2), 0) << "refused on the day of the first pet";
    EXPECT_EQ(first.sava.petTicks, Day(2027, 1, 4));
    EXPECT_EQ(first.sava.exp, 5200);

    const std::string next = Write("next.json", R"({"endTime": 5, "events": [
        {"time": 1.5, "click": "Canvas/StoreNotice/Close"},
        {"time": 2.0, "click": "Canvas/PageButtons/Pet"},
        {"time": 2.6, "click": "Canvas/OptionPage/Pet/PetType/Types/Type2"},
        {"time": 3.0, "click": "Canvas/OptionPage/Pet/Ads"}]})");
    // The same day again: still refused.
    run = Run({"--data-dir", data.string(), "--date", "2027-01-04", "--input", next, "--log", "warning"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(ReadRecords(data).sava.dogAds->at(2), 0);
    // The next day: unlocked.
    run =
        Run({"--data-dir", data.string(), "--date", "2027-01-05", "--input", next, "--log", "warning", "--dump-world"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    const Records second = ReadRecords(data);
    EXPECT_EQ(second.sava.dogAds->at(2), 1);
    EXPECT_EQ(second.sava.dog, 2);
    EXPECT_EQ(second.sava.petTicks, Day(2027, 1, 5));
    EXPECT_FLOAT_EQ(second.sava.dogRange, 22);
    EXPECT_TRUE(Contains(run.out, "Player/Model/Hair/Hair1 active=true inTree=true")) << Describe(run);
    EXPECT_TRUE(Contains(run.out, "Player/Model/Hair/Hair0 active=false")) << Describe(run);
}
} // namespace
