// Whole runs of the shipped scripts through the built host, each on a fresh data folder: what every screen of every
// shipped scene shows along the way, and the outcome each run script reaches at every seed, read from the files it
// wrote and from its dumps.
#include "app/HostRecords.h"
#include "support/TestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/managers/UIBase.h"
#include "framework/world/World.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quote(const std::string& arg)
{
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// One shipped script as a user runs it: its first scene and the prepared folder and date it starts from.
struct Script
{
    std::string file; ///< under assets/input, or a path of its own
    std::vector<std::string> options;
};

const std::vector<Script>& ShippedRuns()
{
    const std::string input = (testsupport::AssetsDir() / "input").string();
    static const std::vector<Script> runs = {
        {"play.json", {}},
        {"penalty.json", {}},
        {"screens.json", {}},
        {"menu.json", {"--data-from", input + "/menu.data", "--date", "2027-01-04"}},
        {"evacuate.json", {"--scene", "Game"}},
        {"die.json", {"--scene", "Game"}},
        {"loot.json", {"--scene", "Game"}},
        {"board.json", {"--scene", "Game"}},
        {"soldiers.json", {"--scene", "Game", "--data-from", input + "/dog.data"}},
        {"arena.json", {"--scene", "Arena", "--data-from", input + "/arena.data"}},
        {"arenascreens.json", {"--scene", "Arena", "--data-from", input + "/arena.data"}},
        {"tank.json", {"--scene", "Arena", "--data-from", input + "/arena.data"}},
        {"battle.json", {"--scene", "Battle"}},
        {"battlescreens.json", {"--scene", "Battle", "--data-from", input + "/dog.data"}},
    };
    return runs;
}

struct HostRun
{
    int status = -1;
    std::string out;
    std::string err;
    fs::path data; ///< the data folder it ran on
};

std::string Describe(const HostRun& run)
{
    return "exit " + std::to_string(run.status) + "\n--- stderr\n" + run.err;
}

class WholeRunTest : public testing::Test
{
protected:
    /// Runs the host on a fresh data folder `name` of this test; a hang is stopped after a minute.
    HostRun Run(const std::string& name, const Script& script, const std::vector<std::string>& more) const
    {
        HostRun run;
        run.data = m_work.Path() / name;
        fs::remove_all(run.data);
        std::string command = "timeout 60 " + Quote(BLIGHTGATE_HOST) + " --data-dir " + Quote(run.data.string()) +
                              " --input " + Quote((testsupport::AssetsDir() / "input" / script.file).string());
        for (const auto& a : script.options)
            command += " " + Quote(a);
        for (const auto& a : more)
            command += " " + Quote(a);
        const fs::path out = m_work.Path() / (name + ".out"), err = m_work.Path() / (name + ".err");
        command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    /// Calls `each(i)` for i in [0, count) on a few threads at once; each host run is a process of its own.
    static void InParallel(std::size_t count, const std::function<void(std::size_t)>& each)
    {
        std::atomic<std::size_t> next{0};
        std::vector<std::future<void>> workers;
        for (int w = 0; w < 6; ++w)
            workers.push_back(std::async(std::launch::async,
                                         [&]
                                         {
                                             for (std::size_t i = next++; i < count; i = next++)
                                                 each(i);
                                         }));
        for (auto& w : workers)
            w.get();
    }

    fs::path Work() const { return m_work.Path(); }
    /// Runs each of `scripts` at seeds 1 to 20 and checks its goal.
    void CheckAtEverySeed(const std::vector<std::string>& scripts);

private:
    testsupport::TempDir m_work;
};

/// A screen: a UIBase component in a scene, by the path of its object.
struct Screen
{
    std::string scene;
    std::string path;
    std::string type;
    bool operator<(const Screen& o) const { return std::tie(scene, path) < std::tie(o.scene, o.path); }
};

void CollectScreens(const engine::SceneObject& object, const std::string& scene, std::vector<Screen>& out)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (const engine::Component* c = object.ComponentAt(i); c && c->Type().IsA(UIBase::StaticType()))
            out.push_back({scene, object.Path(), c->Type().name});
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        CollectScreens(*object.Child(i), scene, out);
}

/// Every screen of every shipped scene, the copies of the templates they place included, as the scene reader
/// builds them (no object wakes).
std::vector<Screen> ShippedScreens()
{
    engine::EngineConfig config;
    config.assetsPath = testsupport::AssetsDir().string();
    engine::Engine::Boot(config);
    engine::Log::SetConsole(false);
    std::vector<Screen> screens;
    for (const auto& entry : fs::directory_iterator(testsupport::AssetsDir() / "scenes"))
    {
        if (entry.path().extension() != ".json")
            continue;
        const std::string scene = entry.path().stem().string();
        engine::SceneFileContent content =
            engine::SceneFile::Read("assets/scenes/" + scene + ".json", ReadFile(entry.path()));
        for (const auto& root : content.roots)
            CollectScreens(*root, scene, screens);
    }
    engine::Engine::Shutdown();
    engine::Log::SetConsole(true);
    std::sort(screens.begin(), screens.end());
    return screens;
}

/// The scene a run ended in and the UI objects its --dump-ui showed: active, with an area on the screen, not faded
/// out and not clipped away (what a script's wait counts as shown).
std::pair<std::string, std::set<std::string>> Shown(const std::string& out)
{
    std::set<std::string> shown;
    const std::size_t ui = out.find("--- ui ---\n"), world = out.find("--- world ---\nscene ");
    if (ui == std::string::npos || world == std::string::npos)
        return {};
    const std::size_t sceneAt = world + 20;
    const std::string scene = out.substr(sceneAt, out.find('\n', sceneAt) - sceneAt);
    static const std::regex line(" *([^ ].*?) \\[([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\\](.*)");
    std::istringstream lines(out.substr(ui + 11, world - ui - 11));
    for (std::string text; std::getline(lines, text);)
    {
        std::smatch m;
        if (!std::regex_match(text, m, line))
            continue;
        const float x = std::stof(m[2]), y = std::stof(m[3]), w = std::stof(m[4]), h = std::stof(m[5]);
        const std::string rest = m[6];
        const bool faded = rest.find(" alpha=0 ") != std::string::npos || rest.ends_with(" alpha=0");
        if (w > 0 && h > 0 && x < 1920 && y < 1080 && x + w > 0 && y + h > 0 && !faded && !rest.ends_with(" clipped"))
            shown.insert(m[1]);
    }
    return {scene, shown};
}

/// The unscaled seconds a run lasted, from its last log line.
double RanSeconds(const HostRun& run)
{
    std::smatch m;
    const std::string all = run.out + run.err;
    if (!std::regex_search(all, m, std::regex("ran [0-9]+ frames, ([0-9.]+) s")))
        return 0;
    return std::stod(m[1]);
}

// Screens no finger can open, with why. A screen here that a run shows fails too, so the list never outlives its
// reason.
const std::map<std::pair<std::string, std::string>, std::string>& Unreachable()
{
    static const std::map<std::pair<std::string, std::string>, std::string> screens = {
        {{"Menu", "Canvas/Privacy"},
         "the scene holds the privacy notice closed and nothing opens it: its only controls hide it or quit"},
        {{"Battle", "Canvas/ItemConfig"},
         "every loadout option is made unable to edit, so no selection enables the button that opens the item page"},
        {{"Battle", "Canvas/Store"},
         "outside the menu only a map store opens the store screen, and the battle scene holds no map store"},
    };
    return screens;
}

// Each shipped script is cut every half second of its run (and run whole): the UI dumps at the cuts show which
// screens it opened. Every screen of every shipped scene is shown by at least one of them.
TEST_F(WholeRunTest, EveryScreenOfTheShippedScenesIsShownByAShippedScript)
{
    const std::vector<Screen> screens = ShippedScreens();
    ASSERT_GT(screens.size(), 30u) << "the scenes' screens were listed";
    for (const auto& entry : fs::directory_iterator(testsupport::AssetsDir() / "input"))
    {
        const bool listed = std::any_of(ShippedRuns().begin(), ShippedRuns().end(),
                                        [&](const Script& s) { return s.file == entry.path().filename(); });
        EXPECT_TRUE(listed || entry.path().extension() != ".json")
            << "assets/input/" << entry.path().filename().string()
            << " is shipped but not in the table of runs: name its scene and prepared folder there";
    }

    struct Cut
    {
        std::size_t script;
        double seconds; ///< 0: the whole run
    };
    std::vector<Cut> cuts;
    for (std::size_t s = 0; s < ShippedRuns().size(); ++s)
    {
        HostRun whole = Run("whole" + std::to_string(s), ShippedRuns()[s], {"--log", "message"});
        ASSERT_EQ(whole.status, 0) << ShippedRuns()[s].file << "\n" << Describe(whole);
        const double length = RanSeconds(whole);
        ASSERT_GT(length, 0) << ShippedRuns()[s].file;
        cuts.push_back({s, 0});
        for (int half = 1; half * 0.5 < length; ++half)
            cuts.push_back({s, half * 0.5});
    }
    std::vector<std::pair<std::string, std::set<std::string>>> seen(cuts.size());
    std::vector<std::string> failures(cuts.size());
    InParallel(cuts.size(),
               [&](std::size_t i)
               {
                   std::vector<std::string> more = {"--log", "warning", "--dump-ui", "--dump-world"};
                   if (cuts[i].seconds > 0)
                       more.insert(more.end(), {"--seconds", std::to_string(cuts[i].seconds)});
                   HostRun run = Run("cut" + std::to_string(i), ShippedRuns()[cuts[i].script], more);
                   if (run.status != 0)
                       failures[i] = ShippedRuns()[cuts[i].script].file + " cut at " + std::to_string(cuts[i].seconds) +
                                     " s: " + Describe(run);
                   seen[i] = Shown(run.out);
               });
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");

    std::map<std::pair<std::string, std::string>, std::string> firstShown; // by which script and when
    for (const Screen& screen : screens)
        for (std::size_t i = 0; i < cuts.size() && !firstShown.count({screen.scene, screen.path}); ++i)
            if (seen[i].first == screen.scene)
                for (const std::string& path : seen[i].second)
                    if (path == screen.path || path.starts_with(screen.path + "/"))
                    {
                        firstShown[{screen.scene, screen.path}] =
                            ShippedRuns()[cuts[i].script].file + " at " + std::to_string(cuts[i].seconds) + " s";
                        break;
                    }
    for (const Screen& screen : screens)
    {
        const auto key = std::pair{screen.scene, screen.path};
        const auto excused = Unreachable().find(key);
        if (excused == Unreachable().end())
            EXPECT_TRUE(firstShown.count(key)) << screen.scene << ": the screen " << screen.type << " at \""
                                               << screen.path << "\" is shown by no shipped script";
        else
            EXPECT_FALSE(firstShown.count(key)) << screen.scene << ": " << screen.path << " is listed as out of reach ("
                                                << excused->second << ") but " << firstShown[key] << " shows it";
    }
    for (const auto& [key, why] : Unreachable())
        EXPECT_TRUE(std::any_of(screens.begin(), screens.end(),
                                [&](const Screen& s) { return s.scene == key.first && s.path == key.second; }))
            << key.first << ": no screen at " << key.second;
}

SavaData ReadProgress(const fs::path& data)
{
    return ReadRecords(data).sava;
}

int Count(const BackpackItems& items, std::optional<ItemType> type = {}, const std::string& key = "")
{
    int n = 0;
    if (!items)
        return n;
    for (const auto& slot : *items)
        n += slot && (!type || slot->itemType == *type) && (key.empty() || slot->key == key);
    return n;
}

/// The hit points of the root object `name`'s character in a --dump-world output, or -1.
int DumpedHP(const std::string& out, const std::string& name, const std::string& component)
{
    std::smatch m;
    if (!std::regex_search(out, m,
                           std::regex("\n" + name + " active=[^\n]*\n(?:  [^\n]*\n)*?  " + component +
                                      " enabled=true [^\n]* hp=([0-9]+) ")))
        return -1;
    return std::stoi(m[1]);
}

/// The world position of the root object `name` in a --dump-world output.
std::optional<std::array<float, 3>> DumpedPosition(const std::string& out, const std::string& name)
{
    std::smatch m;
    if (!std::regex_search(out, m,
                           std::regex("\n" + name +
                                      " active=[a-z]+ inTree=[a-z]+ position=\\[([-0-9.e]+), "
                                      "([-0-9.e]+), ([-0-9.e]+)\\]")))
        return std::nullopt;
    return std::array<float, 3>{std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
}

/// What a run script must have reached, read from its run and the progress file it left.
struct Goal
{
    std::size_t script; ///< in ShippedRuns
    std::function<void(const HostRun&, const SavaData&)> check;
    /// What the run's dumps show at its game over, when the settlement leaves no trace of it: read from the same
    /// play cut half a second after the game over shows (the script's events up to the wait for it).
    std::function<void(const HostRun&)> atGameOver = {};
};

/// The script cut half a second after its game over shows, written as `into`: its events up to the first that waits
/// for a panel of the game over.
void WriteCutAtGameOver(const std::string& file, const fs::path& into)
{
    nlohmann::json script = nlohmann::json::parse(ReadFile(testsupport::AssetsDir() / "input" / file));
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& event : script["events"])
    {
        kept.push_back(event);
        const nlohmann::json* wait = event.contains("waitFor") ? &event["waitFor"]
                                     : event.contains("until") ? &event["until"]
                                                               : nullptr;
        if (wait && wait->is_object() && wait->value("shown", "").starts_with("Canvas/GameOver/"))
        {
            script["endTime"] = event["time"].get<double>() + 0.5;
            break;
        }
    }
    ASSERT_LT(kept.size(), script["events"].size()) << file << " waits for no game over panel";
    script["events"] = kept;
    std::ofstream(into) << script.dump();
}

std::size_t RunOf(const std::string& file)
{
    const auto& runs = ShippedRuns();
    return static_cast<std::size_t>(
        std::find_if(runs.begin(), runs.end(), [&](const Script& s) { return s.file == file; }) - runs.begin());
}

/// Each run script's goal, by script file.
std::map<std::string, Goal> Goals()
{
    static const SavaData fresh;
    std::map<std::string, Goal> goals;
    // Evacuated with the starter gun worn: the settlement adds the experience of the kills (nothing was picked
    // up) and keeps what the backpack holds; back in the menu.
    goals["evacuate.json"] = {RunOf("evacuate.json"), [](const HostRun& run, const SavaData& sava)
                              {
                                  EXPECT_GT(sava.exp, 0) << "a zombie killed";
                                  EXPECT_EQ(Count(sava.gunItems, ItemType::Gun, "ump"), 1);
                                  EXPECT_EQ(Count(sava.backpackItems, ItemType::Gun), 0) << "worn, not carried";
                                  EXPECT_EQ(sava.backpackCoin, fresh.backpackCoin);
                                  EXPECT_GT(Count(sava.backpackItems), 0);
                                  EXPECT_TRUE(run.out.find("--- world ---\nscene Menu\n") != std::string::npos);
                              }};
    // Given up, the ad refused: the penalty empties the backpack, and the menu offers the gift. At the game over
    // the starter gun was in hand and the lose panel counted the experience of a kill, which the penalty forfeits.
    goals["die.json"] = {RunOf("die.json"),
                         [](const HostRun& run, const SavaData& sava)
                         {
                             EXPECT_EQ(sava.exp, 0);
                             EXPECT_EQ(sava.backpackCoin, 0);
                             EXPECT_EQ(Count(sava.backpackItems) + Count(sava.gunItems) + Count(sava.defenseItems), 0);
                             EXPECT_EQ(sava.stachCoin, fresh.stachCoin);
                             EXPECT_TRUE(run.out.find("\nCanvas/Gift active=true") != std::string::npos)
                                 << "the gift is offered";
                         },
                         [](const HostRun& run)
                         {
                             EXPECT_TRUE(run.out.find("\nPlayer/LookDir/Hand/ump active=true ") != std::string::npos)
                                 << "the ump in hand";
                             std::smatch lose;
                             ASSERT_TRUE(std::regex_search(run.out, lose,
                                                           std::regex("\n *Canvas/GameOver/Lose/Text1 \\[[^\\]]*\\] "
                                                                      "text=\"[^\"]*:([0-9]+)\"")))
                                 << Describe(run);
                             EXPECT_GT(std::stoi(lose[1]), 0) << "a zombie killed";
                         }};
    // Given up from a run the menu started, the penalty's ad watched: the backpack is kept and no gift offered.
    goals["penalty.json"] = {RunOf("penalty.json"), [](const HostRun& run, const SavaData& sava)
                             {
                                 EXPECT_TRUE(sava.agreement);
                                 EXPECT_EQ(sava.backpackCoin, fresh.backpackCoin);
                                 EXPECT_GT(Count(sava.backpackItems), 0);
                                 EXPECT_TRUE(run.out.find("\nCanvas/Gift active=false") != std::string::npos)
                                     << "no gift after the ad";
                                 EXPECT_TRUE(run.err.empty());
                             }};
    // The crate's two finds taken, one sold, five bandages bought, the starter gun worn; a house's item picked up (a
    // medkit or a water the kit holds none of, or a sixth bandage).
    goals["loot.json"] = {
        RunOf("loot.json"), [](const HostRun&, const SavaData& sava)
        {
            EXPECT_EQ(Count(sava.backpackItems, ItemType::Sell), 1);
            EXPECT_GE(Count(sava.backpackItems, ItemType::Consumables, "Bandage"), 1);
            EXPECT_EQ(Count(sava.gunItems, ItemType::Gun, "ump"), 1);
            EXPECT_GT(sava.backpackCoin,
                      0); // a find's price can match the bandages', so no change is no fault
            int bandages = 0;
            for (const auto& slot : *sava.backpackItems)
                if (auto b = std::dynamic_pointer_cast<ConsumablesItem>(slot); b && b->key == "Bandage")
                    bandages += b->curNum;
            EXPECT_EQ(Count(sava.backpackItems, ItemType::Consumables, "Medkit") +
                          Count(sava.backpackItems, ItemType::Consumables, "Water1") + bandages - 5,
                      1);
        }};
    // The soldier fired back at the player's shots.
    goals["soldiers.json"] = {RunOf("soldiers.json"), [](const HostRun& run, const SavaData&)
                              {
                                  const int hp = DumpedHP(run.out, "Player", "Player");
                                  EXPECT_GE(hp, 0);
                                  EXPECT_LT(hp, 100);
                              }};
    // Walked from the spawn to the parked tank, boarded it (the script waits for its seat panel) and got out beside
    // it: the panel shut, the tank where it was parked.
    goals["board.json"] = {
        RunOf("board.json"), [](const HostRun& run, const SavaData&)
        {
            const auto player = DumpedPosition(run.out, "Player"), tank = DumpedPosition(run.out, "A7V0");
            ASSERT_TRUE(player && tank);
            EXPECT_LT(std::hypot((*player)[0] - (*tank)[0], (*player)[2] - (*tank)[2]), 8);
            EXPECT_TRUE(run.out.find("\nCanvas/Armor active=false") != std::string::npos);
            EXPECT_TRUE(run.out.find("\nA7V0 active=true inTree=true position=[-370, ") != std::string::npos)
                << "not driven off";
        }};
    // The shell and the grenade both struck the second tank: 300 less 60 and 100.
    goals["tank.json"] = {RunOf("tank.json"), [](const HostRun& run, const SavaData&)
                          {
                              EXPECT_TRUE(run.out.find("\n  FT17 enabled=true active=true components=[] isOpen=false "
                                                       "openTime=1 hp=140 ") != std::string::npos);
                          }};
    // Deployed with the first side and wounded by the enemy soldier it shot.
    goals["battle.json"] = {RunOf("battle.json"), [](const HostRun& run, const SavaData&)
                            {
                                const int hp = DumpedHP(run.out, "Player", "Player");
                                EXPECT_GT(hp, 0);
                                EXPECT_LT(hp, 100);
                                const int enemy = DumpedHP(run.out, "Enemy0", "Robot");
                                EXPECT_GE(enemy, 0);
                                EXPECT_LT(enemy, 100);
                            }};
    return goals;
}

void WholeRunTest::CheckAtEverySeed(const std::vector<std::string>& scripts)
{
    std::vector<Goal> goals;
    for (const std::string& file : scripts)
        goals.push_back(Goals().at(file));
    // Each goal's script, and then the cut at its game over of those that need one.
    std::vector<Script> played;
    for (const Goal& goal : goals)
        played.push_back(ShippedRuns()[goal.script]);
    for (const Goal& goal : goals)
        if (goal.atGameOver)
        {
            Script cut = ShippedRuns()[goal.script];
            const fs::path file = Work() / ("gameover-" + cut.file);
            WriteCutAtGameOver(cut.file, file);
            cut.file = file.string();
            played.push_back(cut);
        }
    std::vector<HostRun> runs(played.size() * 20);
    InParallel(runs.size(),
               [&](std::size_t i)
               {
                   runs[i] =
                       Run("seed" + std::to_string(i), played[i / 20],
                           {"--seed", std::to_string(i % 20 + 1), "--log", "warning", "--dump-world", "--dump-ui"});
               });
    std::size_t cuts = goals.size();
    for (std::size_t g = 0; g < goals.size(); ++g)
    {
        const Goal& goal = goals[g];
        const std::size_t cut = goal.atGameOver ? cuts++ : 0;
        for (int seed = 1; seed <= 20; ++seed)
        {
            SCOPED_TRACE(ShippedRuns()[goal.script].file + " at seed " + std::to_string(seed));
            const HostRun& run = runs[g * 20 + static_cast<std::size_t>(seed - 1)];
            EXPECT_EQ(run.status, 0) << Describe(run);
            if (run.status == 0)
                goal.check(run, ReadProgress(run.data));
            if (!goal.atGameOver)
                continue;
            const HostRun& atGameOver = runs[cut * 20 + static_cast<std::size_t>(seed - 1)];
            EXPECT_EQ(atGameOver.status, 0) << "cut at the game over: " << Describe(atGameOver);
            if (atGameOver.status == 0)
                goal.atGameOver(atGameOver);
        }
    }
}

// Each run script reaches its goal at every seed from 1 to 20 (the seed draws the spawn's facing, the zombies' and
// the loot's rolls): the outcome is read from the progress file and the dumps, never from the exit status alone.
TEST_F(WholeRunTest, EveryRunScriptReachesItsGoalAtEverySeed)
{
    CheckAtEverySeed({"evacuate.json", "die.json", "penalty.json", "loot.json", "board.json", "soldiers.json",
                      "tank.json", "battle.json"});
}
} // namespace
