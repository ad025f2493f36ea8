// savemake DESCRIPTION OUTDIR [--assets DIR]
//
// Writes a prepared data folder for the host's --data-from: OUTDIR/Data/savaData.dat, the progress record of a
// first start changed as the readable DESCRIPTION says. The item rows come from the packaged tables of the assets
// folder (the source tree's by default). DESCRIPTION is JSON:
//
//   {"about": "free text",
//    "backpack": [{"bullet": "Bullet9", "count": 60}, null, {"gun": "m4", "rounds": 0}],
//    "guns": [{"gun": "ump", "rounds": 30, "modules": ["Magazine30", "RedPoint"]}, null],
//    "defence": [{"defence": "Helmet1"}, null],
//    "agreement": true, "exp": 5200, "dog": 0, "dogAds": [1]}
//
// "backpack" replaces every backpack slot (null leaves one empty), "guns" the two gun slots and "defence" the
// helmet and body-armour slots; "agreement" marks the user agreement accepted, "exp" is the saved experience, "dog"
// the owned pet (-1 none) and "dogAds" the first entries of the pets' unlock marks (0 or 1; the rest stay 0); what
// the description leaves out keeps its first-start contents. An item names its
// table row by its kind: "gun" (with "rounds" in the magazine and "modules", each fitted in its module's slot),
// "module", "bullet" and "consumable" (with "count", 1 up to the row's stack size), "defence", "sell".
// The same description always gives the same bytes.
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"
#include "gameplay/data/ItemRecords.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/data/SavaData.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// Reads the description; a failure names the file.
json ReadDescription(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure(path.string() + ": cannot be read");
    try
    {
        json d = json::parse(in);
        if (!d.is_object())
            throw Failure(path.string() + ": the description must be an object");
        return d;
    }
    catch (const json::parse_error& e)
    {
        throw Failure(path.string() + ": not valid JSON (" + e.what() + ")");
    }
}

/// One item entry of the description, read against the tables; `place` names it in errors ("backpack[2]").
class ItemReader
{
public:
    ItemReader(const ResourceData& tables, std::string place) : m_tables(tables), m_place(std::move(place)) {}

    std::shared_ptr<BackpackItem> Read(const json& e) const
    {
        if (!e.is_object())
            Fail("an item must be an object or null");
        static const std::set<std::string> kinds = {"gun", "module", "bullet", "consumable", "defence", "sell"};
        static const std::set<std::string> extras = {"rounds", "modules", "count"};
        std::string kind;
        for (const auto& [member, value] : e.items())
        {
            if (kinds.count(member))
            {
                if (!kind.empty())
                    Fail("names two kinds, \"" + kind + "\" and \"" + member + "\"");
                kind = member;
            }
            else if (!extras.count(member))
                Fail("unknown member \"" + member + "\"");
        }
        if (kind.empty())
            Fail("names no kind (gun, module, bullet, consumable, defence or sell)");
        if (!e[kind].is_string())
            Fail("\"" + kind + "\" must name a table row");
        const std::string key = e[kind].get<std::string>();
        Allow(e, kind == "gun"                              ? std::set<std::string>{"rounds", "modules"}
                 : kind == "bullet" || kind == "consumable" ? std::set<std::string>{"count"}
                                                            : std::set<std::string>{});
        if (kind == "gun")
            return Gun(e, key);
        if (kind == "module")
            return ItemRecords::FromRow(Row(m_tables.moduleDataDic, "module", key));
        if (kind == "bullet")
        {
            auto item = ItemRecords::FromRow(Row(m_tables.bulletDataDic, "bullet", key));
            item->curNum = Count(e, item->maxNum);
            return item;
        }
        if (kind == "consumable")
        {
            auto item = ItemRecords::FromRow(Row(m_tables.consumablesDataDic, "consumable", key));
            item->curNum = Count(e, item->maxNum);
            return item;
        }
        if (kind == "defence")
            return ItemRecords::FromRow(Row(m_tables.defenesDataDic, "defence", key));
        return ItemRecords::FromRow<BackpackItem>(Row(m_tables.sellDataDic, "sell", key));
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw Failure(m_place + ": " + what); }

    void Allow(const json& e, const std::set<std::string>& allowed) const
    {
        for (const auto& [member, value] : e.items())
            if ((member == "rounds" || member == "modules" || member == "count") && !allowed.count(member))
                Fail("\"" + member + "\" does not belong to this kind of item");
    }

    template <class V>
    const V& Row(const std::optional<OrderedDic<V>>& dic, const char* kind, const std::string& key) const
    {
        const V* row = dic ? dic->Find(key) : nullptr;
        if (!row)
            Fail(std::string("no ") + kind + " \"" + key + "\" in the tables");
        return *row;
    }

    int Count(const json& e, int most) const
    {
        if (!e.contains("count") || !e["count"].is_number_integer())
            Fail("needs a whole \"count\"");
        const auto n = e["count"].get<long long>();
        if (n < 1 || n > most)
            Fail("count " + std::to_string(n) + " is outside 1.." + std::to_string(most));
        return static_cast<int>(n);
    }

    std::shared_ptr<BackpackItem> Gun(const json& e, const std::string& key) const
    {
        auto gun = ItemRecords::FromRow<GunItem>(Row(m_tables.gunDataDic, "gun", key));
        if (e.contains("rounds"))
        {
            if (!e["rounds"].is_number_integer() || e["rounds"].get<long long>() < 0 ||
                e["rounds"].get<long long>() > 1000)
                Fail("\"rounds\" must be a whole number 0..1000");
            gun->cartridgeBullet = e["rounds"].get<int>();
        }
        if (!e.contains("modules"))
            return gun;
        if (!e["modules"].is_array())
            Fail("\"modules\" must be a list of module rows");
        for (const json& m : e["modules"])
        {
            if (!m.is_string())
                Fail("\"modules\" must be a list of module rows");
            auto module = ItemRecords::FromRow(Row(m_tables.moduleDataDic, "module", m.get<std::string>()));
            auto& slot = gun->moduleItems.at(static_cast<std::size_t>(module->moduleData->moduleType));
            if (slot)
                Fail("two modules for one slot: \"" + slot->key + "\" and \"" + module->key + "\"");
            slot = module;
        }
        return gun;
    }

    const ResourceData& m_tables;
    std::string m_place;
};

/// Replaces the slots of `items` with the entries of `list` (member `name` of the description).
void Fill(BackpackItems& items, const json& list, const std::string& name, const ResourceData& tables)
{
    if (!list.is_array())
        throw Failure(name + ": must be a list of items");
    if (list.size() > items->size())
        throw Failure(name + ": " + std::to_string(list.size()) + " items for " + std::to_string(items->size()) +
                      " slots");
    for (auto& slot : *items)
        slot = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i].is_null())
            (*items)[i] = ItemReader(tables, name + "[" + std::to_string(i) + "]").Read(list[i]);
}

/// A whole number within lowest..highest; `name` names it in the error.
std::int32_t Whole(const json& value, const std::string& name, long long lowest, long long highest)
{
    if (!value.is_number_integer() || value.get<long long>() < lowest || value.get<long long>() > highest)
        throw Failure(name + ": must be a whole number " + std::to_string(lowest) + ".." + std::to_string(highest));
    return static_cast<std::int32_t>(value.get<long long>());
}

void Apply(SavaData& sava, const json& d, const ResourceData& tables)
{
    for (const auto& [member, value] : d.items())
    {
        if (member == "about")
            continue;
        if (member == "backpack")
            Fill(sava.backpackItems, value, member, tables);
        else if (member == "guns")
            Fill(sava.gunItems, value, member, tables);
        else if (member == "defence")
            Fill(sava.defenseItems, value, member, tables);
        else if (member == "agreement")
        {
            if (!value.is_boolean())
                throw Failure("agreement: must be true or false");
            sava.agreement = value.get<bool>();
        }
        else if (member == "exp")
            sava.exp = Whole(value, member, 0, 2147483647);
        else if (member == "dog")
            sava.dog = Whole(value, member, -1, static_cast<long long>(SavaData::PetTypes) - 1);
        else if (member == "dogAds")
        {
            if (!value.is_array() || value.size() > SavaData::PetTypes)
                throw Failure("dogAds: must be a list of at most " + std::to_string(SavaData::PetTypes) + " marks");
            for (std::size_t i = 0; i < value.size(); ++i)
                (*sava.dogAds)[i] = Whole(value[i], "dogAds[" + std::to_string(i) + "]", 0, 1);
        }
        else
            throw Failure("unknown member \"" + member +
                          "\" (about, backpack, guns, defence, agreement, exp, dog, dogAds)");
    }
    for (std::size_t i = 0; i < sava.gunItems->size(); ++i)
        if ((*sava.gunItems)[i] && (*sava.gunItems)[i]->itemType != ItemType::Gun)
            throw Failure("guns[" + std::to_string(i) + "]: a gun slot holds only a gun");
}

int Run(int argc, char** argv)
{
    std::string assets = BLIGHTGATE_ASSETS_DIR;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (arg.rfind("--", 0) == 0)
            throw Failure("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        throw Failure("usage: savemake DESCRIPTION OUTDIR [--assets DIR]");
    const fs::path description = positional[0];
    const fs::path out = positional[1];
    const json d = ReadDescription(description);
    assets = fs::absolute(assets).string();

    // A first start writes the record afresh: nothing of an earlier file is kept.
    fs::create_directories(out / "Data");
    fs::remove(out / "Data" / "savaData.dat");
    // The record stores the folder it was written in; written from inside OUTDIR as ".", the bytes do not depend
    // on where OUTDIR is (the game replaces that folder with its own when it loads the record).
    const fs::path cwd = fs::current_path();
    fs::current_path(out);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::Log::SetConsole(true, engine::LogKind::Warning);
    engine::EngineConfig config;
    config.assetsPath = assets;
    config.persistentPath = ".";
    engine::Engine::Boot(config);
    engine::SceneManager::CreateEmpty("savemake");
    World::RuntimeInitializeInitialize();
    ResourceData& tables = *ResourceData::Instance();
    tables.Init();
    SavaData sava;
    sava.Init();
    try
    {
        Apply(sava, d, tables);
    }
    catch (const Failure& e)
    {
        engine::Engine::Shutdown();
        fs::remove("Data/savaData.dat");
        fs::current_path(cwd);
        throw Failure(description.string() + ": " + e.what());
    }
    sava.Sava();
    engine::Engine::Shutdown();
    fs::current_path(cwd);
    std::cout << "savemake: wrote " << (out / "Data" / "savaData.dat").string() << "\n";
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& e)
    {
        std::cerr << "savemake: " << e.what() << "\n";
        return 1;
    }
}
