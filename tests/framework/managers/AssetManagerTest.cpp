/*
 * Checks bundle loading, caching and unloading against real bundle files, and the bundle builder's
 * refusal of bad input. The AssetManagerTest fixture writes source assets into a temporary folder,
 * runs the builder as a separate process and puts its output where the manager looks for packaged
 * data. Synchronous loads are checked straight after the call, while asynchronous ones advance
 * only as the harness runs frames, so those tests step frames until a task completes. The two
 * small routines record when an awaiting caller resumes. The BundleBuildTest cases at the end run
 * the builder alone and look only at its exit status and its log.
 */
#include "framework/managers/AssetManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/framework/AssetsHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::SceneObject;

namespace
{
// Output streams do not create folders, so the parent folders are made first. The temporary stream
// closes at the end of its statement, so the text is on disk before the builder is started.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The smallest template document with one named object: Template("ump") gives {"format": 1,
// "objects": [{"name": "ump"}]}. The name goes in unescaped, so it must hold no quotes or
// backslashes.
std::string Template(const std::string& name)
{
    return R"({"format": 1, "objects": [{"name": ")" + name + R"("}]})";
}

fs::path Tool()
{
    return testsupport::BuildDir() / "tools" / "bundle" / "bundlebuild";
}

/// Runs the bundle builder on `spec`; its output goes to `log`.
int Build(const fs::path& spec, const fs::path& out, const fs::path& log)
{
    // Every path is quoted so that one with spaces reaches the shell as one argument. The
    // redirection of the error stream comes after that of standard output, which sends both to the
    // log.
    std::string command = "\"" + Tool().string() + "\" \"" + spec.string() + "\" \"" + out.string() + "\" > \"" +
                          log.string() + "\" 2>&1";
    // The callers only compare this status with 0; other values differ between platforms.
    return std::system(command.c_str());
}

// A file that cannot be opened reads as an empty string, so a failed build without a log still
// gives a plain test message.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The task is taken by value, so the coroutine frame holds its own handle while suspended. The log
// is a reference and must outlive the routine.
engine::Routine AwaitTask(Task<SceneObject*> task, std::vector<std::string>& log)
{
    log.push_back("waiting");
    SceneObject* loaded = co_await task;
    // Completion is tested first, so "resumed empty" can only mean a completed task whose result
    // is null.
    log.push_back(!task.IsCompleted() ? "resumed early" : loaded ? "resumed with " + loaded->Name() : "resumed empty");
}

engine::Routine AwaitRequest(std::shared_ptr<engine::BundleLoadRequest> request, std::vector<std::string>& log)
{
    log.push_back("waiting");
    co_await AsyncExtend::GetAwaiter(request);
    log.push_back(request->IsDone() ? "resumed when done" : "resumed early");
}

/// Three bundles built by the tool into the packaged data folder: "guns" needs "effects", which needs "base".
class AssetManagerTest : public ::testing::Test
{
protected:
    // Both macros below leave SetUp at once, and the test body does not run after either. A
    // missing builder is a failure under CI and a skip elsewhere.
    void SetUp() override
    {
        if (!fs::exists(Tool()))
        {
            if (testsupport::UnderCi())
                FAIL() << "bundlebuild is not built at " << Tool();
            GTEST_SKIP() << "bundlebuild is not built at " << Tool();
        }
        // The folder under the source root is the bundle's name: one template in "base", a
        // template and a clip in "effects", two templates and a plain text in "guns".
        Write(source.Path() / "base/Common/crate.json", Template("crate"));
        Write(source.Path() / "effects/Eff/Blood.json", Template("Blood"));
        Write(source.Path() / "effects/Audio/hit.json", R"({"length": 0.5})");
        Write(source.Path() / "guns/Gun/ump.json", Template("ump"));
        Write(source.Path() / "guns/Gun/ak.json", Template("ak"));
        Write(source.Path() / "guns/readme.txt", "guns");
        // "main" gives the file name of the main bundle, which holds the manifest. "effects" lists
        // its assets, which fixes their order and gives hit.json the AudioClip type; the other two
        // bundles list none.
        Write(source.Path() / "spec.json", R"({"main": "Android", "bundles": [
            {"name": "base"},
            {"name": "effects", "dependencies": ["base"],
             "assets": [{"file": "Eff/Blood.json"}, {"file": "Audio/hit.json", "type": "AudioClip"}]},
            {"name": "guns", "dependencies": ["effects"]}]})");
        // A failed build prints the builder's own log and ends SetUp before the manager is
        // fetched.
        ASSERT_EQ(Build(source.Path() / "spec.json", Packaged(), source.Path() / "log.txt"), 0)
            << ReadAll(source.Path() / "log.txt");
        manager = AssetManager::Instance();
    }
    fs::path Packaged() const { return harness.assets.Path() / "packaged"; }
    // Compares whole texts, so looking for "base" does not match a longer line that merely
    // contains it.
    static bool Logged(const std::string& text)
    {
        for (const engine::LogEntry& e : engine::Log::Recent())
            if (e.text == text)
                return true;
        return false;
    }
    /// Runs frames until `task` completes (at most 20).
    template <class T>
    void Await(const Task<T>& task)
    {
        // The bound turns a load that never ends into a failed assertion instead of a hanging
        // test. A task that is already complete costs no frame.
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i)
            harness.Frame();
        ASSERT_TRUE(task.IsCompleted());
    }

    testsupport::TempDir source;
    probes::AssetsHarness harness;
    AssetManager* manager = nullptr;
};
} // namespace

TEST_F(AssetManagerTest, a_bundle_loads_with_every_bundle_it_needs_first)
{
    manager->LoadABPackage("guns");
    EXPECT_EQ(manager->_abCache.size(), 3u);
    EXPECT_TRUE(manager->_abCache.contains("base"));
    EXPECT_TRUE(manager->_abCache.contains("effects"));
    ASSERT_NE(manager->_mianABManifest, nullptr);
    // The manifest's answer is transitive: the description gives "guns" only "effects", yet "base"
    // is listed too.
    EXPECT_EQ(manager->_mianABManifest->DependenciesOf("guns"), (std::vector<std::string>{"base", "effects"}));
    EXPECT_TRUE(Logged("base"));
    EXPECT_TRUE(Logged("effects"));
    EXPECT_FALSE(Logged("guns")); // only the needed bundles are named

    SceneObject* ump = manager->Load<SceneObject>("guns", "ump");
    ASSERT_NE(ump, nullptr);
    EXPECT_EQ(ump->Name(), "ump");
    // Three files went into "guns", but readme.txt is no SceneObject, so two are returned.
    EXPECT_EQ(manager->LoadAll<SceneObject>("guns").size(), 2u);
    auto* hit = manager->Load<engine::AudioClip>("effects", "hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->Length(), 0.5f);
}

TEST_F(AssetManagerTest, loading_from_a_cached_bundle_reads_no_bundle_file)
{
    ASSERT_NE(manager->Load<SceneObject>("guns", "ump"), nullptr);
    // With the files gone, the loads below can only be served from the cache. "ak" was not asked
    // for before, and "base" came in only as a needed bundle. An asset unknown to a cached bundle
    // gives null, not an exception.
    fs::remove_all(Packaged());
    EXPECT_NE(manager->Load<SceneObject>("guns", "ak"), nullptr);
    EXPECT_NE(manager->Load<SceneObject>("base", "crate"), nullptr);
    EXPECT_EQ(manager->Load<SceneObject>("guns", "m4"), nullptr);
}

TEST_F(AssetManagerTest, a_missing_bundle_names_its_file)
{
    EXPECT_THROW(manager->LoadABPackage("nothing"), engine::FileNotFoundError);
    EXPECT_ERROR_TEXT(manager->Load<SceneObject>("nothing", "x"), "nothing");
    fs::remove(Packaged() / "Android");
    AssetManager* fresh = manager;
    // Dropping both the main bundle and its manifest makes the next load go back to the main file,
    // which has just been deleted.
    fresh->_mianAB.reset();
    fresh->_mianABManifest = nullptr;
    EXPECT_ERROR_TEXT(fresh->LoadABPackage("guns"), "Android");
}

TEST_F(AssetManagerTest, unloading_drops_the_bundle_and_destroys_its_templates)
{
    // The Ref turns false once its object is destroyed, which is how the test sees the template go
    // with its bundle.
    engine::Ref<SceneObject> ump = manager->Load<SceneObject>("guns", "ump");
    manager->UnLoad("nothing"); // not cached: nothing happens
    EXPECT_EQ(manager->_abCache.size(), 3u);
    manager->UnLoadAsyn("guns");
    EXPECT_FALSE(manager->_abCache.contains("guns"));
    // Unloading does not reach the bundles that "guns" needed; they stay cached.
    EXPECT_TRUE(manager->_abCache.contains("effects"));
    EXPECT_FALSE(ump);
    engine::Ref<SceneObject> again = manager->Load<SceneObject>("guns", "ump"); // loaded anew
    EXPECT_TRUE(again);
}

TEST_F(AssetManagerTest, an_asynchronous_load_completes_on_the_main_loop_with_its_bundles_cached)
{
    Task<SceneObject*> task = manager->LoadAsync<SceneObject>("guns", "ak");
    EXPECT_FALSE(task.IsCompleted());
    Await(task);
    ASSERT_NE(task.GetResult(), nullptr);
    EXPECT_EQ(task.GetResult()->Name(), "ak");
    EXPECT_EQ(manager->_abCache.size(), 3u);
    EXPECT_FALSE(Logged("base")); // the asynchronous path writes no log lines

    // With "guns" and its needed bundles cached, the task runs to its end inside the call, without
    // a frame.
    Task<> cached = manager->LoadABPackageAsync("guns");
    EXPECT_TRUE(cached.IsCompleted()); // nothing left to await
}

TEST_F(AssetManagerTest, all_assets_loaded_asynchronously_are_offered_as_the_asked_class)
{
    Task<std::vector<engine::AudioClip*>> task = manager->LoadAllAsync<engine::AudioClip>("effects");
    Await(task);
    std::vector<engine::AudioClip*> clips = task.GetResult();
    // The asynchronous call keeps one entry per asset: Blood.json becomes null at index 0 and
    // hit.json the clip at index 1. The synchronous LoadAll further down leaves the mismatch out
    // and returns one.
    ASSERT_EQ(clips.size(), 2u); // the template gives a null entry, in the bundle's order
    EXPECT_EQ(clips[0], nullptr);
    ASSERT_NE(clips[1], nullptr);
    EXPECT_EQ(clips[1]->Name(), "hit");
    EXPECT_EQ(manager->LoadAll<engine::AudioClip>("effects").size(), 1u);
}

TEST_F(AssetManagerTest, two_asynchronous_loads_of_one_bundle_at_once_fail_the_second)
{
    // Both calls start before a frame has run, so neither finds "base" cached. The first to finish
    // adds it, and the second then meets a taken key; the cache keeps its single entry.
    Task<> first = manager->LoadABPackageAsync("base");
    Task<> second = manager->LoadABPackageAsync("base");
    Await(first);
    Await(second);
    EXPECT_FALSE(first.IsFaulted());
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.GetResult(), engine::DuplicateKeyError);
    EXPECT_EQ(manager->_abCache.size(), 1u);
}

TEST_F(AssetManagerTest, an_asynchronous_load_of_a_missing_bundle_fails_its_task)
{
    // The error does not leave LoadAsync itself. The task stores it, and GetResult throws it.
    Task<SceneObject*> task = manager->LoadAsync<SceneObject>("nothing", "x");
    Await(task);
    EXPECT_THROW(task.GetResult(), engine::FileNotFoundError);
}

TEST_F(AssetManagerTest, awaiters_report_progress_and_resume_their_continuation_once)
{
    auto request = engine::Bundle::LoadFromFileAsync(AssetManager::_basePath() + "base");
    AssetBundleCreateRequestAsync awaiter(request);
    std::vector<float> progress;
    int resumed = 0;
    // LoadUpdate is called by hand on either side of the first frame, and the reported values are
    // 0 and then 1. The continuation is counted to show that completion calls it just once.
    awaiter.progress = [&](float p) { progress.push_back(p); };
    awaiter.OnCompleted([&] { ++resumed; });
    EXPECT_FALSE(awaiter.IsCompleted());
    awaiter.LoadUpdate();
    harness.Frame();
    awaiter.LoadUpdate();
    harness.Frame();
    EXPECT_TRUE(awaiter.IsCompleted());
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(progress, (std::vector<float>{0, 1}));
}

TEST_F(AssetManagerTest, a_routine_awaiting_a_load_resumes_once_after_it_completes)
{
    std::vector<std::string> log;
    Task<SceneObject*> task = manager->LoadAsync<SceneObject>("guns", "ak");
    engine::Routines::Start(AwaitTask(task, log), nullptr);
    Await(task);
    // The extra frames give the routine time to resume and would also reveal a second resumption
    // in the log.
    harness.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "resumed with ak"}));

    log.clear();
    auto request = engine::Bundle::LoadFromFileAsync(AssetManager::_basePath() + "base");
    engine::Routines::Start(AwaitRequest(request, log), nullptr);
    harness.Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "resumed when done"}));
}

TEST_F(AssetManagerTest, a_routine_stopped_while_it_awaits_a_load_stays_stopped_when_the_load_completes)
{
    std::vector<std::string> log;
    Task<SceneObject*> task = manager->LoadAsync<SceneObject>("guns", "ak");
    engine::RoutineHandle routine = engine::Routines::Start(AwaitTask(task, log), nullptr);
    // One frame passes before the stop, so the routine is stopped in the middle of its wait.
    harness.Frame();
    engine::Routines::Stop(routine);
    Await(task);
    harness.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting"}));
    // Stopping the routine does not cancel the load it awaited; the task still delivers its
    // result.
    EXPECT_EQ(task.GetResult()->Name(), "ak");
}

TEST_F(AssetManagerTest, a_synchronous_load_while_an_asynchronous_one_awaits_the_manifest_leaves_it_to_complete)
{
    Task<> pending = manager->LoadABPackageAsync("guns");
    // Steps to the narrow moment when the main bundle is held but its manifest is not yet read.
    // Only there can the synchronous call below cross the pending one.
    for (int i = 0; i < 20 && !(manager->_mianAB && !manager->_mianABManifest); ++i)
        harness.Frame();
    ASSERT_TRUE(manager->_mianAB && !manager->_mianABManifest) << "the asynchronous load awaits the manifest";
    const engine::Bundle* main = manager->_mianAB.get();
    manager->LoadABPackage("base");
    EXPECT_EQ(manager->_mianAB.get(), main) << "the kept main bundle is read, not replaced";
    Await(pending);
    EXPECT_NO_THROW(pending.GetResult());
    // "base" was cached by the synchronous call in the meantime, and the pending load completes
    // without a duplicate key.
    EXPECT_EQ(manager->_abCache.size(), 3u);
}

// One refused build description: `what` becomes the test's name, `spec` is the whole description
// file, and `error` is a piece of text that the log must contain.
struct BadSpec
{
    const char* what;
    const char* spec;
    const char* error;
};

class BundleBuildTest : public ::testing::TestWithParam<BadSpec>
{
protected:
    testsupport::TempDir dir;
};

TEST_P(BundleBuildTest, a_bad_build_description_is_refused_naming_the_entry)
{
    if (!fs::exists(Tool()))
        GTEST_SKIP() << "bundlebuild is not built at " << Tool();
    // Both folders hold a valid asset, so only the entry under test can cause the refusal. In the
    // "outside" case ../b/y.json does exist, which shows that its place is refused, not its
    // absence.
    Write(dir.Path() / "a/x.json", Template("x"));
    Write(dir.Path() / "b/y.json", Template("y"));
    Write(dir.Path() / "spec.json", GetParam().spec);
    EXPECT_NE(Build(dir.Path() / "spec.json", dir.Path() / "out", dir.Path() / "log.txt"), 0);
    EXPECT_NE(ReadAll(dir.Path() / "log.txt").find(GetParam().error), std::string::npos)
        << ReadAll(dir.Path() / "log.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleBuildTest,
    ::testing::Values(
        BadSpec{"cycle", R"({"bundles": [{"name": "a", "dependencies": ["b"]}, {"name": "b", "dependencies": ["a"]}]})",
                "need each other: a -> b -> a"},
        BadSpec{"unknown", R"({"bundles": [{"name": "a", "dependencies": ["c"]}]})", "needs \"c\""},
        BadSpec{"twice", R"({"bundles": [{"name": "a"}, {"name": "a", "root": "b"}]})", "bundles[1] (\"a\")"},
        BadSpec{"missing file", R"({"bundles": [{"name": "a", "assets": [{"file": "z.json"}]}]})", "assets[0]"},
        BadSpec{"outside", R"({"bundles": [{"name": "a", "assets": [{"file": "../b/y.json"}]}]})", "inside the"},
        BadSpec{"not json", R"({"bundles": )", "spec.json"}),
    [](const auto& info)
    {
        // Test names may not contain spaces, so "missing file" runs as "missing_file". The names
        // must also stay distinct.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });
