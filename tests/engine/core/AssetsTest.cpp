#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// Goes up only once LoadClip is past its missing and damaged checks, so a repeated Load that
// leaves it unchanged was answered from the cache.
int g_clipLoads = 0;
int g_watchAwakes = 0;

class AsClip : public Asset
{
    ENGINE_TYPE(AsClip, Asset)
public:
    float length = 0;
};

// Registered as a type but given no loader, which is the state the "no loader" error needs.
class AsUnloadable : public Asset
{
    ENGINE_TYPE(AsUnloadable, Asset)
};

class AsWatch : public Script
{
    ENGINE_COMPONENT(AsWatch, Script)
public:
    void OnAwake() override { ++g_watchAwakes; }
};

// Gives Assets three outcomes to handle: null when there is no such text, a FormatError for the
// text "damaged", and otherwise a clip whose length is the parsed number. The path arrives without
// its ending.
std::unique_ptr<Asset> LoadClip(const std::string& path)
{
    std::optional<std::string> text = Assets::ReadText(path + ".clip");
    if (!text)
        return nullptr;
    if (*text == "damaged")
        throw FormatError("assets/resources/" + path + ".clip: not a clip");
    ++g_clipLoads;
    auto clip = std::make_unique<AsClip>();
    clip->length = std::stof(*text);
    return clip;
}

// Turns file names back into asset paths: "Audio/shot.clip" loses its last 5 characters, the
// length of ".clip", and becomes "Audio/shot", the form LoadClip takes.
std::vector<std::string> ListClips(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const std::string& file : Assets::ListFiles(folder, ".clip"))
        paths.push_back(file.substr(0, file.size() - 5));
    return paths;
}

std::vector<std::string> Names(const std::vector<SceneObject*>& objects)
{
    std::vector<std::string> out;
    for (const SceneObject* o : objects)
        out.push_back(o->Name());
    return out;
}

/// Boots on an assets folder of its own, so the files on disk are the test's.
class AssetsTest : public ::testing::Test
{
protected:
    // The files are on disk before Boot points the engine at their folder. The loader is
    // registered here and not in Boot, which is what lets the restart test show that it survives.
    AssetsTest()
    {
        g_clipLoads = 0;
        g_watchAwakes = 0;
        TypeRegistry::Register<AsWatch>();
        TypeRegistry::Register<AsUnloadable>();
        Write("resources/Notes/b.txt", "disk b");
        Write("resources/Notes/c.txt", "disk c");
        Write("resources/Notes/Deep/d.txt", "deep");
        Write("resources/Notes/x.json", "{}");
        Write("resources/Gun/ump.json", R"({"objects": [{"name": "ump", "components": [{"type": "AsWatch"}]}]})");
        Write("resources/Gun/ak.json", R"({"objects": [{"name": "ak"}]})");
        Write("resources/Bad/broken.json", R"({"objects": [{"name": "x", "layer": 99}]})");
        Write("resources/Audio/shot.clip", "0.5");
        Write("resources/Audio/reload.clip", "2");
        Write("scenes/Disk.json", R"({"objects": [{"template": "Gun/ump", "name": "Held"}]})");
        Boot();
        Assets::RegisterLoader<AsClip>(&LoadClip, &ListClips);
    }
    // Shutdown runs while the temporary folders still exist, since members are destroyed after
    // this body. Boot turned console logging off through a static call, so it is turned on again
    // for the tests that follow.
    ~AssetsTest() override
    {
        Engine::Shutdown();
        Log::SetConsole(true);
    }

    // Called a second time by the restart test, on the same two folders. ClearRecent drops what
    // booting logged, so error counts start from zero.
    void Boot()
    {
        EngineConfig config;
        config.assetsPath = m_assets.String();
        config.persistentPath = m_persistent.String();
        Engine::Boot(config);
        Log::SetConsole(false);
        Log::ClearRecent();
        SceneManager::CreateEmpty("Test");
    }

    // Creates the parent folders first, as an ofstream does not make them. The temporary stream
    // closes at the end of its statement, so the text is in the file on return.
    void Write(const std::string& relative, const std::string& text)
    {
        std::filesystem::path file = m_assets.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    testsupport::TempDir m_assets;
    testsupport::TempDir m_persistent;
};
} // namespace

TEST_F(AssetsTest, texts_in_memory_come_first_and_listings_merge_both_in_name_order)
{
    // b is both in memory and on disk and a is only in memory, so one listing can show precedence,
    // merging and the dropped duplicate.
    Assets::RegisterText("Notes/b.txt", "memory b");
    Assets::RegisterText("Notes/a.txt", "memory a");
    EXPECT_EQ(Assets::ReadText("Notes/b.txt"), "memory b");
    EXPECT_EQ(Assets::ReadText("Notes/c.txt"), "disk c");
    EXPECT_EQ(Assets::ReadText("Notes/none.txt"), std::nullopt);
    EXPECT_EQ(Assets::ReadText("Notes"), std::nullopt) << "a folder is not a text";

    const std::vector<std::string> txt = {"Notes/a.txt", "Notes/b.txt", "Notes/c.txt"};
    EXPECT_EQ(Assets::ListFiles("Notes", ".txt"), txt) << "not recursive, no duplicates";
    EXPECT_EQ(Assets::ListFiles("Notes/", "txt"), txt);
    // An empty ending matches every file: a.txt, b.txt, c.txt and x.json make 4, and the Deep
    // folder is not counted.
    EXPECT_EQ(Assets::ListFiles("Notes", "").size(), 4u);
    EXPECT_TRUE(Assets::ListFiles("Nowhere", ".txt").empty());
}

TEST_F(AssetsTest, templates_load_once_as_prototypes_that_nothing_runs_on)
{
    SceneObject* ump = Assets::LoadTemplate("Gun/ump");
    ASSERT_NE(ump, nullptr);
    EXPECT_EQ(Assets::LoadTemplate("Gun/ump"), ump);
    EXPECT_EQ(Assets::Load<SceneObject>("Gun/ump"), ump);
    EXPECT_TRUE(ump->IsPrototype());
    EXPECT_FALSE(ump->ActiveInTree());
    EXPECT_EQ(ump->GetScene(), nullptr);
    EXPECT_EQ(FindFirst<AsWatch>(true), nullptr);
    Destroy(ump);
    EXPECT_EQ(Assets::LoadTemplate("Gun/ump"), ump) << "templates live until shutdown";
    EXPECT_FALSE(ump->IsDestroyed());

    Assets::RegisterText("Gun/aa.json", R"({"objects": [{"name": "aa"}]})");
    EXPECT_EQ(Names(Assets::LoadFolder<SceneObject>("Gun")), (std::vector<std::string>{"aa", "ak", "ump"}));

    SceneManager::LoadNow("Disk");
    EXPECT_EQ(g_watchAwakes, 1) << "only the scene's copy wakes";
    EXPECT_NE(FindByPath("Held"), nullptr);
}

TEST_F(AssetsTest, template_failures_give_null_and_an_error_naming_the_file)
{
    std::string error;
    EXPECT_EQ(Assets::LoadTemplate("Gun/none", &error), nullptr);
    EXPECT_NE(error.find("assets/resources/Gun/none.json"), std::string::npos) << error;
    EXPECT_EQ(Assets::LoadTemplate("Bad/broken", &error), nullptr);
    EXPECT_NE(error.find("assets/resources/Bad/broken.json: object \"x\""), std::string::npos) << error;
    Assets::RegisterText("Bad/two.json", R"({"objects": [{"name": "a"}, {"name": "b"}]})");
    EXPECT_EQ(Assets::LoadTemplate("Bad/two", &error), nullptr);
    EXPECT_NE(error.find("exactly one root"), std::string::npos) << error;

    // The typed Load treats the two failures differently: a missing file logs nothing, a broken
    // one logs one error. The zero also shows that the LoadTemplate calls above reported through
    // the error string alone.
    EXPECT_EQ(Assets::Load<SceneObject>("Gun/none"), nullptr);
    EXPECT_EQ(testsupport::EngineHarness::LogCount(LogKind::Error), 0) << "absence is an answer, not an error";
    EXPECT_EQ(Assets::Load<SceneObject>("Bad/broken"), nullptr);
    EXPECT_EQ(testsupport::EngineHarness::LogCount(LogKind::Error), 1) << "a damaged template is logged";
}

TEST_F(AssetsTest, loaders_make_each_asset_once_and_list_folders_in_name_order)
{
    Assets::RegisterText("Audio/alarm.clip", "1");
    AsClip* shot = Assets::Load<AsClip>("Audio/shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->length, 0.5f);
    EXPECT_EQ(shot->Path(), "Audio/shot");
    EXPECT_EQ(shot->Name(), "shot");
    EXPECT_EQ(Assets::Load<AsClip>("Audio/shot"), shot);
    EXPECT_EQ(g_clipLoads, 1);

    std::vector<std::string> names;
    for (AsClip* clip : Assets::LoadFolder<AsClip>("Audio"))
        names.push_back(clip->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"alarm", "reload", "shot"}));
    // shot was already cached, so listing the folder loads only alarm and reload: 1 + 2 = 3.
    EXPECT_EQ(g_clipLoads, 3);

    std::string error;
    EXPECT_EQ(Assets::Load<AsClip>("Audio/none"), nullptr);
    Assets::RegisterText("Audio/bad.clip", "damaged");
    EXPECT_EQ(Assets::Load(AsClip::StaticType(), "Audio/bad", &error), nullptr);
    EXPECT_NE(error.find("Audio/bad.clip: not a clip"), std::string::npos) << error;
    // The path is a good one for AsClip; the failure comes from the type alone.
    EXPECT_EQ(Assets::Load(AsUnloadable::StaticType(), "Audio/shot", &error), nullptr);
    EXPECT_NE(error.find("no loader"), std::string::npos) << error;
}

TEST_F(AssetsTest, shutdown_empties_the_caches_and_memory_texts_but_keeps_loaders)
{
    Assets::RegisterText("Audio/alarm.clip", "1");
    ASSERT_NE(Assets::Load<AsClip>("Audio/shot"), nullptr);
    ASSERT_NE(Assets::LoadTemplate("Gun/ak"), nullptr);
    Engine::Shutdown();
    Boot();
    EXPECT_EQ(Assets::ReadText("Audio/alarm.clip"), std::nullopt);
    ASSERT_NE(Assets::Load<AsClip>("Audio/shot"), nullptr);
    // The counter is a plain global that a restart does not reset: one load before and one after
    // make 2.
    EXPECT_EQ(g_clipLoads, 2) << "loaded again after the restart, by the kept loader";
    EXPECT_NE(Assets::LoadTemplate("Gun/ak"), nullptr);
}
