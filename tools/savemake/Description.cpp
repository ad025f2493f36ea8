/*
 * Turns the JSON description of a progress record into changes of that record, in two steps.
 * ParseDescription checks the text and yields one JSON object; Apply then walks its members and
 * writes each into the record. Item lists go through Fill, which empties the slots and has an
 * ItemReader build each entry from its table row. Faults found by these checks are thrown as
 * Failure with the place in front, such as "backpack[2]: ...", and the first one ends the work.
 */
#include "tools/savemake/Description.h"

#include "engine/core/Exception.h"
#include "engine/core/JsonCheck.h"
#include "gameplay/data/ItemRecords.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/data/SavaData.h"

#include <set>

namespace savemake
{
using nlohmann::json;

// The text check runs before the parser, and its FormatError is rethrown as Failure so that
// callers meet one kind of error for a bad description.
json ParseDescription(const std::string& text, const std::string& name)
{
    try
    {
        // Well-formed, not too deep and every number a double, before the library builds it.
        engine::CheckJsonText(text, name);
    }
    catch (const engine::FormatError& e)
    {
        throw Failure(e.what());
    }
    json d = json::parse(text);
    if (!d.is_object())
        throw Failure(name + ": the description must be an object");
    return d;
}

namespace
{
/// One item entry of the description, read against the tables; `place` names it in errors ("backpack[2]").
class ItemReader
{
public:
    ItemReader(const ResourceData& tables, std::string place) : m_tables(tables), m_place(std::move(place)) {}

    // Works in three passes: the members are scanned to find the one kind, the extras are checked
    // against that kind, and then the row is looked up and made into an item. {"bullet":
    // "Bullet9", "count": 60} finds "bullet", allows "count", and returns the Bullet9 item with
    // curNum 60.
    std::shared_ptr<BackpackItem> Read(const json& e) const
    {
        if (!e.is_object())
            Fail("an item must be an object or null");
        static const std::set<std::string> kinds = {"gun", "module", "bullet", "consumable", "defence", "sell"};
        static const std::set<std::string> extras = {"rounds", "modules", "count"};
        std::string kind;
        // The whole object is scanned before anything is read, so the order of members does not
        // matter, and an unknown or second kind is refused even when the rest is valid.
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
        // Indexing a const object needs a member that exists; kind was taken from e itself, so it
        // does.
        if (!e[kind].is_string())
            Fail("\"" + kind + "\" must name a table row");
        const std::string key = e[kind].get<std::string>();
        // An extra that the kind cannot use is an error rather than ignored: "count" on a gun
        // fails, and so does "rounds" on a bullet. Modules, defence and sell items take no extras.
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
        // The kinds above have all returned, so only "sell" is left here. A kind added to the set
        // needs its own branch before this line.
        return ItemRecords::FromRow<BackpackItem>(Row(m_tables.sellDataDic, "sell", key));
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw Failure(m_place + ": " + what); }

    // Looks at the three extras only, because e also holds the kind's own member, which must not
    // be refused.
    void Allow(const json& e, const std::set<std::string>& allowed) const
    {
        for (const auto& [member, value] : e.items())
            if ((member == "rounds" || member == "modules" || member == "count") && !allowed.count(member))
                Fail("\"" + member + "\" does not belong to this kind of item");
    }

    // Finds a row by key; a table that was not loaded and a key that is not in it end in the same
    // Failure. The result refers to the row inside the table and is not a copy.
    template <class V>
    const V& Row(const std::optional<OrderedDic<V>>& dic, const char* kind, const std::string& key) const
    {
        const V* row = dic ? dic->Find(key) : nullptr;
        if (!row)
            Fail(std::string("no ") + kind + " \"" + key + "\" in the tables");
        return *row;
    }

    // Gives the stack size of an item, which has no default: a missing count fails, and so does
    // 60.0, since JSON holds it as a floating-point number. The value is compared as long long
    // before it is narrowed, so one too large for int is refused instead of being cut. With most =
    // 60, 1 and 60 pass while 0 and 61 fail.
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
        // Without "rounds" the gun keeps the cartridgeBullet that FromRow gave it.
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
            // The module's own type picks the slot, so the order of the list has no effect. slot
            // is a reference: the assignment below fits the module into the gun, and a slot
            // already filled means two modules of one type.
            auto& slot = gun->moduleItems.at(static_cast<std::size_t>(module->moduleData->moduleType));
            if (slot)
                Fail("two modules for one slot: \"" + slot->key + "\" and \"" + module->key + "\"");
            slot = module;
        }
        return gun;
    }

    // Held by reference, so the tables must outlive the reader.
    const ResourceData& m_tables;
    std::string m_place;
};

/// Replaces the slots of `items` with the entries of `list` (member `name` of the description).
void Fill(BackpackItems& items, const json& list, const std::string& name, const ResourceData& tables)
{
    if (!list.is_array())
        throw Failure(name + ": must be a list of items");
    // The size is checked before any slot is cleared, so a list that is too long leaves the items
    // as they were.
    if (list.size() > items->size())
        throw Failure(name + ": " + std::to_string(list.size()) + " items for " + std::to_string(items->size()) +
                      " slots");
    // Clearing every slot first is what makes null entries, and slots past the end of a short
    // list, come out empty: one entry for two slots leaves the second empty.
    for (auto& slot : *items)
        slot = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i].is_null())
            (*items)[i] = ItemReader(tables, name + "[" + std::to_string(i) + "]").Read(list[i]);
}

/// A whole number within lowest..highest; `name` names it in the error.
std::int32_t Whole(const json& value, const std::string& name, long long lowest, long long highest)
{
    // The range test is made in long long. The callers' limits all fit 32 bits, so the cast after
    // it loses nothing.
    if (!value.is_number_integer() || value.get<long long>() < lowest || value.get<long long>() > highest)
        throw Failure(name + ": must be a whole number " + std::to_string(lowest) + ".." + std::to_string(highest));
    return static_cast<std::int32_t>(value.get<long long>());
}
} // namespace

// Members are applied as they are met, so a Failure can leave sava partly changed; the caller must
// then discard the record instead of saving it.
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
            // Only the first value.size() marks are overwritten; later ones keep what the record
            // had.
            for (std::size_t i = 0; i < value.size(); ++i)
                (*sava.dogAds)[i] = Whole(value[i], "dogAds[" + std::to_string(i) + "]", 0, 1);
        }
        else
            throw Failure("unknown member \"" + member +
                          "\" (about, backpack, guns, defence, agreement, exp, dog, dogAds)");
    }
    // ItemReader accepts any kind for any list, so a helmet under "guns" is read without complaint
    // and is refused only here. The test runs on the finished record, after all members are
    // applied.
    for (std::size_t i = 0; i < sava.gunItems->size(); ++i)
        if ((*sava.gunItems)[i] && (*sava.gunItems)[i]->itemType != ItemType::Gun)
            throw Failure("guns[" + std::to_string(i) + "]: a gun slot holds only a gun");
}

} // namespace savemake
