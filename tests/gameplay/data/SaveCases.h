/*
 * Builds save records with fixed, repeatable contents and turns a record into text, so that two
 * records can be compared as strings. The item builders derive each value from an index, and the
 * fill functions put those items and plain numbers into a record that already exists. Dumper walks
 * a record member by member in a fixed order, collecting one line after another into a single
 * string. A member that a dump does not write cannot show up as a difference.
 */
#pragma once

// Record contents shared by the save-format tests and the interop tests, and a canonical text of a record to
// compare two of them. tests/gameplay/data/interop/SaveInterop.cs builds the same contents in C#.

#include "gameplay/data/SavaData.h"
#include "gameplay/data/SetData.h"
#include "gameplay/data/SkillData.h"

#include <cstdio>
#include <string>
#include <typeinfo>

namespace savecases
{
// The type indexes both tables unchecked, so it must be 0 to 3. The item owns its own new
// ModuleData, shared with no other item.
inline std::shared_ptr<ModuleItem> Module(int type, int i)
{
    static const char* keys[] = {"Muzzle17", "Magazine30", "RedPoint", "Light"};
    static const float values[] = {0.7f, 30.0f, 1.5f, 0.0f};
    auto data = std::make_shared<ModuleData>();
    data->moduleType = static_cast<ModuleType>(type);
    // Modules fitted by Item get index 0, since i is then a multiple of 16; the loose ones get 1,
    // since i is then odd.
    data->index = i % 2;
    data->value = values[type];
    auto m = std::make_shared<ModuleItem>(data);
    m->key = keys[type];
    m->itemType = ItemType::Module;
    m->itemName = type * 2;
    m->iconPath = std::string("Icon/Module/") + keys[type];
    m->price = 500 + 100 * type;
    return m;
}

// Creates the concrete class T and sets the five members that all items have. What belongs to T
// alone keeps its default until the caller sets it. Key "ump" with folder "Gun" gives the path
// "Icon/Gun/ump".
template <class T>
std::shared_ptr<T> Common(const char* key, const char* folder, ItemType type, int name, int price)
{
    auto item = std::make_shared<T>();
    item->key = key;
    item->itemType = type;
    item->itemName = name;
    item->iconPath = std::string("Icon/") + folder + "/" + key;
    item->price = price;
    return item;
}

/// Item i of the full progress case: every record class in turn.
inline std::shared_ptr<BackpackItem> Item(int i)
{
    static const char* guns[] = {"ump", "ak", "m4"};
    static const char* heads[] = {"Helmet1", "Helmet2", "Helmet3"};
    static const char* bodies[] = {"Armor1", "Armor2", "Armor3"};
    static const float defence[] = {0.1f, 0.2f, 0.3f};
    static const char* consumables[] = {"Bandage", "Food2", "Water3"};
    static const char* bullets[] = {"Bullet9", "Bullet556", "Bullet762"};
    static const char* goods[] = {"Watch", "Lighter", "GoldBar"};
    // The remainder by 8 picks the class and the remainder by 3 the name, so neighbours of one
    // class differ: items 0, 8 and 16 are the guns ump, m4 and ak. The index must not be negative,
    // as a negative remainder would read before the start of a table.
    switch (i % 8)
    {
    case 0:
    {
        auto g = Common<GunItem>(guns[i % 3], "Gun", ItemType::Gun, i % 3, 3000 + i);
        g->cartridgeBullet = i % 31;
        g->gunIndex = i % 2;
        // Every second gun gets modules: 0, 16 and 32 do, 8 and 24 do not. The slots are written
        // by index, so a new GunItem must already have at least three.
        if (i % 16 == 0)
        {
            g->moduleItems[1] = Module(1, i);
            g->moduleItems[2] = Module(2, i);
        }
        return g;
    }
    case 1:
        return Module(i % 4, i);
    case 2:
    {
        auto d = Common<DefenesItem>(heads[i % 3], "Defenes", ItemType::Head, i % 3, 1000 + i);
        d->index = i % 3;
        d->value = defence[i % 3];
        return d;
    }
    case 3:
    {
        auto d = Common<DefenesItem>(bodies[i % 3], "Defenes", ItemType::Body, i % 3, 1500 + i);
        d->index = i % 3;
        // Shifted by one from the helmets' rule, so that index and value do not go together the
        // same way: body item 3 has index 0 and value 0.2, while a helmet with index 0 has 0.1.
        d->value = defence[(i + 1) % 3];
        return d;
    }
    case 4:
    {
        auto t = Common<ThrowItem>("antitank", "Throw", ItemType::Throw, 0, 700);
        t->type = i % 3;
        return t;
    }
    case 5:
    {
        auto c = Common<ConsumablesItem>(consumables[i % 3], "Consumables", ItemType::Consumables, i % 6, 40 + i);
        c->consumablesType = static_cast<ConsumablesType>(i % 3);
        // Between 1 and 5, so within the maximum of 10. Item 13 is a Food2 with 1 + 3 = 4 left.
        c->curNum = 1 + i % 5;
        c->maxNum = 10;
        c->value = 10 * (1 + i % 4);
        return c;
    }
    case 6:
    {
        auto b = Common<BulletItem>(bullets[i % 3], "Bullet", ItemType::Bullet, i % 3, 2 + i % 3);
        b->bulletType = static_cast<BulletType>(i % 3);
        // Runs from 10 to 59 and so stays below the maximum of 60; item 14 holds 24.
        b->curNum = 10 + i % 50;
        b->maxNum = 60;
        return b;
    }
    default:
        // The remainder 7 gives the base class itself, so the record also holds an item with no
        // members of its own class.
        return Common<BackpackItem>(goods[i % 3], "Sell", ItemType::Sell, i % 6, 150 + i);
    }
}

/// A 100-slot progress record holding every item class, modules fitted to a gun, and non-default values.
inline void FillFullProgress(SavaData& s)
{
    s.agreement = true;
    s.exp = 123456;
    s.dress = 1;
    s.hairType = 3;
    s.faceType = 2;
    s.defCharacterType = 1;
    s.backpackCount = 100;
    s.stachCount = 100;
    s.backpackCoin = 98765;
    s.stachCoin = 4321;
    s.dog = 5;
    s.dogRange = 24.5f;
    s.petTicks = 638400000000000000LL;
    // Eighteen entries, of which 0, 4, 8, 12 and 16 are then set to 1.
    s.dogAds = std::make_shared<std::vector<std::int32_t>>(18, 0);
    for (int i = 0; i < 18; i += 4)
        (*s.dogAds)[i] = 1;
    s.backpackItems = MakeBackpackItems(100);
    // Slots 5, 11 and so on to 95 are left out, which puts 16 gaps between 84 items.
    for (int i = 0; i < 100; ++i)
        if (i % 6 != 5)
            (*s.backpackItems)[i] = Item(i);
    // Item makes a new object on each call. The gun here equals the one in backpack slot 16 but is
    // a separate object, so the record holds no shared reference between the two arrays.
    s.gunItems = MakeBackpackItems(2);
    (*s.gunItems)[0] = Item(16); // a gun with a magazine and a sight fitted
    (*s.gunItems)[1] = Item(8);
    s.defenseItems = MakeBackpackItems(2);
    (*s.defenseItems)[0] = Item(2);
    (*s.defenseItems)[1] = Item(3);
    s.throwItems = MakeBackpackItems(4);
    (*s.throwItems)[0] = Item(4);
    s.stachItems = MakeBackpackItems(100);
    // 200 + i is a multiple of 4, so the remainder by 8 is 0 or 4: the 25 filled slots alternate
    // between guns and throw items. Slot 8 holds item 208, a gun with modules.
    for (int i = 0; i < 100; i += 4)
        (*s.stachItems)[i] = Item(200 + i);
}

/// Settings with every member away from its default.
inline void FillSettings(SetData& d)
{
    d.language = 1;
    d.brightness = 0.8f;
    d.shadow = 1;
    d.quality = 3;
    d.volume = 0.25f;
    d.viveSpeed = 0.7f;
    d.aimSpeed = 0.3f;
    d.fireSpeed = 0.9f;
    d.auxiliaryAim = 0;
    d.gyro = 1;
    d.gyroX = -1;
    d.gyroY = -1;
    d.gyroSpeed = 0.65f;
    // Eight positions followed by eight sizes; the loop below relies on this split and on the
    // count of 16.
    SetData::Vector2* layout[] = {&d.movePos,     &d.rightFirePos,  &d.leftFirePos,  &d.aimPos,
                                  &d.fillingPos,  &d.runPos,        &d.teamJumpPos,  &d.dogPos,
                                  &d.moveSize,    &d.rightFireSize, &d.leftFireSize, &d.aimSize,
                                  &d.fillingSize, &d.runSize,       &d.teamJumpSize, &d.dogSize};
    // Positions on the canvas, sizes within what the layout editor gives.
    for (int i = 0; i < 16; ++i)
    {
        // Each member gets its own pair, so two members swapped on the way through a file show in
        // the dump. Entry 0 is (-640.5, 0), entry 7 is (-78.75, 84.875) and entry 8, the first
        // size, is (50.5, 97).
        const float fi = static_cast<float>(i);
        *layout[i] = SetData::Vector2(i < 8 ? -640.5f + 80.25f * fi : 50.5f + 40.25f * (fi - 8), 12.125f * fi);
    }
}

/// Skill levels 1 to 10 and 0.
inline void FillSkills(SkillData& k)
{
    std::int32_t* levels[] = {&k.shenQiangShouLv, &k.kuaiQiangShouLv, &k.quanWangLv,      &k.tiYuShengLv,
                              &k.zhenNanRenLv,    &k.naiShuaiWangLv,  &k.kanJiaGaoShouLv, &k.shiHuangZheLv,
                              &k.yingYangShiLv,   &k.xiuXianZheLv,    &k.qianXingZheLv};
    // The levels are all different, so swapped members are noticed; the last one wraps round to 0.
    for (int i = 0; i < 11; ++i)
        *levels[i] = (i + 1) % 11;
}

/// A canonical text of a record (the paths left out), for comparing two records.
class Dumper
{
public:
    std::string Of(const SetData& d)
    {
        Line("SetData");
        // The members of one braced list must share a type, which is why the integers, floats and
        // vectors are written in separate groups.
        for (auto v : {d.bundleVersion, d.language, d.shadow, d.quality, d.auxiliaryAim, d.gyro, d.gyroX, d.gyroY})
            Line(std::to_string(v));
        for (float v : {d.brightness, d.volume, d.viveSpeed, d.aimSpeed, d.fireSpeed, d.gyroSpeed})
            Line(Float(v));
        for (const SetData::Vector2* v :
             {&d.movePos, &d.rightFirePos, &d.leftFirePos, &d.aimPos, &d.fillingPos, &d.runPos, &d.teamJumpPos,
              &d.dogPos, &d.moveSize, &d.rightFireSize, &d.leftFireSize, &d.aimSize, &d.fillingSize, &d.runSize,
              &d.teamJumpSize, &d.dogSize})
            Line(Float(v->x) + "," + Float(v->y));
        return m_out;
    }
    std::string Of(const SkillData& k)
    {
        Line("SkillData");
        for (auto v :
             {k.shenQiangShouLv, k.kuaiQiangShouLv, k.quanWangLv, k.tiYuShengLv, k.zhenNanRenLv, k.naiShuaiWangLv,
              k.kanJiaGaoShouLv, k.shiHuangZheLv, k.yingYangShiLv, k.xiuXianZheLv, k.qianXingZheLv})
            Line(std::to_string(v));
        return m_out;
    }
    std::string Of(const SavaData& s)
    {
        Line("SavaData");
        Line(s.agreement ? "true" : "false");
        for (auto v : {s.exp, s.dress, s.hairType, s.faceType, s.defCharacterType, s.backpackCount, s.stachCount,
                       s.backpackCoin, s.stachCoin, s.dog})
            Line(std::to_string(v));
        Line(Float(s.dogRange));
        Line(std::to_string(s.petTicks));
        // A missing list is written as such, since an empty one would add no lines at all.
        if (!s.dogAds)
            Line("dogAds null");
        else
            for (int v : *s.dogAds)
                Line(std::to_string(v));
        for (const BackpackItems* items :
             {&s.backpackItems, &s.gunItems, &s.defenseItems, &s.throwItems, &s.stachItems})
        {
            if (!*items)
            {
                Line("null array");
                continue;
            }
            // The size marks where an array begins, so an item that moved from the end of one
            // array to the start of the next changes the text.
            Line("array " + std::to_string((*items)->size()));
            for (const auto& item : **items)
                Item(item.get());
        }
        return m_out;
    }

private:
    // Grows with every line and is not cleared, so a second call of Of on the same Dumper would
    // return both texts.
    std::string m_out;

    static std::string Float(float v)
    {
        char buffer[32];
        // Nine significant digits tell any two different finite floats apart: 0.1f becomes
        // 0.100000001. The six decimals of std::to_string would hide small differences.
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
        return buffer;
    }
    void Line(const std::string& text) { m_out += text + "\n"; }
    void Item(const BackpackItem* item)
    {
        // An empty slot gets a line too, which keeps the positions of the items after it.
        if (!item)
            return Line("  null");
        // typeid gives the object's actual class, so an item read back as the wrong class differs
        // even with equal members. The name's form depends on the compiler, so compare dumps made
        // by the same build.
        std::string line = std::string("  ") + typeid(*item).name() + " " + item->key + " " +
                           std::to_string(static_cast<int>(item->itemType)) + " " + std::to_string(item->itemName) +
                           " " + item->iconPath + " " + std::to_string(item->price);
        // A gun's own line has to be out before its modules' lines, hence the early return. The
        // modules go through this same method, empty slots included.
        if (auto* g = dynamic_cast<const GunItem*>(item))
        {
            line += " rounds " + std::to_string(g->cartridgeBullet) + " index " + std::to_string(g->gunIndex);
            Line(line);
            Line("  modules " + std::to_string(g->moduleItems.size()));
            for (const auto& m : g->moduleItems)
                Item(m.get());
            return;
        }
        // One branch per class with members of its own; a plain BackpackItem passes through with
        // the common part alone. A new item class needs a branch here, or differences in its own
        // members go unseen.
        if (auto* m = dynamic_cast<const ModuleItem*>(item))
            line += m->moduleData ? " data " + std::to_string(static_cast<int>(m->moduleData->moduleType)) + " " +
                                        std::to_string(m->moduleData->index) + " " + Float(m->moduleData->value)
                                  : " data null";
        else if (auto* d = dynamic_cast<const DefenesItem*>(item))
            line += " " + std::to_string(d->index) + " " + Float(d->value);
        else if (auto* t = dynamic_cast<const ThrowItem*>(item))
            line += " " + std::to_string(t->type);
        else if (auto* c = dynamic_cast<const ConsumablesItem*>(item))
            line += " " + std::to_string(static_cast<int>(c->consumablesType)) + " " + std::to_string(c->curNum) + " " +
                    std::to_string(c->maxNum) + " " + std::to_string(c->value);
        else if (auto* b = dynamic_cast<const BulletItem*>(item))
            line += " " + std::to_string(static_cast<int>(b->bulletType)) + " " + std::to_string(b->curNum) + " " +
                    std::to_string(b->maxNum);
        Line(line);
    }
};

// Uses a new Dumper each time, so the text holds this record alone. The record's type selects the
// overload of Of.
template <class T>
std::string Dump(const T& record)
{
    return Dumper().Of(record);
}
} // namespace savecases
