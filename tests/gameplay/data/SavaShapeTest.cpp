// A progress file that reads cleanly but breaks the shape its record must have: what is repaired in place, and
// what sets the file aside like a damaged one.
#include "tests/gameplay/GameplayHarness.h"

#include "gameplay/data/Amounts.h"
#include "gameplay/data/ItemRecords.h"
#include "gameplay/data/SavaShape.h"
#include "gameplay/data/SaveRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <typeinfo>

using namespace gameplaytest;
namespace fs = std::filesystem;

namespace
{
/// The first start's backpack.
const std::vector<std::string> Kit = {"ump",     "Light",   "Bullet9", "Bullet9", "Bullet9",
                                      "Bullet9", "Bullet9", "Food2",   "Water3"};

/// The keys of `slots` slots: the starter kit in slots 0-8 with the changes of `changed` ("" = empty).
std::vector<std::string> KitIn(std::size_t slots, const std::map<std::size_t, std::string>& changed = {})
{
    // All slots start as "", the mark Keys gives an empty slot. `slots` must be at least 9, the
    // length of the kit, and the slots in `changed` must lie below it, since neither is checked.
    // KitIn(30, {{1, ""}}) is the kit without its "Light".
    std::vector<std::string> keys(slots);
    std::copy(Kit.begin(), Kit.end(), keys.begin());
    for (const auto& [slot, key] : changed)
        keys[slot] = key;
    return keys;
}

// A missing container gives a list of one made-up key, so a comparison with the expected slots
// fails with a readable text instead of crashing.
std::vector<std::string> Keys(const BackpackItems& items)
{
    if (!items)
        return {"(no container)"};
    std::vector<std::string> keys;
    for (const auto& item : *items)
        keys.push_back(item ? item->key : "");
    return keys;
}

// The result of Find is used unchecked: the key must be a row of the sell table, and the tables
// must be loaded. Each call makes a record of its own, so repeated goods do not count as one item
// in two places.
std::shared_ptr<BackpackItem> Goods(const std::string& key)
{
    return ItemRecords::FromRow<BackpackItem>(*ResourceData::Instance()->sellDataDic->Find(key));
}

std::shared_ptr<DefenesItem> Armour(const std::string& key)
{
    return ItemRecords::FromRow(*ResourceData::Instance()->defenesDataDic->Find(key));
}

std::shared_ptr<BulletItem> Ammunition()
{
    return ItemRecords::FromRow(*ResourceData::Instance()->bulletDataDic->Find("Bullet9"));
}

// Relies on the starter kit, whose slot 0 holds the "ump". Another class there throws
// std::bad_cast; an empty slot must not be passed, as the pointer is not checked.
GunItem& FirstGun(SavaData& sava)
{
    return dynamic_cast<GunItem&>(*(*sava.backpackItems)[0]);
}

// Like FirstGun for a chosen slot and class: the slot must exist and be filled, and a record of
// another class throws std::bad_cast.
template <class T>
T& At(const BackpackItems& items, std::size_t slot)
{
    return dynamic_cast<T&>(*(*items)[slot]);
}

// Overwrites whatever the slots from `from` to the end hold. A separate "Watch" goes into each, so
// the sole fault it can add is too many items.
void Fill(const BackpackItems& items, std::size_t from)
{
    for (std::size_t i = from; i < items->size(); ++i)
        (*items)[i] = Goods("Watch");
}

/// What breaks the shape every loaded progress record has; empty when it is sound.
std::string ShapeFault(const SavaData& sava)
{
    // Comes first because all the checks below go through these pointers.
    if (!sava.backpackItems || !sava.stachItems || !sava.gunItems || !sava.defenseItems || !sava.throwItems ||
        !sava.dogAds)
        return "a container is missing";
    // The count and the array's length are stored apart and must agree: 100 over 30 slots is a
    // fault, and so is 45 over 45, as 30 and 100 are the sizes allowed.
    for (auto [items, count] :
         {std::pair(&sava.backpackItems, sava.backpackCount), std::pair(&sava.stachItems, sava.stachCount)})
        if ((count != 30 && count != 100) || (*items)->size() != static_cast<std::size_t>(count))
            return "a count of " + std::to_string(count) + " over " + std::to_string((*items)->size()) + " slots";
    // The slot checks at the end index these containers by fixed numbers, so their lengths have to
    // be settled before.
    if (sava.gunItems->size() != 2 || sava.defenseItems->size() != 2 || sava.throwItems->size() != 4 ||
        sava.dogAds->size() != 18)
        return "a fixed container of another length";
    // -1 is allowed as well as 0 to 17, the indices of the 18 entries of dogAds.
    if (sava.dog < -1 || sava.dog >= 18)
        return "dog " + std::to_string(sava.dog);
    for (auto [amount, max] : {std::pair(sava.backpackCoin, Amounts::MaxCoins),
                               std::pair(sava.stachCoin, Amounts::MaxCoins), std::pair(sava.exp, Amounts::MaxExp)})
        if (amount < 0 || amount > max)
            return "an amount of " + std::to_string(amount);
    // Holds the addresses of containers, items and fitted modules together, so an object shared
    // between any two of these places is found, such as a module both fitted to a gun and loose in
    // the backpack. `once` is false from the second sight of an address on.
    std::set<const void*> seen;
    auto once = [&seen](const void* object) { return seen.insert(object).second; };
    // An empty slot fits any kind. The slot is not checked against the length.
    auto kindIn = [](const BackpackItems& items, std::size_t slot, ItemType type)
    { return !(*items)[slot] || (*items)[slot]->itemType == type; };
    for (const BackpackItems& items :
         {sava.backpackItems, sava.gunItems, sava.defenseItems, sava.throwItems, sava.stachItems})
    {
        // Two members that point to one array would show the same items twice, so the container
        // itself is entered before its items.
        if (!once(items.get()))
            return "a container in two places";
        for (const auto& item : *items)
        {
            if (!item)
                continue;
            if (!once(item.get()))
                return item->key + " in two places";
            if (item->price < 0 || item->price > Amounts::MaxPrice)
                return item->key + " of price " + std::to_string(item->price);
            // Read as a number and checked before it is used as an index: a file can hold a value
            // that no enumerator has, and `classes` has entries 0 to 7.
            const int type = static_cast<int>(item->itemType);
            if (type < 0 || type > 7)
                return item->key + " of kind " + std::to_string(type);
            // Indexed by item kind. Kinds 2 and 3, helmets and body armour, share one class, and
            // kind 7, goods to sell, is the plain base record.
            static const std::type_info* const classes[] = {
                &typeid(GunItem),   &typeid(ModuleItem),      &typeid(DefenesItem), &typeid(DefenesItem),
                &typeid(ThrowItem), &typeid(ConsumablesItem), &typeid(BulletItem),  &typeid(BackpackItem)};
            // Compares the exact class. A dynamic_cast to BackpackItem would succeed for all of
            // these records and so prove nothing for kind 7.
            if (typeid(*item) != *classes[type])
                return item->key + " of kind " + std::to_string(type) + " in a record of another class";
            // Both ends are allowed: with a maximum of 60, 0 and 60 pass while -1 and 61 are
            // faults.
            if (auto* stack = dynamic_cast<const BulletItem*>(item.get());
                stack && (stack->curNum < 0 || stack->curNum > stack->maxNum))
                return item->key + " holding " + std::to_string(stack->curNum);
            if (auto* stack = dynamic_cast<const ConsumablesItem*>(item.get());
                stack && (stack->curNum < 0 || stack->curNum > stack->maxNum))
                return item->key + " holding " + std::to_string(stack->curNum);
            if (auto* module = dynamic_cast<const ModuleItem*>(item.get()); module && !module->moduleData)
                return item->key + " without module data";
            // The rest of the loop looks at fitted modules, which guns alone have.
            auto* gun = dynamic_cast<const GunItem*>(item.get());
            if (!gun)
                continue;
            if (gun->moduleItems.size() != 4)
                return item->key + " with " + std::to_string(gun->moduleItems.size()) + " module slots";
            // Module slot k takes modules of type k: a magazine, type 1, belongs in slot 1. A
            // negative type becomes a huge number in the cast and matches no slot.
            for (std::size_t k = 0; k < 4; ++k)
                if (const auto& module = gun->moduleItems[k])
                {
                    if (!once(module.get()))
                        return module->key + " in two places";
                    if (!module->moduleData || static_cast<std::size_t>(module->moduleData->moduleType) != k)
                        return module->key + " in module slot " + std::to_string(k);
                    // Fitted modules are not in the outer loop's containers, so their price has to
                    // be checked here.
                    if (module->price < 0 || module->price > Amounts::MaxPrice)
                        return module->key + " of price " + std::to_string(module->price);
                }
        }
    }
    for (std::size_t i = 0; i < 2; ++i)
        if (!kindIn(sava.gunItems, i, ItemType::Gun))
            return "no gun in a gun slot";
    // The two armour slots are not alike: 0 takes a helmet and 1 body armour, so a swapped pair is
    // a fault although both are armour.
    if (!kindIn(sava.defenseItems, 0, ItemType::Head) || !kindIn(sava.defenseItems, 1, ItemType::Body))
        return "other than armour of its kind in an armour slot";
    for (std::size_t i = 0; i < 4; ++i)
        if (!kindIn(sava.throwItems, i, ItemType::Throw))
            return "other than a throwable in a throwable slot";
    // The empty text means sound; callers compare with "" so that a failure prints the fault.
    return {};
}

using Damage = std::function<void(SavaData&)>;

/// The first start's progress record under the persistent folder of the current harness, with 42 coins and then
/// `damage`, as the progress file `file` of the next process, which starts. Returns the file's bytes.
Bytes StartFrom(const fs::path& file, const Damage& damage)
{
    // Makes the first start's record, and with it the resource tables that the damage functions
    // look their items up in.
    DataHarness::InitAll();
    SavaData damaged = *GameData::savaData;
    // Tells the two outcomes apart later: 42 coins mean that this file was loaded and repaired,
    // 10000 that it was set aside and a new record begun.
    damaged.backpackCoin = 42;
    damage(damaged);
    Bytes bytes = SaveBinding().Write(damaged);
    WriteBytes(file, bytes);
    // Without the reset the record in memory would stand in for the file, and without clearing the
    // log the warnings of the first start would be counted with those of this load.
    GameData::Reset();
    engine::Log::ClearRecent();
    // An EXPECT, so the bytes are still returned after an exception and the caller's own checks
    // report what is left.
    EXPECT_NO_THROW(GameData::Init());
    return bytes;
}

// One damage and its outcome. `note` has to be found in the load's single warning.
struct Repaired
{
    const char* what;
    Damage damage;
    /// A text of the warning's repairs.
    const char* note;
    // Called twice, on the repaired record and on the one read back from the rewritten file, so it
    // may state only what survives saving.
    std::function<void(const SavaData&)> expect;
};
} // namespace

TEST(SavaShape, a_progress_file_of_a_broken_shape_is_repaired_its_old_form_kept_with_a_warning)
{
    // The inner lambda keeps its own copy of the keys, because it runs long after this call has
    // returned.
    const auto backpack = [](std::vector<std::string> keys)
    { return [keys](const SavaData& s) { EXPECT_EQ(Keys(s.backpackItems), keys); }; };
    const std::vector<Repaired> cases = {
        {"a box count above the array's length", [](SavaData& s) { s.backpackCount = 286; },
         "backpackCount 286 became 30", backpack(KitIn(30))},
        {"a count of 100 over 30 slots", [](SavaData& s) { s.stachCount = 100; }, "stachCount 100 became 30",
         [](const SavaData& s) { EXPECT_EQ(s.stachItems->size(), 30u); }},
        {"an array longer than its count, an item past its end",
         [](SavaData& s)
         {
             // One item in 45 slots fits into 30, so the stash shrinks to its count, and the item
             // from slot 40 goes to the first free slot, 0.
             s.stachItems->resize(45);
             (*s.stachItems)[40] = Goods("Watch");
         },
         "stachItems had 45 slots and now has 30",
         [](const SavaData& s)
         {
             EXPECT_EQ(s.stachCount, 30);
             EXPECT_EQ(Keys(s.stachItems)[0], "Watch");
         }},
        {"more items than 30 slots hold",
         [](SavaData& s)
         {
             // The nine items of the kit and 26 watches in slots 9 to 34 make 35 items. That is
             // more than 30 slots hold, so the backpack grows to 100 instead of losing five.
             s.backpackItems->resize(35);
             Fill(s.backpackItems, 9);
         },
         "backpackItems had 35 slots and now has 100",
         [](const SavaData& s)
         {
             EXPECT_EQ(s.backpackCount, 100);
             std::vector<std::string> keys = KitIn(100);
             // The items keep their slots when the array grows: watches in 9 to 34, empty slots
             // from 35 on.
             std::fill(keys.begin() + 9, keys.begin() + 35, "Watch");
             EXPECT_EQ(Keys(s.backpackItems), keys);
         }},
        {"every container missing",
         [](SavaData& s)
         {
             s.backpackItems = s.gunItems = s.defenseItems = s.throwItems = s.stachItems = nullptr;
             s.dogAds = nullptr;
         },
         "gunItems was missing and is now 2 empty slots",
         [](const SavaData& s)
         {
             // A missing backpack comes back as empty slots, not as a new starter kit: a repair
             // gives no items away.
             EXPECT_EQ(Keys(s.backpackItems), std::vector<std::string>(30));
             ASSERT_TRUE(s.dogAds);
             EXPECT_EQ(*s.dogAds, std::vector<std::int32_t>(18, 0));
         }},
        {"one gun slot", [](SavaData& s) { s.gunItems->resize(1); }, "gunItems had 1 slot and now has 2",
         backpack(KitIn(30))},
        {"a gun past the end of the gun slots",
         [](SavaData& s)
         {
             // The gun is moved out of backpack slot 0, not copied. That leaves 0 as the first
             // free slot, so the repair puts the gun back there and the expected result is the
             // untouched kit.
             s.gunItems->resize(3);
             (*s.gunItems)[2] = (*s.backpackItems)[0];
             (*s.backpackItems)[0] = nullptr;
         },
         "gunItems[2], past the container's end, moved to backpackItems[0]", backpack(KitIn(30))},
        {"ammunition in the helmet slot", [](SavaData& s) { (*s.defenseItems)[0] = Ammunition(); },
         "the BulletItem \"Bullet9\" in defenseItems[0], a slot that does not take it, moved to backpackItems[9]",
         backpack(KitIn(30, {{9, "Bullet9"}}))},
        {"the armour pieces in each other's slots",
         [](SavaData& s)
         {
             (*s.defenseItems)[0] = Armour("Armor2");
             (*s.defenseItems)[1] = Armour("Helmet3");
         },
         "defenseItems[1], a slot that does not take it, moved to backpackItems[10]",
         backpack(KitIn(30, {{9, "Armor2"}, {10, "Helmet3"}}))},
        {"a gun in a throwable slot",
         [](SavaData& s)
         {
             (*s.throwItems)[1] = (*s.backpackItems)[0];
             (*s.backpackItems)[0] = nullptr;
         },
         "throwItems[1], a slot that does not take it, moved to backpackItems[0]", backpack(KitIn(30))},
        {"a gun of one module slot", [](SavaData& s) { FirstGun(s).moduleItems.resize(1); },
         "backpackItems[0].moduleItems had 1 slot and now has 4", backpack(KitIn(30))},
        {"a module fitted in the slot of another type",
         [](SavaData& s)
         {
             // The "Light" leaves backpack slot 1 for a module slot of another type. Slot 1 is
             // then the first free one, so the repair restores the kit.
             FirstGun(s).moduleItems[0] = std::dynamic_pointer_cast<ModuleItem>((*s.backpackItems)[1]);
             (*s.backpackItems)[1] = nullptr;
         },
         "backpackItems[0].moduleItems[0], a slot that does not take it, moved to backpackItems[1]",
         backpack(KitIn(30))},
        {"a module without its data", [](SavaData& s) { At<ModuleItem>(s.backpackItems, 1).moduleData = nullptr; },
         "had no module data",
         [](const SavaData& s)
         {
             // The lost data can be made again from the module table, because the record still has
             // the key "Light". The same damage with a key that has no row sets the file aside, as
             // the next test shows.
             const ModuleItem& light = At<ModuleItem>(s.backpackItems, 1);
             ASSERT_TRUE(light.moduleData);
             EXPECT_EQ(light.moduleData->moduleType, ModuleType::Light);
         }},
        {"one stack in two backpack slots", [](SavaData& s) { (*s.backpackItems)[12] = (*s.backpackItems)[2]; },
         "in backpackItems[12] was also in backpackItems[2]", backpack(KitIn(30))},
        {"one item in the backpack and in the stash", [](SavaData& s) { (*s.stachItems)[3] = (*s.backpackItems)[7]; },
         "in stachItems[3] was also in backpackItems[7]",
         [](const SavaData& s) { EXPECT_EQ(Keys(s.stachItems), std::vector<std::string>(30)); }},
        {"a module fitted to the gun and loose in the backpack",
         [](SavaData& s) { FirstGun(s).moduleItems[3] = std::dynamic_pointer_cast<ModuleItem>((*s.backpackItems)[1]); },
         "in backpackItems[1] was also in backpackItems[0].moduleItems[3]",
         [](const SavaData& s)
         {
             // Of the two places the fitted one is kept and the loose one emptied, so the player
             // ends with one module, still on the gun.
             EXPECT_EQ(Keys(s.backpackItems), KitIn(30, {{1, ""}}));
             EXPECT_EQ(At<GunItem>(s.backpackItems, 0).moduleItems[3]->key, "Light");
         }},
        {"the backpack and the stash one array", [](SavaData& s) { s.stachItems = s.backpackItems; },
         "stachItems was the very array of backpackItems",
         [](const SavaData& s)
         {
             // The backpack keeps the array and the stash gets 30 empty slots; a copy of the array
             // would have doubled all the items.
             EXPECT_EQ(Keys(s.backpackItems), KitIn(30));
             EXPECT_EQ(Keys(s.stachItems), std::vector<std::string>(30));
         }},
        {"stack counts out of range",
         [](SavaData& s)
         {
             // One count above its maximum and one below zero: 75 of 60 becomes 60, and -3 becomes
             // 0.
             At<BulletItem>(s.backpackItems, 2).curNum = 75;
             At<ConsumablesItem>(s.backpackItems, 7).curNum = -3;
         },
         "held 75 of at most 60 units and now holds 60",
         [](const SavaData& s)
         {
             EXPECT_EQ(At<BulletItem>(s.backpackItems, 2).curNum, 60);
             EXPECT_EQ(At<ConsumablesItem>(s.backpackItems, 7).curNum, 0);
         }},
        {"coins and experience past their bounds",
         [](SavaData& s)
         {
             // The largest 32-bit number is far above the coin bound, so it comes down to
             // 999999999; `exp` is held to a bound of its own, MaxExp.
             s.stachCoin = std::numeric_limits<std::int32_t>::max();
             s.exp = std::numeric_limits<std::int32_t>::max();
         },
         "stachCoin 2147483647 is outside 0..999999999 and became 999999999",
         [](const SavaData& s)
         {
             EXPECT_EQ(s.stachCoin, Amounts::MaxCoins);
             EXPECT_EQ(s.exp, Amounts::MaxExp);
         }},
        {"negative coins, a price past its bound and a negative one",
         [](SavaData& s)
         {
             // Three repairs in one file. The note names one of them, and the checks below cover
             // the results of all three.
             s.stachCoin = -7;
             (*s.backpackItems)[2]->price = std::numeric_limits<std::int32_t>::max();
             FirstGun(s).price = -1;
         },
         "backpackItems[2].price 2147483647 is outside 0..999999999 and became 999999999",
         [](const SavaData& s)
         {
             EXPECT_EQ(s.stachCoin, 0);
             EXPECT_EQ((*s.backpackItems)[2]->price, Amounts::MaxPrice);
             EXPECT_EQ((*s.backpackItems)[0]->price, 0);
         }},
        {"a pet type out of range", [](SavaData& s) { s.dog = 18; }, "dog 18 is no pet type",
         [](const SavaData& s) { EXPECT_EQ(s.dog, -1); }},
        {"pet flags of three entries",
         [](SavaData& s) {
             *s.dogAds = {1, 0, 1};
         },
         "dogAds had 3 entries",
         [](const SavaData& s)
         {
             // The three stored flags keep their places and the other 15 entries become 0, so
             // flags 0 and 2 stay set.
             std::vector<std::int32_t> flags(18, 0);
             flags[0] = flags[2] = 1;
             EXPECT_EQ(*s.dogAds, flags);
         }},
    };
    for (const Repaired& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A harness for each case: StartFrom builds on the first start's record, so a progress
        // file left by an earlier case would be loaded in its place.
        DataHarness local;
        const fs::path file = local.DataDir() / "savaData.dat";
        const Bytes bytes = StartFrom(file, c.damage);
        // The checks below read the record, so the case cannot go on without it.
        ASSERT_TRUE(GameData::savaData->Loaded());
        EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning), 1);
        // With the total above also 1, this is the very warning counted there: several repairs of
        // one file share one warning.
        EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning, "The save file " + file.string()), 1);
        EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning, c.note), 1) << "expected the repair: " << c.note;
        // Byte for byte the damaged file, so nothing the repair changed or dropped is lost for
        // good.
        EXPECT_EQ(ReadBytes(file.string() + ".damaged"), bytes);
        EXPECT_EQ(GameData::savaData->backpackCoin, 42);
        // Looks at the whole record, so a repair that mends one fault and causes another is found
        // even where `expect` does not look.
        EXPECT_EQ(ShapeFault(*GameData::savaData), "");
        c.expect(*GameData::savaData);

        // The repaired record was written back: the next process reads it as it is.
        GameData::Reset();
        // The warning of the repairing load must go first, or the count of 0 below would fail.
        engine::Log::ClearRecent();
        GameData::Init();
        EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning), 0);
        EXPECT_EQ(GameData::savaData->backpackCoin, 42);
        c.expect(*GameData::savaData);
    }
}

TEST(SavaShape, a_progress_file_that_cannot_be_repaired_without_loss_is_set_aside)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // What is broken, how, and a part of the warning that names the problem. In these cases there
    // is no value or place the repair could choose without guessing or dropping an item.
    const std::vector<std::tuple<const char*, Damage, const char*>> cases = {
        {"an item kind out of range", [](SavaData& s) { (*s.backpackItems)[7]->itemType = static_cast<ItemType>(99); },
         "backpackItems[7] is of item kind 99"},
        {"an ammunition record of the gun kind", [](SavaData& s) { (*s.backpackItems)[2]->itemType = ItemType::Gun; },
         "backpackItems[2] is a BulletItem of item kind 0, whose items are GunItem records"},
        {"a plain record of the ammunition kind",
         [](SavaData& s)
         {
             (*s.backpackItems)[12] = Goods("Watch");
             (*s.backpackItems)[12]->itemType = ItemType::Bullet;
         },
         "backpackItems[12] is a BackpackItem of item kind 6"},
        {"a bullet type out of range",
         [](SavaData& s) { At<BulletItem>(s.backpackItems, 3).bulletType = static_cast<BulletType>(7); },
         "backpackItems[3] has bullet type 7"},
        {"a consumables type out of range",
         [](SavaData& s)
         { At<ConsumablesItem>(s.backpackItems, 8).consumablesType = static_cast<ConsumablesType>(-1); },
         "backpackItems[8] has consumables type -1"},
        {"a module type out of range",
         [](SavaData& s) { At<ModuleItem>(s.backpackItems, 1).moduleData->moduleType = static_cast<ModuleType>(9); },
         "backpackItems[1] has module type 9"},
        {"a module without data and without a row",
         [](SavaData& s)
         {
             // The data could be rebuilt from the table row of the key, as in the test above; with
             // "Nothing" as the key there is no such row.
             At<ModuleItem>(s.backpackItems, 1).moduleData = nullptr;
             At<ModuleItem>(s.backpackItems, 1).key = "Nothing";
         },
         "\"Nothing\" is no row of the module table"},
        {"a stack of at most 0", [](SavaData& s) { At<BulletItem>(s.backpackItems, 4).maxNum = 0; },
         "backpackItems[4] is a stack of at most 0 units"},
        {"an armour value that is no number",
         [nan](SavaData& s)
         {
             (*s.defenseItems)[0] = Armour("Helmet1");
             // A number out of range has a nearer end to go to, but NaN has none, so the whole
             // file is refused.
             At<DefenesItem>(s.defenseItems, 0).value = nan;
         },
         "defenseItems[0].value is not a finite number"},
        {"a dog range that is no number", [](SavaData& s) { s.dogRange = std::numeric_limits<float>::infinity(); },
         "dogRange is not a finite number"},
        {"an item out of place with no free slot anywhere",
         [](SavaData& s)
         {
             // Fills backpack slots 9 to 29 and then all of the stash, so the ammunition in the
             // armour slot has nowhere to move to.
             Fill(s.backpackItems, 9);
             Fill(s.stachItems, 0);
             (*s.defenseItems)[1] = Ammunition();
         },
         "neither the backpack nor the stash has a free slot"},
        {"more items than 100 slots",
         [](SavaData& s)
         {
             // The kit's nine items and 101 watches in slots 19 to 119 make 110, more than the
             // larger size of 100 holds. Slots 9 to 18 stay empty, which shows that items are
             // counted and not slots.
             s.backpackItems->resize(120);
             Fill(s.backpackItems, 19);
         },
         "backpackItems holds 110 items"},
    };
    for (const auto& [what, damage, problem] : cases)
    {
        SCOPED_TRACE(what);
        DataHarness local;
        const fs::path file = local.DataDir() / "savaData.dat";
        const Bytes bytes = StartFrom(file, damage);
        ASSERT_TRUE(GameData::savaData->Loaded());
        EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning, file.string() + " cannot be read back"), 1);
        EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning, problem), 1) << "expected the problem: " << problem;
        EXPECT_EQ(ReadBytes(file.string() + ".damaged"), bytes);
        // The first start's coins, not the 42 in the file: nothing of a refused file is taken
        // over.
        EXPECT_EQ(GameData::savaData->backpackCoin, 10000);
        // The new record has the full starter kit, unlike a repaired one whose backpack was
        // missing.
        EXPECT_EQ(Keys(GameData::savaData->backpackItems), KitIn(30));
        EXPECT_EQ(ShapeFault(*GameData::savaData), "");
    }
}

TEST(SavaShape, every_one_bit_change_of_a_progress_file_that_still_reads_is_repaired_to_a_sound_record_or_refused)
{
    // Starts from a sound record, flips one bit at a time and demands one of two outcomes: the
    // reader or the repair refuses the bytes, or the record is sound after Repair. It works on
    // bytes in memory, so no file is written per bit.
    DataHarness harness;
    DataHarness::InitAll();
    SavaData kit = *GameData::savaData;
    // With the backpack at 30 slots and the stash at 100, both allowed sizes are in the bytes. The
    // count is set along with the array, as the two must agree.
    kit.stachItems = MakeBackpackItems(100);
    kit.stachCount = 100;
    (*kit.stachItems)[50] = ItemRecords::FromRow(*ResourceData::Instance()->defenesDataDic->Find("Armor1"));
    (*kit.defenseItems)[0] = Armour("Helmet2");
    // A magazine is of module type 1 and so goes into slot 1. The record has to be sound before
    // any flip, or a fault found later could not be put down to the changed bit.
    FirstGun(kit).moduleItems[1] = ItemRecords::FromRow(*ResourceData::Instance()->moduleDataDic->Find("Magazine30"));
    const Bytes bytes = SaveBinding().Write(kit);
    int repaired = 0;
    for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit)
    {
        Bytes flipped = bytes;
        // Bit 13, for example, is bit 5 of byte 1, so that byte is changed by 32. The copy is made
        // anew for each round, so changes never add up.
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        std::shared_ptr<SavaData> sava;
        try
        {
            // Refusal shows itself in two ways, a null result or a FormatError, from the reader or
            // from Repair. Any other exception is not caught and fails the test.
            sava = SaveBinding().Read<SavaData>(flipped);
            if (!sava)
                continue;
            // Repair changes the record in place and returns its notes; a record with notes adds 1
            // however many there are. Many flips, such as one that turns a coin amount into
            // another allowed one, may need no repair.
            repaired += !SavaShape::Repair(*sava).empty();
        }
        catch (const engine::FormatError&)
        {
            continue;
        }
        // Checked also when Repair had nothing to say, so a fault it overlooked is found as well.
        // The assertion stops at the first such bit and names it.
        const std::string fault = ShapeFault(*sava);
        ASSERT_EQ(fault, "") << "bit " << bit;
        // What is written back reads as it is.
        std::shared_ptr<SavaData> again = SaveBinding().Read<SavaData>(SaveBinding().Write(*sava));
        ASSERT_TRUE(again);
        // An empty list means that the repair settles in one pass: a second process would find
        // nothing to change and give no new warning.
        ASSERT_EQ(SavaShape::Repair(*again), std::vector<std::string>()) << "bit " << bit;
    }
    // Some of the changes needed repairs: the property was put to work.
    EXPECT_GT(repaired, 0);
}
