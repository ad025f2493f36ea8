// Saves survive a kill: the host, saving over and over, is stopped by SIGKILL at random moments, and each save file
// must then be the old version or a new one written whole, and the next start must find nothing to set aside.
#include "support/TestSupport.h"

#include "gameplay/data/GameData.h"
#include "gameplay/data/SaveRecords.h"
#include "ui/menus/UISkill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

const char* const SaveFiles[] = {"set.dat", "savaData.dat", "skillData.dat"};

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Starts `program` with `args`, its output into `folder`/out; returns its process id.
pid_t Spawn(const char* program, const std::vector<std::string>& args, const fs::path& folder)
{
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (folder / "out").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

/// Starts the host.
pid_t Start(const std::vector<std::string>& args, const fs::path& folder)
{
    return Spawn(BLIGHTGATE_HOST, args, folder);
}

/// Waits for `pid`; its exit status, or -1 when a signal ended it.
int Wait(pid_t pid)
{
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// What a save file may hold after a kill: the bytes it held before, or a whole file that the save codec reads back
/// as its record, naming the folder it was written in.
std::string Judge(const std::string& name, const Bytes& now, const Bytes& old, const std::string& path)
{
    if (now.empty())
        return name + " is empty";
    if (now == old)
        return "";
    try
    {
        std::string stored;
        if (name == std::string("set.dat"))
        {
            if (auto r = SaveBinding().Read<SetData>(now))
                stored = r->SavaDataPath();
        }
        else if (name == std::string("savaData.dat"))
        {
            if (auto r = SaveBinding().Read<SavaData>(now))
                stored = r->SavaDataPath();
        }
        else if (auto r = SaveBinding().Read<SkillData>(now))
            stored = r->SavaDataPath();
        if (stored != path)
            return name + " (" + std::to_string(now.size()) + " bytes) is neither the old file nor one written for " +
                   path + " (it names \"" + stored + "\")";
        return "";
    }
    catch (const std::exception& e)
    {
        return name + " (" + std::to_string(now.size()) + " bytes, the old one " + std::to_string(old.size()) +
               ") cannot be read back: " + e.what();
    }
}

struct SaveLoop
{
    const char* file;              ///< the save file the run keeps rewriting
    std::vector<std::string> args; ///< the host's options besides --data-dir
    /// What the whole run's file must show of the screen's work, "" when it does.
    std::function<std::string(const Bytes&)> outcome;
};

/// An input script: `clicks` taps on UI paths, each at its time, after `first`, the events that come before.
std::string Clicks(const std::string& first, const std::vector<std::pair<double, std::string>>& clicks, double end)
{
    std::string text = R"({"endTime": )" + std::to_string(end) + R"(, "events": [)" + first;
    for (const auto& [time, path] : clicks)
        text += (text.back() == '[' ? "" : ", ") + std::string(R"({"time": )") + std::to_string(time) +
                R"(, "click": ")" + path + "\"}";
    return text + "]}";
}

class CrashSafeSaves : public testing::Test
{
protected:
    fs::path Work() const { return m_work.Path(); }

    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const fs::path path = Work() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    /// A data folder holding the old files.
    void Prepare(const fs::path& data) const
    {
        fs::create_directories(data / "Data");
        for (const char* file : SaveFiles)
            fs::copy_file(m_old / file, data / "Data" / file, fs::copy_options::overwrite_existing);
    }

    void SetUp() override
    {
        // The old files: a start's from a prepared save that accepted the agreement and holds the experience of the
        // last level (51 skill points to spend), written in another folder (so each names a path of its own).
        const fs::path made = Work() / "made";
        const std::string description = WriteFile("rich.json", R"({"agreement": true, "exp": 3000000})");
        const pid_t savemake = Spawn(BLIGHTGATE_SAVEMAKE, {description, made.string()}, Work());
        ASSERT_GT(savemake, 0);
        ASSERT_EQ(Wait(savemake), 0) << ReadText(Work() / "out");
        m_old = Work() / "old";
        fs::create_directories(m_old);
        const pid_t pid = Start(
            {"--data-dir", m_old.string(), "--data-from", made.string(), "--scene", "Menu", "--frames", "30"}, m_old);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(Wait(pid), 0) << ReadText(m_old / "out");
        m_old /= "Data";
        for (const char* file : SaveFiles)
            ASSERT_TRUE(fs::exists(m_old / file)) << file;
    }

    testsupport::TempDir m_work;
    fs::path m_old;
};

// Each of the three files is rewritten over and over by the menu's own screens, tapped as a finger would: the
// progress file by the dress panel's hair arrows (unlocked by its ad first), the settings by the language list
// changed back and forth, the skills by every point of the last level spent on the skill screen. Kills fall at random
// between the host's start and the end of its saving, 70 per file that stop a running host.
TEST_F(CrashSafeSaves, AKillWhileSavingLeavesEachFileOldOrNewAndTheNextStartSetsNothingAside)
{
    // The start shows the store notice over the option pages.
    const std::string close = R"({"time": 1.5, "click": "Canvas/StoreNotice/Close"})";
    std::vector<std::pair<double, std::string>> hair, languages, skills;
    for (int i = 0; i < 100; ++i)
        hair.emplace_back(2.2 + i * 0.05,
                          std::string("Canvas/OptionPage/Config/Dress/Hair/") + (i % 2 ? "Right" : "Left"));
    // The list opens over the menu once the start-up check has let the agreement screen go; the last choice is
    // English.
    for (int i = 0; i < 51; ++i)
    {
        languages.emplace_back(3 + i * 0.1, "Canvas/TopBar/Language");
        languages.emplace_back(3.05 + i * 0.1,
                               std::string("Canvas/Options/Option ") + (i % 2 ? "0: 中文" : "1: English"));
    }
    // 51 points over the eleven skills, five taps each; the last taps find none left.
    for (int i = 0; i < 55; ++i)
        skills.emplace_back(2.2 + i * 0.05, "Canvas/Skill/Content/Row" + std::to_string(i / 5) + "/Add");
    const std::string unlock = close + R"(, {"time": 2.0, "click": "Canvas/OptionPage/Config/Unlock"}, )" +
                               R"({"time": 2.1, "waitFor": {"shown": "Canvas/OptionPage/Config/Dress/Hair/Left"}, )" +
                               R"("timeout": 5})";
    const std::string openSkills = close + R"(, {"time": 2.0, "click": "Canvas/OptionPage/Config/Skill"})";
    const std::vector<SaveLoop> loops = {
        {"savaData.dat",
         {"--scene", "Menu", "--input", WriteFile("hair.json", Clicks(unlock, hair, 7.5))},
         [](const Bytes& bytes)
         { return SaveBinding().Read<SavaData>(bytes)->dress == 1 ? "" : std::string("the dress is still locked"); }},
        {"set.dat",
         {"--scene", "Menu", "--input", WriteFile("languages.json", Clicks("", languages, 8.5))},
         [](const Bytes& bytes) {
             return SaveBinding().Read<SetData>(bytes)->language == 1 ? "" : std::string("the language is not English");
         }},
        {"skillData.dat",
         {"--scene", "Menu", "--input", WriteFile("skills.json", Clicks(openSkills, skills, 5.2))},
         [](const Bytes& bytes)
         {
             const auto read = SaveBinding().Read<SkillData>(bytes);
             int spent = 0;
             for (std::int32_t SkillData::*field : UISkill::Fields())
                 spent += (*read).*field;
             return spent == 51 ? "" : std::to_string(spent) + " skill points spent, not 51";
         }},
    };
    constexpr int KillsPerFile = 70;

    std::map<std::string, Bytes> old;
    for (const char* file : SaveFiles)
        old[file] = ReadBytes(m_old / file);

    for (const SaveLoop& loop : loops)
    {
        // Whole runs first: they must rewrite the file (else the kills test nothing), and the quickest of them
        // times the kills.
        const fs::path whole = Work() / (std::string("whole-") + loop.file);
        double seconds = 1e9;
        for (int i = 0; i < 3; ++i)
        {
            Prepare(whole);
            std::vector<std::string> args = {"--data-dir", whole.string()};
            args.insert(args.end(), loop.args.begin(), loop.args.end());
            const auto started = Clock::now();
            const pid_t pid = Start(args, whole);
            ASSERT_GT(pid, 0);
            ASSERT_EQ(Wait(pid), 0) << loop.file << "\n" << ReadText(whole / "out");
            seconds = std::min(seconds, std::chrono::duration<double>(Clock::now() - started).count());
            const fs::path path = whole / "Data" / loop.file;
            ASSERT_NE(ReadBytes(path), old[loop.file]) << loop.file << " was not rewritten";
            ASSERT_EQ(Judge(loop.file, ReadBytes(path), old[loop.file], path.string()), "");
            EXPECT_EQ(loop.outcome(ReadBytes(path)), "") << loop.file;
        }

        std::mutex lock;
        std::vector<std::string> failures;
        std::atomic<int> next{0}, killed{0}, kept{0}, replaced{0};
        auto worker = [&](unsigned seed)
        {
            std::mt19937 rng(seed);
            std::uniform_real_distribution<double> delay(0.005, seconds);
            // Until the kills that stopped a running host reach the count (a kill after the host ended tests nothing).
            for (int i; killed < KillsPerFile && (i = next++) < 3 * KillsPerFile;)
            {
                const fs::path data = Work() / (std::string(loop.file) + "-" + std::to_string(i));
                Prepare(data);
                std::vector<std::string> run = {"--data-dir", data.string()};
                run.insert(run.end(), loop.args.begin(), loop.args.end());
                const pid_t host = Start(run, data);
                std::this_thread::sleep_for(std::chrono::duration<double>(delay(rng)));
                kill(host, SIGKILL);
                if (Wait(host) < 0)
                    ++killed;
                std::vector<std::string> found;
                for (const char* file : SaveFiles)
                {
                    const fs::path path = data / "Data" / file;
                    if (!fs::exists(path))
                        found.push_back(std::string(file) + " is missing");
                    else if (const Bytes now = ReadBytes(path); now == old[file])
                        kept += file == std::string(loop.file);
                    else if (std::string why = Judge(file, now, old[file], path.string()); !why.empty())
                        found.push_back(why);
                    else
                        replaced += file == std::string(loop.file);
                }
                // The next start reads all three and sets none aside.
                const pid_t again = Start({"--data-dir", data.string(), "--scene", "Menu", "--frames", "5"}, data);
                const int status = Wait(again);
                const std::string out = ReadText(data / "out");
                if (status != 0 || out.find("[warning]") != std::string::npos)
                    found.push_back("the next start: exit " + std::to_string(status) + "\n" + out);
                for (const auto& entry : fs::directory_iterator(data / "Data"))
                    if (entry.path().string().find(".damaged") != std::string::npos)
                        found.push_back(entry.path().filename().string() + " was set aside");
                std::lock_guard<std::mutex> guard(lock);
                for (auto& f : found)
                    failures.push_back(std::string(loop.file) + " kill " + std::to_string(i) + ": " + f);
                if (found.empty())
                    fs::remove_all(data);
            }
        };
        std::vector<std::thread> workers;
        for (unsigned w = 0; w < 6; ++w)
            workers.emplace_back(worker, 1000u * w + static_cast<unsigned>(loop.file[1]));
        for (auto& w : workers)
            w.join();
        for (const std::string& f : failures)
            ADD_FAILURE() << f;
        EXPECT_GE(killed.load(), KillsPerFile) << loop.file << ": a whole run takes " << seconds << " s";
        // Kills that all fell before the first write would test nothing.
        EXPECT_GE(replaced.load(), KillsPerFile / 7) << loop.file << " was found new after too few kills";
        std::printf("%s: %d kills of a running host in %d starts; the file found old %d times, new %d times\n",
                    loop.file, killed.load(), std::min(next.load(), 3 * KillsPerFile), kept.load(), replaced.load());
    }
}
} // namespace
