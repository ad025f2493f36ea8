// The codec against golden bytes built by hand from the published format, and its errors on damaged input.
#include "engine/core/Exception.h"
#include "engine/io/NrbfBinding.h"

#include "support/TestSupport.h"

#include <map>

namespace
{
using namespace engine::nrbf;
using Bytes = std::vector<std::uint8_t>;

/// Appends little-endian fields and remembers the offsets of named places.
struct ByteBuilder
{
    Bytes bytes;
    // Marks keep the offsets of the undamaged build. Changing or cutting bytes later does not move
    // them, so a damage case can still name its place afterwards.
    std::map<std::string, std::size_t> at;

    // Stores the offset of the next byte to be added, so it has to come before the record it
    // names.
    ByteBuilder& Mark(const std::string& name)
    {
        at[name] = bytes.size();
        return *this;
    }
    ByteBuilder& U8(std::uint8_t b)
    {
        bytes.push_back(b);
        return *this;
    }
    ByteBuilder& I32(std::int32_t v)
    {
        // The cast to unsigned gives negative ids defined bits to shift: -4 becomes FC FF FF FF,
        // low byte first.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Writes the length as one byte, which is right only up to 127 characters. From 128 on, the
    // format's high bit means that another length byte follows.
    ByteBuilder& Str(const std::string& s)
    {
        U8(static_cast<std::uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
};

// class Box { string a, b; Box+Point p; Kind k; int[] nums; Item[] items; }, struct Box+Point { int x; },
// enum Kind, class Item { int n; }. a and b hold one string; p and k are value records; nums and items follow
// the root (forward references); items = { X, null, null, null, Y }.
ByteBuilder Golden()
{
    ByteBuilder b;
    // The first number is the id of the root object, so the Box record below has to carry id 1.
    b.U8(0x00).I32(1).I32(-1).I32(1).I32(0);
    b.Mark("library").U8(0x0C).I32(2).Str("Lib");
    b.Mark("box").U8(0x05).I32(1).Str("Box").I32(6);
    b.Str("a").Str("b").Str("p").Str("k").Str("nums").Str("items");
    // One type code for each of the six members, in the order of their names. The next line adds
    // details only for those that need them: nothing for the two strings, a class name and library
    // id for p, k and items, and the element type for nums.
    b.U8(1).U8(1).U8(4).U8(4).U8(7).U8(4);
    b.Str("Box+Point").I32(2).Str("Kind").I32(2).U8(8).Str("Item[]").I32(2);
    b.I32(2);
    // The string is written in place where it is first used, by a. Member b then only refers to
    // its id 3.
    b.Mark("hello").U8(0x06).I32(3).Str("hello");
    b.U8(0x09).I32(3);
    // Value records stand in place and have negative ids, yet share one count with the other
    // objects: 3, -4, -5, then 6 for nums.
    b.Mark("point").U8(0x05).I32(-4).Str("Box+Point").I32(1).Str("x").U8(0).U8(8).I32(2).I32(7);
    b.Mark("kind").U8(0x05).I32(-5).Str("Kind").I32(1).Str("value__").U8(0).U8(8).I32(2).I32(2);
    // Arrays are not written in place: the root holds references to 6 and 7, and their records
    // follow in that same order.
    b.U8(0x09).I32(6);
    b.U8(0x09).I32(7);
    b.Mark("nums").U8(0x0F).I32(6).I32(3).U8(8).I32(1).I32(2).I32(3);
    b.Mark("items").U8(0x07).I32(7).U8(0).I32(1).I32(5).U8(4).Str("Item").I32(2);
    // One reference, a run of three nulls and one more reference make up the five elements
    // declared above.
    b.Mark("refX").U8(0x09).I32(8).U8(0x0D).U8(3).U8(0x09).I32(9);
    // The first Item spells out its class. The second names object 8 as the source of its
    // metadata, so it carries only its ids and the value 20.
    b.Mark("itemX").U8(0x05).I32(8).Str("Item").I32(1).Str("n").U8(0).U8(8).I32(2).I32(10);
    b.Mark("itemY").U8(0x01).I32(9).I32(8).I32(20);
    b.Mark("end").U8(0x0B);
    return b;
}

/// The golden graph built through the generic graph interface.
Graph GoldenGraph()
{
    // No ids or record kinds are chosen here. The writer has to derive them from the nodes and
    // references, which is what the comparison with the golden bytes tests.
    Graph g;
    const std::string lib = "Lib";
    const std::uint32_t box = g.AddClass(
        {"Box",
         lib,
         {"a", "b", "p", "k", "nums", "items"},
         {TypeInfo::Of(BinaryType::String), TypeInfo::Of(BinaryType::String), TypeInfo::ClassOf("Box+Point", lib),
          TypeInfo::ClassOf("Kind", lib), TypeInfo::ArrayOf(PrimitiveType::Int32), TypeInfo::ClassOf("Item[]", lib)},
         true});
    const std::uint32_t point = g.AddClass({"Box+Point", lib, {"x"}, {TypeInfo::Of(PrimitiveType::Int32)}, true});
    const std::uint32_t kind = g.AddClass({"Kind", lib, {"value__"}, {TypeInfo::Of(PrimitiveType::Int32)}, true});
    const std::uint32_t item = g.AddClass({"Item", lib, {"n"}, {TypeInfo::Of(PrimitiveType::Int32)}, true});
    g.root = g.AddObject(box);
    const NodeIndex hello = g.AddString("hello");
    // The second argument marks the node as a value type, which makes the writer put the record in
    // place with a negative id.
    const NodeIndex p = g.AddObject(point, true);
    g.Values(p)[0] = Value::Int32(7);
    const NodeIndex k = g.AddObject(kind, true);
    g.Values(k)[0] = Value::Int32(2);
    const NodeIndex nums = g.AddArray({ArrayShape::Single, {3}, {}, TypeInfo::Of(PrimitiveType::Int32)});
    for (int i = 0; i < 3; ++i)
        g.Values(nums)[i] = Value::Int32(i + 1);
    // The element type is Item, while the member that holds the array is typed Item[]. Only
    // elements 0 and 4 are set below; the three between stay null and become the null run.
    const NodeIndex items = g.AddArray({ArrayShape::Single, {5}, {}, TypeInfo::ClassOf("Item", lib)});
    const NodeIndex x = g.AddObject(item);
    g.Values(x)[0] = Value::Int32(10);
    const NodeIndex y = g.AddObject(item);
    g.Values(y)[0] = Value::Int32(20);
    g.Values(items)[0] = Value::Ref(x);
    g.Values(items)[4] = Value::Ref(y);
    auto members = g.Values(g.root);
    // Both members refer to the same node, so the text is written once and then referred to.
    members[0] = members[1] = Value::Ref(hello);
    members[2] = Value::Ref(p);
    members[3] = Value::Ref(k);
    members[4] = Value::Ref(nums);
    members[5] = Value::Ref(items);
    return g;
}

// The underlying type has to match the Int32 of value__ in the golden bytes.
enum class Kind : std::int32_t
{
    Zero,
    One,
    Two,
};
struct Item
{
    std::int32_t n = 0;
};
struct Box
{
    struct Point
    {
        std::int32_t x = 0;
    };
    // Held by value, so the two members cannot share one string object as they do in the file;
    // reading gives each its own copy.
    std::string a, b;
    Point p;
    Kind k{};
    std::vector<std::int32_t> nums;
    std::vector<std::shared_ptr<Item>> items;
};

void BindBox(Binding& binding)
{
    binding.Enum<Kind>("Kind");
    // Struct, unlike Class, makes Point a value record, as the golden bytes have it.
    binding.Struct<Box::Point>("Box+Point").Member("x", &Box::Point::x);
    binding.Class<Item>("Item").Member("n", &Item::n);
    // The members are registered in the order in which the golden record lists them; another order
    // would give other bytes.
    binding.Class<Box>("Box")
        .Member("a", &Box::a)
        .Member("b", &Box::b)
        .Member("p", &Box::p)
        .Member("k", &Box::k)
        .Member("nums", &Box::nums)
        .Member("items", &Box::items);
}

TEST(NrbfGolden, ReadsTheHandBuiltBytes)
{
    const Graph g = Read(Golden().bytes);
    const ClassInfo& box = g.ClassOf(g.root);
    EXPECT_EQ(box.name, "Box");
    EXPECT_EQ(box.library, "Lib");
    const auto members = g.Values(g.root);
    ASSERT_EQ(members.size(), 6u);
    EXPECT_EQ(members[0].node, members[1].node) << "one string object shared by two members";
    EXPECT_EQ(g.Text(members[0].node), "hello");
    EXPECT_TRUE(g.At(members[2].node).valueType);
    EXPECT_EQ(g.Values(members[2].node)[0], Value::Int32(7));
    EXPECT_EQ(g.ClassOf(members[3].node).memberNames, std::vector<std::string>{"value__"});
    EXPECT_EQ(*g.Member(members[3].node, "value__"), Value::Int32(2));
    const auto nums = g.Values(members[4].node);
    EXPECT_EQ(std::vector<Value>(nums.begin(), nums.end()),
              (std::vector<Value>{Value::Int32(1), Value::Int32(2), Value::Int32(3)}));
    const auto items = g.Values(members[5].node);
    // The run of three nulls has to be spread out into separate elements, otherwise the second
    // item would not be found at index 4.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[1].IsNull() && items[2].IsNull() && items[3].IsNull());
    EXPECT_EQ(*g.Member(items[0].node, "n"), Value::Int32(10));
    EXPECT_EQ(*g.Member(items[4].node, "n"), Value::Int32(20));
    EXPECT_EQ(g.ClassOf(items[4].node).name, "Item") << "the class-with-id record names its metadata's class";
}

TEST(NrbfGolden, WritesTheHandBuiltBytesFromEachSource)
{
    const Bytes golden = Golden().bytes;
    EXPECT_EQ(Write(GoldenGraph()), golden) << "from the generic graph";
    EXPECT_EQ(Write(Read(golden)), golden) << "from the graph read back";
    Binding binding("Lib");
    BindBox(binding);
    Box box;
    box.a = "hello";
    // A separate string with equal text. To match the golden bytes the writer must recognise it
    // and write a reference to the first one.
    box.b = "hello";
    box.p.x = 7;
    box.k = Kind::Two;
    box.nums = {1, 2, 3};
    box.items = {std::make_shared<Item>(Item{10}), nullptr, nullptr, nullptr, std::make_shared<Item>(Item{20})};
    EXPECT_EQ(binding.Write(box), golden) << "from the bound classes";
}

TEST(NrbfGolden, BindingReadsTheHandBuiltBytes)
{
    Binding binding("Lib");
    BindBox(binding);
    const auto box = binding.Read<Box>(Golden().bytes);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->a, "hello");
    EXPECT_EQ(box->b, "hello");
    EXPECT_EQ(box->p.x, 7);
    EXPECT_EQ(box->k, Kind::Two);
    EXPECT_EQ(box->nums, (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(box->items.size(), 5u);
    EXPECT_EQ(box->items[0]->n, 10);
    EXPECT_EQ(box->items[4]->n, 20);
    EXPECT_FALSE(box->items[2]);
    EXPECT_FALSE(binding.Read<Item>(Golden().bytes)) << "a root of another bound class reads as none";
}

TEST(NrbfGolden, TheDirectReaderReadsTheHandBuiltBytesAsTheGraphDoes)
{
    Binding binding("Lib");
    BindBox(binding);
    std::shared_ptr<void> root;
    // The return value says whether the direct reader handled the bytes; the object itself comes
    // back in root.
    ASSERT_TRUE(detail::LoadDirect(binding, Golden().bytes, {}, typeid(Box), root));
    // The type is lost in the void pointer, so the cast holds only because Box was asked for
    // above. The reference points into the object that root owns, so it must not be used after
    // root is filled again below.
    const auto& direct = *static_cast<const Box*>(root.get());
    const auto graph = binding.FromGraph<Box>(Read(Golden().bytes));
    EXPECT_EQ(direct.a, graph->a);
    EXPECT_EQ(direct.b, graph->b);
    EXPECT_EQ(direct.p.x, graph->p.x);
    EXPECT_EQ(direct.k, graph->k);
    EXPECT_EQ(direct.nums, graph->nums);
    ASSERT_EQ(direct.items.size(), graph->items.size());
    for (std::size_t i = 0; i < direct.items.size(); ++i)
    {
        // Compares null with null first and stops on a difference, so that neither pointer below
        // can be null.
        ASSERT_EQ(!direct.items[i], !graph->items[i]) << i;
        if (direct.items[i])
        {
            EXPECT_EQ(direct.items[i]->n, graph->items[i]->n) << i;
        }
    }
    // Another root class still counts as handled. Since root held the Box until now, the next
    // check also shows that the call clears it.
    ASSERT_TRUE(detail::LoadDirect(binding, Golden().bytes, {}, typeid(Item), root));
    EXPECT_FALSE(root) << "a root of another bound class reads as none";
}

struct Damage
{
    const char* name;
    std::function<void(ByteBuilder&)> apply;
    std::string text; // expected in the error, "@place" replaced by "at offset <place's offset>"
};

// Turns "@hello+5" into "at offset 108", as hello is marked at 103. A text without a place comes
// back unchanged. The place must end the text, because all that follows the first @ is taken as
// its name.
std::string Expand(const std::string& text, const ByteBuilder& b)
{
    const std::size_t at = text.find('@');
    if (at == std::string::npos)
        return text;
    std::string place = text.substr(at + 1);
    std::size_t plus = 0;
    if (const std::size_t p = place.find('+'); p != std::string::npos)
    {
        plus = std::stoul(place.substr(p + 1));
        place = place.substr(0, p);
    }
    // The lookup throws on a name that was not marked, so a mistyped place cannot pass as offset
    // 0.
    return text.substr(0, at) + "at offset " + std::to_string(b.at.at(place) + plus);
}

TEST(NrbfGolden, DamagedBytesGiveFormatErrorsNamingTheOffset)
{
    // Each case changes as little as it can. Cutting at nums+3 leaves the type byte and two of the
    // four id bytes, hence 2 left at nums+1. A null run of 5 after the first element would need 6
    // places in an array of 5.
    const std::vector<Damage> cases = {
        {"cut short", [](ByteBuilder& b) { b.bytes.resize(b.at["nums"] + 3); },
         "cut short: 4 bytes needed, 2 left @nums+1"},
        {"no message end", [](ByteBuilder& b) { b.bytes.pop_back(); }, "cut short before the message end @end"},
        {"bad record type", [](ByteBuilder& b) { b.bytes[b.at["nums"]] = 0x13; },
         "unexpected record type 19 at the top level @nums"},
        {"method call", [](ByteBuilder& b) { b.bytes[b.at["nums"]] = 0x15; },
         "method call records are not supported @nums"},
        {"length past the end",
         [](ByteBuilder& b)
         {
             // Length bytes carry seven bits each, lowest first: FF 01 gives 127 + 128 = 255, far
             // more than the bytes that remain.
             b.bytes[b.at["hello"] + 5] = 0xFF;
             b.bytes[b.at["hello"] + 6] = 0x01;
         },
         "string of 255 bytes past the end @hello+5"},
        {"array past the end", [](ByteBuilder& b) { b.bytes[b.at["nums"] + 5] = 0x70; },
         "array of 112 elements past the end @nums"},
        {"missing id", [](ByteBuilder& b) { b.bytes[b.at["refX"] + 1] = 0x63; },
         "reference to missing object 99 @refX"},
        {"missing class", [](ByteBuilder& b) { b.bytes[b.at["itemY"] + 5] = 0x33; },
         "class record refers to missing class 51 @itemY+5"},
        {"duplicate id", [](ByteBuilder& b) { b.bytes[b.at["itemY"] + 1] = 8; }, "duplicate object id 8 @itemY"},
        {"unknown library", [](ByteBuilder& b) { b.bytes[b.at["library"] + 1] = 5; }, "unknown library id 2"},
        {"null run too long", [](ByteBuilder& b) { b.bytes[b.at["refX"] + 6] = 5; },
         "null run past the end of the array"},
        {"bad primitive type", [](ByteBuilder& b) { b.bytes[b.at["nums"] + 9] = 4; }, "bad primitive type 4 @nums+9"},
    };
    Binding binding("Lib");
    BindBox(binding);
    for (const Damage& c : cases)
    {
        // Built anew for each case, because apply changes the bytes in place.
        ByteBuilder b = Golden();
        c.apply(b);
        SCOPED_TRACE(c.name);
        EXPECT_ERROR_TEXT(Read(b.bytes), "NRBF: " + Expand(c.text, b));
        EXPECT_THROW(Read(b.bytes), engine::FormatError);
        EXPECT_ERROR_TEXT(binding.Read<Box>(b.bytes), "NRBF: " + Expand(c.text, b)); // the binding names it too
    }
}

TEST(NrbfGolden, BindingRefusesWhatItWasNotGiven)
{
    Binding binding("Lib");
    BindBox(binding);
    ByteBuilder unknown = Golden();
    // Type byte, four id bytes and the length byte come first, so the name starts at +6 and its
    // last letter is at +9.
    unknown.bytes[unknown.at["itemX"] + 9] = 'X'; // "Item" -> "IteX"
    EXPECT_ERROR_TEXT(binding.Read<Box>(unknown.bytes),
                      "NRBF: unknown class IteX at offset " + std::to_string(unknown.at["itemX"]));

    ByteBuilder renamed = Golden();
    // After the name come four bytes of member count and one of length, which puts the single
    // letter at +15.
    renamed.bytes[renamed.at["itemX"] + 15] = 'm'; // member "n" -> "m"
    EXPECT_ERROR_TEXT(binding.Read<Box>(renamed.bytes), "member n missing");

    // Changed in the graph, not in the bytes, because a shorter type would also shift everything
    // after it.
    Graph retyped = Read(Golden().bytes);
    const NodeIndex point = retyped.Values(retyped.root)[2].node;
    ClassInfo changed = retyped.ClassOf(point);
    changed.memberTypes[0] = TypeInfo::Of(PrimitiveType::Int16);
    // The graph holds its class data as const, so an altered copy takes the old one's slot. The
    // value is replaced as well, to keep node and class in agreement.
    retyped.classes[retyped.At(point).info] = std::make_shared<const ClassInfo>(changed);
    retyped.Values(point)[0] = Value::Int16(7);
    // The node still knows the offset it was read from, so even an error found in the graph can
    // name the place.
    EXPECT_ERROR_TEXT(binding.FromGraph<Box>(retyped), "NRBF: class Box+Point at offset " +
                                                           std::to_string(Golden().at["point"]) +
                                                           ", member x: expected System.Int32, found System.Int16");
}

TEST(NrbfGolden, ReadsEveryPrimitiveTypeAndArrayRecord)
{
    ByteBuilder b;
    b.U8(0x00).I32(1).I32(-1).I32(1).I32(0);
    // Fifteen primitives from the table below and one reference to the string array fill the 16
    // elements.
    b.U8(0x10).I32(1).I32(16); // object[16] of typed primitives
    // Pairs of type code and raw value, low byte first: FE FF is -2 as Int16. Decimal is the
    // exception, being stored as text with a length byte. Code 4 is left out, as the reader
    // rejects it.
    const std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> primitives = {
        {1, {1}},
        {2, {200}},
        {3, {0xE2, 0x82, 0xAC}}, // the euro sign
        {5, {4, '1', '.', '2', '5'}},
        {6, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {7, {0xFE, 0xFF}},
        {8, {0xFD, 0xFF, 0xFF, 0xFF}},
        {9, {1, 0, 0, 0, 0, 0, 0, 0x80}},
        {10, {0x80}},
        {11, {0, 0, 0xC0, 0x3F}},
        {12, {10, 0, 0, 0, 0, 0, 0, 0}},
        {13, {20, 0, 0, 0, 0, 0, 0, 0x40}},
        {14, {0xFF, 0xFF}},
        {15, {0xFF, 0xFF, 0xFF, 0xFF}},
        {16, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [type, raw] : primitives)
    {
        b.U8(0x08).U8(type);
        b.bytes.insert(b.bytes.end(), raw.begin(), raw.end());
    }
    b.U8(0x09).I32(2);
    // The elements are a string, a null and references to arrays 4 and 5; the checks below reach
    // those arrays through them.
    b.U8(0x11).I32(2).I32(4).U8(0x06).I32(3).Str("s").U8(0x0A).U8(0x09).I32(4).U8(0x09).I32(5);
    b.U8(0x07).I32(4).U8(2).I32(2).I32(2).I32(3).U8(0).U8(7); // Int16[2,3]
    // 2 x 3 = 6 elements of two bytes each, holding 0 to 5, so the last one at flat index 5 is 5.
    for (int i = 0; i < 6; ++i)
        b.U8(static_cast<std::uint8_t>(i)).U8(0);
    b.U8(0x07).I32(5).U8(3).I32(1).I32(300).I32(-1).U8(1); // string[300] from index -1, all null
    // 300 does not fit the one-byte count of the short null run, so this record has a four-byte
    // count.
    b.U8(0x0E).I32(300);
    b.U8(0x0B);
    const Graph g = Read(b.bytes);
    const auto v = g.Values(g.root);
    ASSERT_EQ(v.size(), 16u);
    EXPECT_TRUE(v[0].IsPrimitive(PrimitiveType::Boolean) && v[0].boolean);
    EXPECT_EQ(v[1], Value::Byte(200));
    EXPECT_EQ(v[2], Value::Char(U'\u20AC'));
    EXPECT_TRUE(v[3].IsPrimitive(PrimitiveType::Decimal));
    EXPECT_EQ(g.Text(v[3].node), "1.25");
    EXPECT_EQ(v[4], Value::Double(1.5));
    EXPECT_EQ(v[5], Value::Int16(-2));
    EXPECT_EQ(v[6], Value::Int32(-3));
    EXPECT_EQ(v[7], Value::Int64(static_cast<std::int64_t>(0x8000000000000001ULL)));
    EXPECT_EQ(v[8], Value::SByte(-128));
    EXPECT_EQ(v[9], Value::Single(1.5f));
    EXPECT_EQ(v[10], Value::TimeSpan(10));
    // The whole 64-bit field is kept, including the high bits above the tick count.
    EXPECT_EQ(v[11], Value::DateTime(0x4000000000000014ULL));
    EXPECT_EQ(v[12], Value::UInt16(0xFFFF));
    EXPECT_EQ(v[13], Value::UInt32(0xFFFFFFFFu));
    EXPECT_EQ(v[14], Value::UInt64(~0ULL));
    const auto strings = g.Values(v[15].node);
    ASSERT_EQ(strings.size(), 4u);
    EXPECT_EQ(g.Text(strings[0].node), "s");
    EXPECT_TRUE(strings[1].IsNull());
    const ArrayInfo& shorts = g.ArrayOf(strings[2].node);
    EXPECT_EQ(shorts.shape, ArrayShape::Rectangular);
    EXPECT_EQ(shorts.lengths, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(g.Values(strings[2].node)[5], Value::Int16(5));
    EXPECT_EQ(g.ArrayOf(strings[3].node).lowerBounds, std::vector<std::int32_t>{-1});
    // The writer has to choose the same record kinds again, such as a single null in the string
    // array but one run for the 300.
    EXPECT_EQ(Write(g), b.bytes) << "every record kind writes back as it was read";
}
} // namespace
