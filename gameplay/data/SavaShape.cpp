/*
 * Brings a progress record just read from its file into the shape the containers rely on, noting
 * each change as a line of text. Mender first separates shared arrays and checks the items, then
 * corrects the container lengths and contents, and last the pets and amounts. Items that lose
 * their slot wait in a list until the backpack and stash have their final size, then move into
 * free slots there. What cannot be mended without a guess or a loss ends in a FormatError through
 * Broken.
 */
#include "gameplay/data/SavaShape.h"

#include "engine/core/Exception.h"
#include "gameplay/data/Amounts.h"
#include "gameplay/data/ItemRecords.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/data/SavaData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

namespace
{
// The two lengths a backpack or stash may have; FixSize settles on one of them.
constexpr std::size_t SmallContainer = 30;
constexpr std::size_t LargeContainer = 100;
constexpr std::size_t GunSlots = 2;
constexpr std::size_t DefenceSlots = 2;
constexpr std::size_t ThrowSlots = 4;
constexpr std::size_t ModuleSlots = 4;

using Item = std::shared_ptr<BackpackItem>;

// RecordFile::Read catches this FormatError, sets the file aside under the text given here and
// goes on with first-run contents, so the half-mended record is dropped.
[[noreturn]] void Broken(const std::string& what)
{
    throw engine::FormatError("the progress record's " + what);
}

std::string Slots(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " slot" : " slots");
}

std::string At(const std::string& container, std::size_t index)
{
    return container + "[" + std::to_string(index) + "]";
}

// An enum read from a file can hold a number without an enumerator, so the test is on the number.
// It holds for enums that run from 0 to `last` without gaps: with `last` Sell (7), both -1 and 8
// fail.
template <class E>
bool InRange(E value, E last)
{
    const auto v = static_cast<std::int32_t>(value);
    return v >= 0 && v <= static_cast<std::int32_t>(last);
}

template <class E>
std::string Number(E value)
{
    return std::to_string(static_cast<std::int32_t>(value));
}

/// The record class of the items of kind `type` (a valid kind).
const std::type_info& ClassOf(ItemType type)
{
    // The kind must have passed InRange: a number outside the enumerators would fall out of the
    // switch and be taken for a plain BackpackItem, as Sell is.
    switch (type)
    {
    case ItemType::Gun:
        return typeid(GunItem);
    case ItemType::Module:
        return typeid(ModuleItem);
    case ItemType::Head:
    case ItemType::Body:
        return typeid(DefenesItem);
    case ItemType::Throw:
        return typeid(ThrowItem);
    case ItemType::Consumables:
        return typeid(ConsumablesItem);
    case ItemType::Bullet:
        return typeid(BulletItem);
    case ItemType::Sell:
        break;
    }
    return typeid(BackpackItem);
}

std::string ClassName(const std::type_info& type)
{
    // The table holds pointers because a type_info cannot be copied. The search compares the
    // objects, not their addresses, since one type may have more than one type_info object.
    static const std::array<std::pair<const std::type_info*, const char*>, 7> names = {{
        {&typeid(GunItem), "GunItem"},
        {&typeid(ModuleItem), "ModuleItem"},
        {&typeid(DefenesItem), "DefenesItem"},
        {&typeid(ThrowItem), "ThrowItem"},
        {&typeid(ConsumablesItem), "ConsumablesItem"},
        {&typeid(BulletItem), "BulletItem"},
        {&typeid(BackpackItem), "BackpackItem"},
    }};
    for (const auto& [info, name] : names)
        if (*info == type)
            return name;
    return type.name();
}

// typeid on the reference gives the class the item really has, so a gun held as a BackpackItem is
// reported as a GunItem.
std::string Describe(const BackpackItem& item)
{
    return "the " + ClassName(typeid(item)) + " \"" + item.key + "\"";
}

// NaN and the infinities have no nearest valid value to fall back on, so they break the record
// instead of being mended.
void Finite(float value, const std::string& where)
{
    if (!std::isfinite(value))
        Broken(where + " is not a finite number");
}

/// One container member of the record with its name on disk.
struct Container
{
    const char* name;
    // Points at the record's member, not at its array, so a container can be given a new array
    // through it.
    BackpackItems* items;
};

// Works in place on the record given and serves for one Run, which hands the notes away at its
// end.
class Mender
{
public:
    explicit Mender(SavaData& sava) : m_sava(sava) {}

    std::vector<std::string> Run()
    {
        // Comes first because the later steps empty and fill slots: in a shared array, a change to
        // one container would show in the other, and each item would look like a repeat.
        Unshare();
        CheckItems();
        // Runs while misplaced guns are still in their slots, so the notes name the place a module
        // had in the file. Guns in the backpack, stash and the other containers are covered, also
        // those past a container's end.
        ForEachGun(
            [this](GunItem& gun, const std::string& where)
            {
                const std::string slots = where + ".moduleItems";
                FixLength(gun.moduleItems, ModuleSlots, slots);
                // CheckItems has given each module its data or thrown, so `moduleData` can be read
                // here. Slot k takes only type k: a Sight (2) found in slot 0 is taken out.
                TakeOut(gun.moduleItems, slots,
                        [](const ModuleItem& module, std::size_t k)
                        { return static_cast<std::size_t>(module.moduleData->moduleType) == k; });
            });
        // These three calls make sure the arrays exist, which the TakeOut calls below rely on when
        // they dereference them.
        FixFixed(m_sava.gunItems, GunSlots, "gunItems");
        FixFixed(m_sava.defenseItems, DefenceSlots, "defenseItems");
        FixFixed(m_sava.throwItems, ThrowSlots, "throwItems");
        TakeOut(*m_sava.gunItems, "gunItems",
                [](const BackpackItem& item, std::size_t) { return item.itemType == ItemType::Gun; });
        // A helmet in slot 1 or body armour in slot 0 is taken out too, not only items of other
        // kinds.
        TakeOut(*m_sava.defenseItems, "defenseItems",
                [](const BackpackItem& item, std::size_t slot)
                { return item.itemType == (slot == 0 ? ItemType::Head : ItemType::Body); });
        TakeOut(*m_sava.throwItems, "throwItems",
                [](const BackpackItem& item, std::size_t) { return item.itemType == ItemType::Throw; });
        // Both arrays need their final length before PlaceHomeless runs; otherwise an item could
        // land in a slot that is cut off afterwards, or a missing array would be dereferenced.
        FixSize(m_sava.backpackItems, m_sava.backpackCount, "backpackItems", "backpackCount");
        FixSize(m_sava.stachItems, m_sava.stachCount, "stachItems", "stachCount");
        PlaceHomeless();
        FixPets();
        FixAmount(m_sava.backpackCoin, Amounts::MaxCoins, "backpackCoin");
        FixAmount(m_sava.stachCoin, Amounts::MaxCoins, "stachCoin");
        FixAmount(m_sava.exp, Amounts::MaxExp, "exp");
        return std::move(m_repairs);
    }

private:
    /// An item taken out of a slot, waiting for a free one.
    struct Homeless
    {
        Item item;
        std::string from;
        // Text that both messages of PlaceHomeless set into a sentence.
        const char* why;
    };

    SavaData& m_sava;
    std::vector<std::string> m_repairs;
    std::vector<Homeless> m_homeless;

    void Note(std::string repair) { m_repairs.push_back(std::move(repair)); }

    /// In the order of the screen's containers, which decides which place of a repeated item is kept.
    std::array<Container, 5> Containers()
    {
        return {{{"backpackItems", &m_sava.backpackItems},
                 {"gunItems", &m_sava.gunItems},
                 {"defenseItems", &m_sava.defenseItems},
                 {"throwItems", &m_sava.throwItems},
                 {"stachItems", &m_sava.stachItems}}};
    }

    // `fn` may change the gun but must not resize the container, because `slots` is being walked.
    // Run keeps to this by moving unfit modules to m_homeless and not straight into a container.
    template <class Fn>
    void ForEachGun(Fn fn)
    {
        for (const Container& c : Containers())
        {
            if (!*c.items)
                continue;
            std::vector<Item>& slots = **c.items;
            for (std::size_t i = 0; i < slots.size(); ++i)
                if (auto* gun = dynamic_cast<GunItem*>(slots[i].get()))
                    fn(*gun, At(c.name, i));
        }
    }

    /// Two containers that are one array would move each other's items.
    void Unshare()
    {
        const std::array<Container, 5> containers = Containers();
        // Each container is compared with those before it, so the earlier one keeps the array and
        // its items, and the later one gets an empty array of the same length. Sharing between
        // backpackItems and gunItems is thus settled in favour of the backpack.
        for (std::size_t i = 0; i < containers.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (*containers[i].items && *containers[i].items == *containers[j].items)
                {
                    *containers[i].items = MakeBackpackItems((*containers[i].items)->size());
                    Note(std::string(containers[i].name) + " was the very array of " + containers[j].name +
                         " and starts again as an empty one");
                    break;
                }
    }

    /// Every item wherever it is (past a container's end too): the first place of each kept, the rules its
    /// record must follow checked.
    void CheckItems()
    {
        // Keyed by address: two stacks with equal contents are two items, while one object reached
        // through two slots is a repeat. The text is the place where the object was first met.
        std::unordered_map<const BackpackItem*, std::string> seen;
        for (const Container& c : Containers())
        {
            if (!*c.items)
                continue;
            std::vector<Item>& slots = **c.items;
            for (std::size_t i = 0; i < slots.size(); ++i)
            {
                const std::string where = At(c.name, i);
                // The modules of a repeated gun must not be visited again: they were recorded at
                // its first place, and a second visit would take them out of the gun that is kept.
                if (!Visit(slots[i], where, seen))
                    continue;
                // Modules fitted to a gun share `seen` with the containers, so one that sits in a
                // backpack gun and also lies in the stash stays in the gun.
                if (auto* gun = dynamic_cast<GunItem*>(slots[i].get()))
                    for (std::size_t k = 0; k < gun->moduleItems.size(); ++k)
                        Visit(gun->moduleItems[k], At(where + ".moduleItems", k), seen);
            }
        }
    }

    /// False when the slot is empty or held a repeat, which is emptied.
    template <class T>
    bool Visit(std::shared_ptr<T>& slot, const std::string& where,
               std::unordered_map<const BackpackItem*, std::string>& seen)
    {
        if (!slot)
            return false;
        // emplace leaves an existing entry as it is, so for a repeat `first` still names the first
        // place.
        const auto [first, fresh] = seen.emplace(slot.get(), where);
        if (!fresh)
        {
            // The note comes before the reset because it reads the item through this slot.
            Note(Describe(*slot) + " in " + where + " was also in " + first->second + " and stays only there");
            slot.reset();
            return false;
        }
        CheckItem(*slot, where);
        return true;
    }

    /// Sums and products of amounts beyond their bounds would overflow at a sale, a purchase or a settlement.
    void FixAmount(std::int32_t& value, std::int32_t max, const std::string& name)
    {
        // Written back and noted only when the bounded value differs, so a sound amount leaves no
        // line and does not cause the file to be rewritten.
        const std::int32_t held = Amounts::Held(std::int64_t{value}, max);
        if (held == value)
            return;
        Note(name + " " + std::to_string(value) + " is outside 0.." + std::to_string(max) + " and became " +
             std::to_string(held));
        value = held;
    }

    void CheckItem(BackpackItem& item, const std::string& where)
    {
        // This check has to precede ClassOf, which accepts valid kinds only.
        if (!InRange(item.itemType, ItemType::Sell))
            Broken(where + " is of item kind " + Number(item.itemType) + ", which is none of the kinds");
        // The exact class is compared, since a dynamic_cast to BackpackItem would accept the
        // derived records as well. A GunItem of kind 7 (Sell) is refused here, so the later steps
        // can sort items by `itemType` alone.
        if (typeid(item) != ClassOf(item.itemType))
            Broken(where + " is a " + ClassName(typeid(item)) + " of item kind " + Number(item.itemType) +
                   ", whose items are " + ClassName(ClassOf(item.itemType)) + " records");
        FixAmount(item.price, Amounts::MaxPrice, where + ".price");
        // Guns, throwables and goods for sale match no branch and have only their price checked
        // here; a gun's modules get their own visit from CheckItems.
        if (auto* module = dynamic_cast<ModuleItem*>(&item))
            CheckModule(*module, where);
        else if (auto* defence = dynamic_cast<DefenesItem*>(&item))
            Finite(defence->value, where + ".value");
        else if (auto* consumables = dynamic_cast<ConsumablesItem*>(&item))
        {
            if (!InRange(consumables->consumablesType, ConsumablesType::Water))
                Broken(where + " has consumables type " + Number(consumables->consumablesType) +
                       ", which is none of the types");
            CheckStack(*consumables, where);
        }
        else if (auto* bullets = dynamic_cast<BulletItem*>(&item))
        {
            if (!InRange(bullets->bulletType, BulletType::Bullet762))
                Broken(where + " has bullet type " + Number(bullets->bulletType) + ", which is none of the types");
            CheckStack(*bullets, where);
        }
    }

    void CheckModule(ModuleItem& module, const std::string& where)
    {
        if (!module.moduleData)
        {
            // A module's data is its row's and never changes, so the row gives it back whole.
            const std::optional<OrderedDic<ExcelModuleData>>& table = ResourceData::Instance()->moduleDataDic;
            // A table that is not loaded counts like a missing row, so a module without data then
            // breaks the record.
            const ExcelModuleData* row = table ? table->Find(module.key) : nullptr;
            if (!row)
                Broken(where + " is a module without its data, and \"" + module.key +
                       "\" is no row of the module table");
            module.moduleData = ItemRecords::FromRow(*row)->moduleData;
            Note(Describe(module) + " in " + where + " had no module data and takes that of its row again");
        }
        // Also covers data just taken from the table. Run later compares this number with the slot
        // index.
        if (!InRange(module.moduleData->moduleType, ModuleType::Light))
            Broken(where + " has module type " + Number(module.moduleData->moduleType) +
                   ", which is none of the types");
        Finite(module.moduleData->value, where + ".moduleData.value");
    }

    template <class Stack>
    void CheckStack(Stack& stack, const std::string& where)
    {
        // With a maximum below 1 there is no sensible count to clamp to, and std::clamp requires
        // its lower bound not to exceed the upper one.
        if (stack.maxNum < 1)
            Broken(where + " is a stack of at most " + std::to_string(stack.maxNum) + " units");
        // For a maximum of 30, a count of 45 becomes 30 and -2 becomes 0. A count of 0 is within
        // range, so an empty stack stays in its slot.
        const std::int32_t count = std::clamp(stack.curNum, 0, stack.maxNum);
        if (count == stack.curNum)
            return;
        Note(Describe(stack) + " in " + where + " held " + std::to_string(stack.curNum) + " of at most " +
             std::to_string(stack.maxNum) + " units and now holds " + std::to_string(count));
        stack.curNum = count;
    }

    /// Entries past `length` go homeless; missing entries are empty slots.
    template <class T>
    void FixLength(std::vector<std::shared_ptr<T>>& slots, std::size_t length, const std::string& name)
    {
        if (slots.size() == length)
            return;
        Note(name + " had " + Slots(slots.size()) + " and now has " + std::to_string(length));
        // The items must be collected before the resize, which drops the pointers past the end.
        // With three gunItems and a length of 2, the item of gunItems[2] is queued; with one
        // entry, the loop does nothing and the resize adds an empty slot.
        for (std::size_t i = length; i < slots.size(); ++i)
            if (slots[i])
                m_homeless.push_back({slots[i], At(name, i), "past the container's end"});
        slots.resize(length);
    }

    void FixFixed(BackpackItems& items, std::size_t length, const char* name)
    {
        if (items)
            return FixLength(*items, length, name);
        items = MakeBackpackItems(length);
        Note(std::string(name) + " was missing and is now " + std::to_string(length) + " empty slots");
    }

    // `fits` gets an item that is not null and its slot index. Slots are emptied, not erased, so
    // the other items keep their index.
    template <class T, class Fits>
    void TakeOut(std::vector<std::shared_ptr<T>>& slots, const std::string& name, Fits fits)
    {
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i] && !fits(*slots[i], i))
            {
                // The queued copy of the pointer keeps the item alive once its slot is reset.
                m_homeless.push_back({slots[i], At(name, i), "a slot that does not take it"});
                slots[i].reset();
            }
    }

    /// The backpack or the stash: the array's length when it is one a container can have, else the count when it
    /// is; 100 slots when more items than 30 are held.
    void FixSize(BackpackItems& items, std::int32_t& count, const char* itemsName, const char* countName)
    {
        auto valid = [](std::size_t n) { return n == SmallContainer || n == LargeContainer; };
        const std::size_t length = items ? items->size() : 0;
        const std::size_t counted = count < 0 ? 0 : static_cast<std::size_t>(count);
        // An array of 30 with a count of 100 stays at 30, and the count follows it. An array of 40
        // with a count of 100 grows to 100; with a count of 50 neither is valid, so it becomes 30,
        // or 100 if it holds more than 30 items.
        std::size_t slots = valid(length) ? length : valid(counted) ? counted : SmallContainer;
        // Counts items over the whole array, including entries past the length chosen above.
        const std::size_t held = items ? static_cast<std::size_t>(std::count_if(
                                             items->begin(), items->end(), [](const Item& i) { return i != nullptr; }))
                                       : 0;
        if (held > slots)
            slots = LargeContainer;
        // Reached with `slots` at 100 if the first test was true, so this second test is true only
        // for more than 100 items.
        if (held > slots)
            Broken(std::string(itemsName) + " holds " + std::to_string(held) + " items, more than the " +
                   std::to_string(LargeContainer) + " slots a container has at most");
        if (!items)
        {
            items = MakeBackpackItems(slots);
            Note(std::string(itemsName) + " was missing and is now " + std::to_string(slots) + " empty slots");
        }
        else if (length != slots)
        {
            // Items inside keep their slots; those past the end take the first free ones.
            std::vector<Item> outside;
            for (std::size_t i = slots; i < length; ++i)
                if ((*items)[i])
                    outside.push_back((*items)[i]);
            items->resize(slots);
            // The search finds a free slot each time because `held` is at most `slots`. An array
            // of 40 cut to 30 with 28 items, two of them past the end, has 26 inside and four free
            // slots for those two.
            for (Item& item : outside)
                *std::find(items->begin(), items->end(), nullptr) = std::move(item);
            // The loop moved the pointers out but left the entries of `outside`, so empty() still
            // tells whether items were moved.
            Note(std::string(itemsName) + " had " + Slots(length) + " and now has " + std::to_string(slots) +
                 (outside.empty() ? "" : ", the items past its end in free slots"));
        }
        // Tested apart from the array, because the count can be wrong while the array is sound.
        if (count != static_cast<std::int32_t>(slots))
        {
            Note(std::string(countName) + " " + std::to_string(count) + " became " + std::to_string(slots) +
                 ", the number of slots of " + itemsName);
            count = static_cast<std::int32_t>(slots);
        }
    }

    void PlaceHomeless()
    {
        // Goes in the order in which items lost their slots: a gun's modules first, then entries
        // past the end of the fixed containers, then items of the wrong kind.
        for (const Homeless& h : m_homeless)
        {
            const std::string to = Place(h.item);
            // Dropping the item would lose it silently; breaking the record here leaves the file,
            // with the item in it, to be set aside.
            if (to.empty())
                Broken(h.from + " holds " + Describe(*h.item) + " in " + h.why +
                       ", and neither the backpack nor the stash has a free slot for it");
            Note(Describe(*h.item) + " in " + h.from + ", " + h.why + ", moved to " + to);
        }
    }

    /// Where `item` went: the first free backpack slot, else the first free stash slot; empty when none is free.
    std::string Place(const Item& item)
    {
        // Both arrays exist at this point because FixSize ran for each. The stash is tried only
        // when the backpack is full.
        for (const Container& c :
             {Container{"backpackItems", &m_sava.backpackItems}, Container{"stachItems", &m_sava.stachItems}})
        {
            std::vector<Item>& slots = **c.items;
            auto free = std::find(slots.begin(), slots.end(), nullptr);
            if (free != slots.end())
            {
                *free = item;
                return At(c.name, static_cast<std::size_t>(free - slots.begin()));
            }
        }
        // An empty text cannot be mistaken for a place, since At begins with the container's name.
        return {};
    }

    void FixPets()
    {
        Finite(m_sava.dogRange, "dogRange");
        if (!m_sava.dogAds)
        {
            m_sava.dogAds = std::make_shared<std::vector<std::int32_t>>(SavaData::PetTypes, 0);
            Note("dogAds was missing and is now " + std::to_string(SavaData::PetTypes) + " pets not unlocked");
        }
        else if (m_sava.dogAds->size() != SavaData::PetTypes)
        {
            Note("dogAds had " + std::to_string(m_sava.dogAds->size()) + " entries and now has one per pet type (" +
                 std::to_string(SavaData::PetTypes) + ")");
            // Unlocks keep their index: 16 entries gain two zeros, meaning not unlocked, while of
            // 20 the last two are cut.
            m_sava.dogAds->resize(SavaData::PetTypes, 0);
        }
        // The valid values are -1 to 17. The cast keeps the comparison signed; against an unsigned
        // PetTypes, -1 would turn into a huge number and be reported as wrong.
        if (m_sava.dog < -1 || m_sava.dog >= static_cast<std::int32_t>(SavaData::PetTypes))
        {
            Note("dog " + std::to_string(m_sava.dog) + " is no pet type and became -1 (no pet)");
            m_sava.dog = -1;
        }
    }
};
} // namespace

// An empty result means nothing was changed. After a FormatError `sava` may be mended in part, so
// the caller must not go on using it.
std::vector<std::string> SavaShape::Repair(SavaData& sava)
{
    return Mender(sava).Run();
}
