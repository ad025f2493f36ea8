/*
 * Builds bags of items with fixed contents and turns a bag back into text, so that a test can
 * compare what it wrote with what it read. Bind describes the record classes to a binding and must
 * run before that binding writes or reads a bag. MakeBag fills a bag from a case name, computing
 * its items from slot numbers through MakeItem, so two calls with one name give equal dumps. Dump
 * walks the result with a fresh Dumper and numbers arrays and items by address, which makes lost
 * sharing visible as well as wrong values. A new field needs a line in the class, in Bind and in
 * Dumper before a comparison of dumps can notice its loss.
 */
#pragma once

// Look-alike record classes for the codec's tests and benchmark: a bag of items of several derived classes, with
// a nested struct, enums, lists, arrays, shared objects and a shared string. tests/engine/io/interop/NrbfInterop.cs
// declares the same classes in C# and builds the same cases.

#include "engine/io/NrbfBinding.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lookalike
{
/// The library name the C# program is compiled under (mcs -out:LookAlike.exe).
inline constexpr const char* Library = "LookAlike, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Weapon is 0, which is also what a value-initialised kind or mood holds. Dumps print the number,
// so reordering the enumerators changes them.
enum class ItemKind : std::int32_t
{
    Weapon,
    Attachment,
    Head,
    Body,
    Grenade,
    Supply,
    Ammo,
    Junk,
};
enum class AttachmentKind : std::int32_t
{
    Muzzle,
    Magazine,
    Sight,
    Light,
};
// MakeItem casts i % 3 to this type and uses the same index into its key table, so the order here
// must match medkit, food, water.
enum class SupplyKind : std::int32_t
{
    Health,
    Food,
    Water,
};
// MakeItem casts i % 3 to this type, so it relies on the values 0 to 2 being declared.
enum class AmmoKind : std::int32_t
{
    Small,
    Medium,
    Large,
};

struct Item
{
    // Makes the class polymorphic, which the dumper's typeid and dynamic_cast need to find the
    // most derived class behind an Item pointer.
    virtual ~Item() = default;
    std::string key;
    ItemKind kind{};
    std::int32_t name = 0;
    std::string icon;
    std::int32_t price = 0;
    std::int32_t serial = 0; // private in C#
};
struct AttachmentData
{
    AttachmentKind attachmentKind{};
    std::int32_t index = 0;
    float value = 0;
};
struct Attachment : Item
{
    // May be null; the dumper then prints "null" in place of the three values.
    std::shared_ptr<AttachmentData> data;
};
struct Weapon : Item
{
    std::int32_t rounds = 0;
    std::int32_t slot = 0;
    // Starts as four null slots, so MakeItem can assign slot 1 without resizing. Held by value,
    // the array itself has no null state, unlike the bag's item arrays.
    std::vector<std::shared_ptr<Attachment>> attachments = std::vector<std::shared_ptr<Attachment>>(4);
};
struct Armour : Item
{
    std::int32_t index = 0;
    float value = 0;
};
struct Grenade : Item
{
    std::int32_t type = 0;
};
struct Supply : Item
{
    SupplyKind supplyKind{};
    std::int32_t cur = 0;
    std::int32_t max = 0;
    std::int32_t value = 0;
};
struct Ammo : Item
{
    AmmoKind ammoKind{};
    std::int32_t cur = 0;
    std::int32_t max = 0;
};

using Items = std::shared_ptr<std::vector<std::shared_ptr<Item>>>;

// The scalar members cover signed and unsigned integers of 8, 16, 32 and 64 bits, beside bool,
// float, double and char16_t.
struct Bag
{
    // Held by value and bound with Struct, where the other records are bound with Class; it has
    // neither a null state nor an identity to share.
    struct Point
    {
        float x = 0;
        float y = 0;
    };
    std::string _dirPath;
    std::string _filePath;
    bool agreement = false;
    std::int32_t exp = 0;
    float range = 0;
    std::int64_t ticks = 0;
    std::uint8_t level = 0;
    std::int16_t small = 0;
    std::uint32_t flags32 = 0;
    std::uint64_t big = 0;
    double rate = 0;
    char16_t letter = 0;
    std::int8_t tiny = 0;
    std::uint16_t port = 0;
    // Null and empty are different states: the dump shows "null" for one and "Int32[] 0" for the
    // other.
    std::shared_ptr<std::vector<std::int32_t>> marks;
    Items backpack;
    Items guns;
    Items stash;
    Point pos;
    Point size;
    // This and recent are bound with List instead of Member; held by value, they can be empty but
    // not null.
    std::vector<std::int32_t> numbers;
    std::vector<std::shared_ptr<Item>> recent;
    ItemKind mood{};
    std::shared_ptr<Item> favourite;
    // MakeBag leaves this null, so the made cases also carry a null object member; a test may
    // point it at an item held elsewhere.
    std::shared_ptr<Item> spare;
    std::string note;
    std::string noteCopy;
    // The optional keeps a null string apart from an empty one: the dump prints null for the first
    // and a pair of quotes for the second.
    std::shared_ptr<std::vector<std::optional<std::string>>> tags;
};

inline void Bind(engine::nrbf::Binding& b)
{
    using engine::nrbf::Access;
    b.Enum<ItemKind>("ItemKind");
    b.Enum<AttachmentKind>("AttachmentKind");
    b.Enum<SupplyKind>("SupplyKind");
    b.Enum<AmmoKind>("AmmoKind");
    // Registered ahead of the classes that name it as their base. Those list just their own
    // members, as the six here reach them through the base.
    b.Class<Item>("Item")
        .Member("key", &Item::key)
        .Member("kind", &Item::kind)
        .Member("name", &Item::name)
        .Member("icon", &Item::icon)
        .Member("price", &Item::price)
        .Member("serial", &Item::serial, Access::Private);
    b.Class<AttachmentData>("AttachmentData")
        .Member("attachmentKind", &AttachmentData::attachmentKind)
        .Member("index", &AttachmentData::index)
        .Member("value", &AttachmentData::value);
    b.Class<Attachment, Item>("Attachment").Member("data", &Attachment::data);
    b.Class<Weapon, Item>("Weapon")
        .Member("rounds", &Weapon::rounds)
        .Member("slot", &Weapon::slot)
        .Member("attachments", &Weapon::attachments);
    b.Class<Armour, Item>("Armour").Member("index", &Armour::index).Member("value", &Armour::value);
    b.Class<Grenade, Item>("Grenade").Member("type", &Grenade::type);
    b.Class<Supply, Item>("Supply")
        .Member("supplyKind", &Supply::supplyKind)
        .Member("cur", &Supply::cur)
        .Member("max", &Supply::max)
        .Member("value", &Supply::value);
    b.Class<Ammo, Item>("Ammo").Member("ammoKind", &Ammo::ammoKind).Member("cur", &Ammo::cur).Member("max", &Ammo::max);
    // The plus sign is how .NET writes the name of a nested type.
    b.Struct<Bag::Point>("Bag+Point").Member("x", &Bag::Point::x).Member("y", &Bag::Point::y);
    // The order of the members matters to the loader test: it renames memberNames[3] and expects
    // the error "member exp missing", so exp has to stay fourth.
    b.Class<Bag>("Bag")
        .Member("_dirPath", &Bag::_dirPath, Access::Private)
        .Member("_filePath", &Bag::_filePath, Access::Private)
        .Member("agreement", &Bag::agreement)
        .Member("exp", &Bag::exp)
        .Member("range", &Bag::range)
        .Member("ticks", &Bag::ticks)
        .Member("level", &Bag::level)
        .Member("small", &Bag::small)
        .Member("flags32", &Bag::flags32)
        .Member("big", &Bag::big)
        .Member("rate", &Bag::rate)
        .Member("letter", &Bag::letter)
        .Member("tiny", &Bag::tiny)
        .Member("port", &Bag::port)
        .Member("marks", &Bag::marks)
        .Member("backpack", &Bag::backpack)
        .Member("guns", &Bag::guns)
        .Member("stash", &Bag::stash)
        .Member("pos", &Bag::pos)
        .Member("size", &Bag::size)
        .List("numbers", &Bag::numbers)
        .List("recent", &Bag::recent)
        .Member("mood", &Bag::mood)
        .Member("favourite", &Bag::favourite)
        .Member("spare", &Bag::spare)
        .Member("note", &Bag::note)
        .Member("noteCopy", &Bag::noteCopy)
        .Member("tags", &Bag::tags);
}

// Sets the fields of the base class. As serial is i itself, two items with the same key and kind
// still differ in a dump when they were made from different numbers.
inline void Common(Item& item, const std::string& key, ItemKind kind, int i)
{
    item.key = key;
    item.kind = kind;
    item.name = i % 5;
    item.icon = "Icon/" + key;
    item.price = 100 + i;
    item.serial = i;
}

// The remainder of i by 7 picks the class, so any seven consecutive slots, if filled, hold one of
// each. MakeItem(14) is a weapon "gun2" with 14 rounds in slot 0 and a magazine.
inline std::shared_ptr<Item> MakeItem(int i)
{
    switch (i % 7)
    {
    case 0:
    {
        auto w = std::make_shared<Weapon>();
        Common(*w, "gun" + std::to_string(i % 3), ItemKind::Weapon, i);
        w->rounds = i % 30;
        w->slot = i % 2;
        // Weapons fall on multiples of 7, so 0, 14 and 28 get a magazine while 7 and 21 keep four
        // null slots. Adding 1000 keeps the magazine's serial apart from those of slot items,
        // which stay below 200 in the made bags.
        if (i % 2 == 0)
        {
            auto a = std::make_shared<Attachment>();
            Common(*a, "mag", ItemKind::Attachment, i + 1000);
            a->data = std::make_shared<AttachmentData>(AttachmentData{AttachmentKind::Magazine, 2, 30.5f});
            w->attachments[1] = a;
        }
        return w;
    }
    case 1:
    {
        auto a = std::make_shared<Attachment>();
        Common(*a, "light", ItemKind::Attachment, i);
        // Multiples of 0.25 are exact in binary, so they print briefly. For i = 15 the index is 3
        // and the value 1.75.
        a->data = std::make_shared<AttachmentData>(AttachmentData{AttachmentKind::Light, i % 4, 0.25f * (i % 8)});
        return a;
    }
    case 2:
    {
        auto r = std::make_shared<Armour>();
        // i = 16 gives a helmet of kind Head, with index 1 and value 0.125; i = 2 gives a vest of
        // kind Body, with index 2 and value 0.25.
        Common(*r, i % 4 == 0 ? "helmet" : "vest", i % 4 == 0 ? ItemKind::Head : ItemKind::Body, i);
        r->index = i % 3;
        r->value = static_cast<float>(i % 5) * 0.125f;
        return r;
    }
    case 3:
    {
        auto g = std::make_shared<Grenade>();
        Common(*g, "grenade", ItemKind::Grenade, i);
        g->type = i % 2;
        return g;
    }
    case 4:
    {
        // Key, kind and value follow the same remainder: i = 11 gives "water", Water, cur 4 and
        // value 30. cur runs from 1 to 4 and so stays under max.
        static const char* keys[] = {"medkit", "food", "water"};
        auto s = std::make_shared<Supply>();
        Common(*s, keys[i % 3], ItemKind::Supply, i);
        s->supplyKind = static_cast<SupplyKind>(i % 3);
        s->cur = 1 + i % 4;
        s->max = 5;
        s->value = 10 * (i % 3 + 1);
        return s;
    }
    case 5:
    {
        auto a = std::make_shared<Ammo>();
        // i = 5 gives "ammo2", which the loader test looks for in slot 5 of the bench backpack.
        Common(*a, "ammo" + std::to_string(i % 3), ItemKind::Ammo, i);
        a->ammoKind = static_cast<AmmoKind>(i % 3);
        a->cur = 10 + i;
        a->max = 60;
        return a;
    }
    // Remainder 6 makes a plain Item, so the arrays hold the base class beside the derived ones.
    default:
    {
        auto j = std::make_shared<Item>();
        Common(*j, "scrap", ItemKind::Junk, i);
        return j;
    }
    }
}

/// The cases of the C# program: "bag30", "bag100" and "bench".
inline Bag MakeBag(const std::string& name)
{
    int slots = 30, stashSlots = 30;
    std::function<bool(int)> filled, stashFilled;
    // Commas keep each unbraced branch a single statement; semicolons would cut the else chain.
    // Any name other than the first two builds the bench case. The backpack gets 23 of 30 slots
    // filled in bag30, 80 of 100 in bag100 and all 100 in bench; the stash gets 5, 20 and 33.
    if (name == "bag30")
        filled = [](int i) { return i % 4 != 3; }, stashFilled = [](int i) { return i < 5; };
    else if (name == "bag100")
        slots = stashSlots = 100, filled = [](int i) { return i % 5 != 4; },
        stashFilled = [](int i) { return i % 5 == 0; };
    else
        slots = stashSlots = 100, filled = [](int) { return true; }, stashFilled = [](int i) { return i < 33; };
    Bag bag;
    bag._dirPath = "/data/Data";
    bag._filePath = "/data/Data/bag.dat";
    bag.agreement = true;
    bag.exp = 1234;
    bag.range = 20.5f;
    bag.ticks = 637000000000000000LL;
    bag.level = 7;
    // Negative, like tiny below, so a reader that loses the sign shows up in the dump.
    bag.small = -12;
    // The top bit is set, so reading it as a signed number would give a negative value.
    bag.flags32 = 0xDEADBEEF;
    // Does not fit in 32 bits: keeping just the low half would leave 5.
    bag.big = (1ULL << 40) + 5;
    // Has no exact binary form, so a detour through float would change the printed digits.
    bag.rate = 0.1;
    bag.letter = u'Z';
    bag.tiny = -3;
    bag.port = 8080;
    bag.marks = std::make_shared<std::vector<std::int32_t>>(18);
    for (int i = 0; i < 18; ++i)
        (*bag.marks)[i] = i % 3 == 0 ? 1 : 0;
    // Slots that are not filled stay null, which gives the files both single nulls and long runs
    // of them.
    bag.backpack = std::make_shared<std::vector<std::shared_ptr<Item>>>(slots);
    for (int i = 0; i < slots; ++i)
    {
        if (filled(i))
            (*bag.backpack)[i] = MakeItem(i);
    }
    // The second slot stays null. In bag30 the backpack's slot 14 holds an equal weapon, but as a
    // separate object, so the dump writes both in full.
    bag.guns = std::make_shared<std::vector<std::shared_ptr<Item>>>(2);
    (*bag.guns)[0] = MakeItem(14);
    bag.stash = std::make_shared<std::vector<std::shared_ptr<Item>>>(stashSlots);
    for (int i = 0; i < stashSlots; ++i)
    {
        // Starting at 100 keeps the stash's serials apart from the backpack's, which end at 99.
        if (stashFilled(i))
            (*bag.stash)[i] = MakeItem(100 + i);
    }
    bag.pos = {538.7f, 366.2f};
    bag.size = {200.f, 200.f};
    bag.numbers = {3, 1, 4, 1, 5};
    // Shares the backpack's objects, as favourite does below. Slots 0 and 1 are filled in each
    // case, so neither entry is null.
    bag.recent = {(*bag.backpack)[0], (*bag.backpack)[1]};
    bag.mood = ItemKind::Supply;
    bag.favourite = (*bag.backpack)[0];
    bag.note = "shared note";
    bag.noteCopy = bag.note;
    // Two nulls in a row form a run, and "shared note" repeats the text of note and noteCopy.
    bag.tags = std::make_shared<std::vector<std::optional<std::string>>>(
        std::vector<std::optional<std::string>>{"alpha", std::nullopt, std::nullopt, "shared note", "beta"});
    return bag;
}

/// A canonical text of a bag's graph (shared objects shown as "@n" after their first appearance).
class Dumper
{
public:
    // Meant for one call per Dumper, as the text and the numbers of seen objects carry over. The
    // order of the fields decides where a shared object is written in full: favourite comes after
    // backpack, so in a made bag it prints as "@2".
    std::string Dump(const Bag& bag)
    {
        Line("Bag");
        Scalars({{"agreement", bag.agreement ? "true" : "false"},
                 {"exp", std::to_string(bag.exp)},
                 {"range", Float(bag.range)},
                 {"ticks", std::to_string(bag.ticks)},
                 {"level", std::to_string(bag.level)},
                 {"small", std::to_string(bag.small)},
                 {"flags32", std::to_string(bag.flags32)},
                 {"big", std::to_string(bag.big)},
                 {"rate", Float(bag.rate)},
                 {"letter", std::to_string(static_cast<int>(bag.letter))},
                 {"tiny", std::to_string(bag.tiny)},
                 {"port", std::to_string(bag.port)}});
        Field("marks", [&] { Ints(bag.marks.get()); });
        Field("backpack", [&] { ItemArray(bag.backpack.get()); });
        Field("guns", [&] { ItemArray(bag.guns.get()); });
        Field("stash", [&] { ItemArray(bag.stash.get()); });
        Field("pos", [&] { Line(Float(bag.pos.x) + "," + Float(bag.pos.y)); });
        Field("size", [&] { Line(Float(bag.size.x) + "," + Float(bag.size.y)); });
        Field("numbers", [&] { Ints(&bag.numbers); });
        Field("recent",
              [&]
              {
                  Line("List " + std::to_string(bag.recent.size()));
                  for (const auto& item : bag.recent)
                      Nested([&] { ItemDump(item.get()); });
              });
        Field("mood", [&] { Line(std::to_string(static_cast<int>(bag.mood))); });
        Field("favourite", [&] { ItemDump(bag.favourite.get()); });
        Field("spare", [&] { ItemDump(bag.spare.get()); });
        Field("note", [&] { Line("\"" + bag.note + "\""); });
        Field("noteCopy", [&] { Line("\"" + bag.noteCopy + "\""); });
        Field("tags",
              [&]
              {
                  // Line returns void, so returning its call prints the word and leaves the lambda
                  // in one statement.
                  if (!bag.tags)
                      return Line("null");
                  Line("String[] " + std::to_string(bag.tags->size()));
                  for (const auto& tag : *bag.tags)
                      Nested([&] { Line(tag ? "\"" + *tag + "\"" : "null"); });
              });
        return m_out;
    }

private:
    std::string m_out;
    int m_depth = 0;
    // Keyed by address, which identifies an object for as long as the bag being dumped keeps it
    // alive.
    std::unordered_map<const void*, int> m_seen;

    static std::string Float(double v)
    {
        char buffer[64];
        // Seventeen significant digits tell any two different finite doubles apart, and a float
        // widens to double exactly, so equal text means equal numbers: 20.5 prints as 20.5, and
        // 0.1 as 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return buffer;
    }
    void Line(const std::string& text) { m_out += std::string(m_depth * 2, ' ') + text + "\n"; }
    template <typename F>
    void Nested(F f)
    {
        // An early return inside f leaves only f, so the depth is still restored.
        ++m_depth;
        f();
        --m_depth;
    }
    template <typename F>
    void Field(const char* name, F f)
    {
        // The name goes one level below the caller and the content two, so a bag's field name is
        // indented by two spaces and its value by four.
        Nested(
            [&]
            {
                Line(std::string(name) + ":");
                Nested(f);
            });
    }
    void Scalars(std::initializer_list<std::pair<const char*, std::string>> fields)
    {
        for (const auto& [name, value] : fields)
            Field(name, [&] { Line(value); });
    }
    bool Seen(const void* p)
    {
        // The number is taken from the size before insertion, so counting starts at 1. In a made
        // bag the backpack array is 1, its first weapon 2 and that weapon's magazine 3. A first
        // appearance prints no number; a later one prints the reference, and the caller then skips
        // the contents.
        auto [it, inserted] = m_seen.try_emplace(p, static_cast<int>(m_seen.size()) + 1);
        if (!inserted)
            Line("@" + std::to_string(it->second));
        return !inserted;
    }
    void Ints(const std::vector<std::int32_t>* v)
    {
        if (!v)
            return Line("null");
        Line("Int32[] " + std::to_string(v->size()));
        for (std::int32_t x : *v)
            Nested([&] { Line(std::to_string(x)); });
    }
    void ItemArray(const std::vector<std::shared_ptr<Item>>* items)
    {
        if (!items)
            return Line("null");
        // Arrays share one numbering with items, so when guns and stash hold the same array, stash
        // prints as a reference alone.
        if (Seen(items))
            return;
        Line("Item[] " + std::to_string(items->size()));
        for (const auto& item : *items)
            Nested([&] { ItemDump(item.get()); });
    }
    void ItemDump(const Item* item)
    {
        if (!item)
            return Line("null");
        if (Seen(item))
            return;
        // Dereferencing gives the dynamic type, so an item read back as its base class changes the
        // dump. The spelling of the name depends on the compiler, so dumps compare only within one
        // build.
        Line(std::string(typeid(*item).name()));
        // No derived class here derives from another, so at most one branch matches; a plain Item
        // matches none and goes on to the common fields.
        if (auto* w = dynamic_cast<const Weapon*>(item))
        {
            Scalars({{"rounds", std::to_string(w->rounds)}, {"slot", std::to_string(w->slot)}});
            Field("attachments",
                  [&]
                  {
                      Line("Attachment[] " + std::to_string(w->attachments.size()));
                      // Goes back through ItemDump, so an attachment also held elsewhere is
                      // numbered like other items.
                      for (const auto& a : w->attachments)
                          Nested([&] { ItemDump(a.get()); });
                  });
        }
        else if (auto* a = dynamic_cast<const Attachment*>(item))
        {
            Field("data",
                  [&]
                  {
                      if (!a->data)
                          return Line("null");
                      Line(std::to_string(static_cast<int>(a->data->attachmentKind)) + "," +
                           std::to_string(a->data->index) + "," + Float(a->data->value));
                  });
        }
        else if (auto* r = dynamic_cast<const Armour*>(item))
            Scalars({{"index", std::to_string(r->index)}, {"value", Float(r->value)}});
        else if (auto* g = dynamic_cast<const Grenade*>(item))
            Scalars({{"type", std::to_string(g->type)}});
        else if (auto* s = dynamic_cast<const Supply*>(item))
            Scalars({{"supplyKind", std::to_string(static_cast<int>(s->supplyKind))},
                     {"cur", std::to_string(s->cur)},
                     {"max", std::to_string(s->max)},
                     {"value", std::to_string(s->value)}});
        else if (auto* m = dynamic_cast<const Ammo*>(item))
            Scalars({{"ammoKind", std::to_string(static_cast<int>(m->ammoKind))},
                     {"cur", std::to_string(m->cur)},
                     {"max", std::to_string(m->max)}});
        // Reached for derived and plain items alike, so the base fields come after those of the
        // derived class.
        Scalars({{"key", "\"" + item->key + "\""},
                 {"kind", std::to_string(static_cast<int>(item->kind))},
                 {"name", std::to_string(item->name)},
                 {"icon", "\"" + item->icon + "\""},
                 {"price", std::to_string(item->price)},
                 {"serial", std::to_string(item->serial)}});
    }
};

inline std::string Dump(const Bag& bag)
{
    // A new Dumper for each call restarts the numbering at 1, without which the dumps of two equal
    // bags would not match.
    return Dumper().Dump(bag);
}
} // namespace lookalike
