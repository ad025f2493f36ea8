/*
 * Feeds one block of bytes to one of the program's readers and sorts the result into a valid read,
 * a clean error or a Fault. Targets() ties each reader to its seed files and to the text its
 * errors must contain, and RunOne() prepares the process once through Setup(), clears the log,
 * calls the reader and then judges both exceptions and log entries. Readers that need a file get
 * it in a folder private to the process, not in the source tree. What Setup() makes is shared by
 * all later runs, so a reader has to leave it as it found it.
 */
#include "FuzzTargets.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/RunOnce.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/io/Xlsx.h"
#include "engine/physics/Physics.h"
#include "engine/render/Quality.h"
#include "engine/sdk/ServiceSettings.h"
#include "framework/managers/LanguageManager.h"
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/data/SavaData.h"
#include "gameplay/data/SavaShape.h"
#include "gameplay/data/SaveRecords.h"
#include "gameplay/data/SetData.h"
#include "gameplay/data/SkillData.h"
#include "tools/savemake/Description.h"

#include <cstdlib>
#include <fstream>
#include <typeinfo>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzz
{
namespace
{
fs::path g_assets;  // the private copy of the assets folder
fs::path g_scratch; // files handed to the readers that take a path
// Not owned: points at a static object inside Setup() and is null before that has run.
SavaData* g_firstRun = nullptr;

std::string Text(std::span<const std::uint8_t> bytes)
{
    // The length comes from the span, so zero bytes inside the input are kept and no terminator is
    // needed.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A Fault and not a FormatError, since the latter would pass for the reader's own clean answer
    // to bad input.
    if (!out)
        throw Fault("cannot write the input to " + path.string());
}

/// Puts `bytes` in place of the private assets' file `name` while `read` runs, then restores the shipped file.
template <class F>
void WithAsset(const std::string& name, std::span<const std::uint8_t> bytes, F read)
{
    const fs::path path = g_assets / name;
    const fs::path shipped = SourceTree() / "assets" / name;
    WriteFile(path, bytes);
    // A destructor does the restoring because bad input usually makes read() throw. Without it the
    // next run would find this run's bytes. A name that has no shipped file is removed instead.
    // The error codes keep the destructor from throwing, which during unwinding would end the
    // process.
    struct Restore
    {
        const fs::path& path;
        const fs::path& shipped;
        ~Restore()
        {
            std::error_code ec;
            if (fs::exists(shipped, ec))
                fs::copy_file(shipped, path, fs::copy_options::overwrite_existing, ec);
            else
                fs::remove(path, ec);
        }
    } restore{path, shipped};
    read();
}

void ReadSave(std::span<const std::uint8_t> bytes)
{
    // The file's root class decides which record it reads as; the progress record then meets the shape check
    // that loading applies.
    const engine::nrbf::Binding& binding = SaveBinding();
    // Only a result that is not null goes on to the shape check. All three reads get the same
    // bytes, so each record type also meets files whose root is of another class.
    if (std::shared_ptr<SavaData> sava = binding.Read<SavaData>(bytes))
        SavaShape::Repair(*sava);
    binding.Read<SetData>(bytes);
    binding.Read<SkillData>(bytes);
}

void ReadScene(std::span<const std::uint8_t> bytes)
{
    engine::SceneFile::Read("scene.json", Text(bytes));
}

void ReadInputScript(std::span<const std::uint8_t> bytes)
{
    engine::InputScript::Parse(Text(bytes), "script.json");
}

void ReadLanguage(std::span<const std::uint8_t> bytes)
{
    WithAsset("packaged/Language/fuzz.json", bytes,
              []
              {
                  LanguageManager& language = *LanguageManager::Instance();
                  // Must match the name of the file written above. The lookups that follow ask for
                  // a single text, a text by index and a whole array, so an entry of the wrong
                  // shape is met in use as well as on loading.
                  language.SetPath("fuzz");
                  language.GetSingleton("giftHint");
                  language.GetSingleton("menuOptionNames", 1);
                  language.GetArray("menuOptionNames");
              });
}

template <const char* Table>
void ReadTable(std::span<const std::uint8_t> bytes)
{
    WithAsset(std::string("packaged/Config/") + Table + ".txt", bytes,
              []
              {
                  ResourceData& tables = *ResourceData::Instance();
                  // Tables left from an earlier load are dropped, so what LoadConfig() yields
                  // comes from the files as they are now: the one under test and the shipped
                  // copies of the others.
                  tables.gunDataDic.reset();
                  tables.moduleDataDic.reset();
                  tables.defenesDataDic.reset();
                  tables.consumablesDataDic.reset();
                  tables.bulletDataDic.reset();
                  tables.sellDataDic.reset();
                  tables.LoadConfig();
              });
}

// A string literal cannot be a template argument, so the names are arrays with static storage.
// Each ReadTable<...> is thereby a separate plain function that fits Target's function pointer.
constexpr char Gun[] = "Gun", Module[] = "Module", Defenes[] = "Defenes", Consumables[] = "Consumables",
               Bullet[] = "Bullet", Sell[] = "Sell";

void ReadWorkbook(std::span<const std::uint8_t> bytes)
{
    const fs::path path = g_scratch / "table.xlsx";
    WriteFile(path, bytes);
    engine::XlsxWorkbook workbook(path);
    // Opening the workbook does not ask for the contents of any sheet, so each one is read
    // explicitly.
    for (std::size_t i = 0; i < workbook.SheetCount(); ++i)
        workbook.ReadSheet(i);
}

void ReadDescription(std::span<const std::uint8_t> bytes)
{
    nlohmann::json d;
    try
    {
        d = savemake::ParseDescription(Text(bytes), "description.json");
    }
    catch (const savemake::Failure& e)
    {
        // RunOne() accepts only engine errors as clean, so the tool's own Failure is translated
        // here and again below.
        throw engine::FormatError(e.what());
    }
    // This copy still shares its lists with the first-run save through their pointers. The lists
    // are therefore duplicated before Apply() changes them; otherwise entries added for one input
    // would still be there for the next.
    SavaData sava = *g_firstRun;
    for (BackpackItems* items : {&sava.backpackItems, &sava.gunItems, &sava.defenseItems})
        *items = std::make_shared<std::vector<std::shared_ptr<BackpackItem>>>(**items);
    sava.dogAds = std::make_shared<std::vector<std::int32_t>>(*sava.dogAds);
    try
    {
        savemake::Apply(sava, d, *ResourceData::Instance());
    }
    catch (const savemake::Failure& e)
    {
        // savemake puts the file's name before the place, as here.
        throw engine::FormatError(std::string("description.json: ") + e.what());
    }
}

void ReadPhysics(std::span<const std::uint8_t> bytes)
{
    // The file name has to contain the target's source text, because errors are checked for it.
    const fs::path path = g_scratch / "physics.json";
    WriteFile(path, bytes);
    engine::Physics::LoadSettings(path.string());
}

void ReadQuality(std::span<const std::uint8_t> bytes)
{
    // The quality settings are global, so they go back to their defaults after each input, also
    // when loading throws.
    struct Reset
    {
        ~Reset() { engine::Quality::Reset(); }
    } reset;
    engine::Quality::LoadFromText(Text(bytes), "quality.json");
}

void ReadServices(std::span<const std::uint8_t> bytes)
{
    engine::ServiceSettings::Parse(Text(bytes), "services.json");
}

std::vector<std::string> Under(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(SourceTree() / folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(fs::relative(entry.path(), SourceTree()).string());
    // Directory order is unspecified, and the position of a seed decides which mutations it gets;
    // sorting keeps a run repeatable.
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

fs::path SourceTree()
{
    // The macro must not end in a slash: the parent of "x/assets" is "x", but the parent of
    // "x/assets/" is "x/assets".
    return fs::path(BLIGHTGATE_ASSETS_DIR).parent_path();
}

const std::vector<Target>& Targets()
{
    // Built on the first call and constant from then on, so the pointers given out by Find() stay
    // valid.
    static const std::vector<Target> targets = []
    {
        // For example, Gun gives the source text "/Config/Gun.txt" and the seed
        // "assets/packaged/Config/Gun.txt".
        auto table = [](const char* name, void (*read)(std::span<const std::uint8_t>), const char* file)
        {
            return Target{name,
                          std::string("/Config/") + file + ".txt",
                          read,
                          {std::string("assets/packaged/Config/") + file + ".txt"}};
        };
        // Scenes and resource templates share one format, so both folders seed the scene reader.
        std::vector<std::string> templates = Under("assets/scenes", ".json");
        for (const std::string& t : Under("assets/resources", ".json"))
            templates.push_back(t);
        return std::vector<Target>{
            {"save",
             "",
             &ReadSave,
             {"assets/input/arena.data/Data/savaData.dat", "tests/fuzz/seeds/set.dat", "tests/fuzz/seeds/skillData.dat",
              "tests/fuzz/seeds/savaData.dat"}},
            {"scene", "scene.json", &ReadScene, templates},
            {"input", "script.json", &ReadInputScript, Under("assets/input", ".json")},
            {"language", "Language/fuzz.json", &ReadLanguage, Under("assets/packaged/Language", ".json")},
            table("table_gun", &ReadTable<Gun>, Gun),
            table("table_module", &ReadTable<Module>, Module),
            table("table_defenes", &ReadTable<Defenes>, Defenes),
            table("table_consumables", &ReadTable<Consumables>, Consumables),
            table("table_bullet", &ReadTable<Bullet>, Bullet),
            table("table_sell", &ReadTable<Sell>, Sell),
            {"workbook", "table.xlsx", &ReadWorkbook, {"tests/engine/io/fixtures/workbook.xlsx"}},
            {"savemake", "description.json", &ReadDescription, Under("assets/saves", ".json")},
            {"physics", "physics.json", &ReadPhysics, {"assets/physics.json"}},
            {"quality", "quality.json", &ReadQuality, {"assets/quality.json"}},
            {"services", "services.json", &ReadServices, {"assets/services.json"}},
        };
    }();
    return targets;
}

const Target* Find(const std::string& name)
{
    // Compares the text, not the pointers. An unknown name gives null, which the caller must check
    // before use.
    for (const Target& t : Targets())
        if (name == t.name)
            return &t;
    return nullptr;
}

void Setup()
{
    // RunOne() calls Setup() for every input; all calls after the first do nothing.
    engine::RunOnce(
        []
        {
            // The process id keeps fuzzers that run side by side out of each other's files. A
            // folder left by an earlier process with the same id is cleared first.
            const fs::path root = fs::temp_directory_path() / ("blightgate-fuzz-" + std::to_string(::getpid()));
            g_assets = root / "assets";
            g_scratch = root / "scratch";
            fs::remove_all(root);
            // Also creates the root folder, which has to exist before the assets are copied into
            // it.
            fs::create_directories(g_scratch);
            fs::copy(SourceTree() / "assets", g_assets, fs::copy_options::recursive);
            // atexit takes a plain function, so the lambda cannot capture root and finds it again
            // as the parent of g_assets.
            std::atexit([] { fs::remove_all(g_assets.parent_path()); });

            engine::RegisterEngineTypes();
            RegisterGameTypes();
            engine::Log::SetConsole(false);
            engine::EngineConfig config;
            // The engine must read from the private copy, or the files swapped in by WithAsset()
            // would never reach the readers.
            config.assetsPath = g_assets.string();
            config.persistentPath = (root / "data").string();
            engine::Engine::Boot(config);
            engine::SceneManager::CreateEmpty("Fuzz");
            World::RuntimeInitializeInitialize();
            ResourceData::Instance()->Init();
            // Static, because g_firstRun still points at it after this lambda has returned.
            static SavaData firstRun;
            firstRun.Init();
            g_firstRun = &firstRun;
            engine::Log::ClearRecent();
        });
}

bool RunOne(const Target& target, std::span<const std::uint8_t> bytes)
{
    Setup();
    // Clears what earlier inputs logged, so that the check at the end judges this input alone.
    engine::Log::ClearRecent();
    // With an empty source every text passes, which turns the name check off for save files.
    auto names = [&](const std::string& text)
    { return target.source.empty() || text.find(target.source) != std::string::npos; };
    bool valid = true;
    try
    {
        target.read(bytes);
    }
    catch (const engine::FormatError& e)
    {
        // A format error is clean only if it tells which file is at fault: for the physics reader
        // the text must contain "physics.json".
        if (!names(e.what()))
            throw Fault(std::string("an error that does not name ") + target.source + ": " + e.what());
        valid = false;
    }
    catch (const engine::Exception& e)
    {
        // Save files are only ever damaged: the codec's answer to any of them is a format error.
        if (target.source.empty() || !names(e.what()))
            throw Fault(std::string("an error of the wrong kind (") + typeid(e).name() + "): " + e.what());
        valid = false;
    }
    catch (const Fault&)
    {
        // Passes on a Fault raised while reading, such as the one from WriteFile(), before the
        // general handler below can wrap it in another message. Those thrown in the handlers above
        // leave the try block directly and do not come through here.
        throw;
    }
    catch (const std::exception& e)
    {
        throw Fault(std::string("not a clean error (") + typeid(e).name() + "): " + e.what());
    }
    // Runs after a clean error too, since a reader may log a problem and carry on. A warning or
    // worse that names the source only makes the result invalid; one that does not is a Fault. The
    // comparison relies on LogKind being ordered by severity.
    for (const engine::LogEntry& entry : engine::Log::Recent())
    {
        if (entry.kind >= engine::LogKind::Warning && !names(entry.text))
            throw Fault("a logged problem that does not name " + target.source + ": " + entry.text);
        valid &= entry.kind < engine::LogKind::Warning;
    }
    return valid;
}
} // namespace fuzz
