/*
 * Checks how a Binding turns registered C++ classes into NRBF graphs and bytes and back again. The
 * fixture fills a new Binding with the look-alike classes for each of its tests; the other tests
 * register into local ones, some of them incomplete on purpose. Objects leave through Write as
 * bytes or through ToGraph as a Graph, and return through Read or FromGraph. The graph route lets
 * a test inspect or alter single nodes in between. A class must be registered before an object of
 * it can be written.
 */
#include "NrbfLookAlike.h"

#include "engine/core/Exception.h"

#include "support/TestSupport.h"

namespace
{
using namespace engine::nrbf;

class NrbfBinding : public testing::Test
{
protected:
    void SetUp() override { lookalike::Bind(m_binding); }
    Binding m_binding{lookalike::Library};
};

TEST_F(NrbfBinding, DerivedClassesListTheirOwnMembersThenTheBaseMembers)
{
    // Called by hand because this test looks at the ClassInfo itself; the tests below go straight
    // to Write and Read.
    m_binding.Resolve();
    const ClassInfo& weapon = *m_binding.Find(typeid(lookalike::Weapon))->info;
    // The private serial of the base gets its class name as a prefix here. memberTypes runs
    // parallel to this list, so index 2 below is attachments and index 4 is kind.
    EXPECT_EQ(weapon.memberNames, (std::vector<std::string>{"rounds", "slot", "attachments", "key", "kind", "name",
                                                            "icon", "price", "Item+serial"}));
    EXPECT_EQ(weapon.memberTypes[2], TypeInfo::ClassOf("Attachment[]", lookalike::Library));
    EXPECT_EQ(weapon.memberTypes[4], TypeInfo::ClassOf("ItemKind", lookalike::Library));
    const ClassInfo& item = *m_binding.Find(typeid(lookalike::Item))->info;
    EXPECT_EQ(item.memberNames.back(), "serial") << "a class's own private member has no prefix";
    const ClassInfo& bag = *m_binding.Find(typeid(lookalike::Bag))->info;
    EXPECT_EQ(bag.memberTypes[20].className,
              "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
              "PublicKeyToken=b77a5c561934e089]]");
    EXPECT_EQ(bag.memberTypes[20].binaryType, BinaryType::SystemClass);
}

TEST_F(NrbfBinding, ObjectsAndSharedArraysKeepTheirIdentityThroughAFile)
{
    lookalike::Bag bag = lookalike::MakeBag("bag30");
    bag.guns = bag.stash; // one array held by two members
    const auto back = m_binding.Read<lookalike::Bag>(m_binding.Write(bag));
    ASSERT_TRUE(back);
    // Compares pointers, so a reader that made two equal copies of the item would fail here.
    EXPECT_EQ(back->favourite, (*back->backpack)[0]);
    EXPECT_EQ(back->recent[1], (*back->backpack)[1]);
    EXPECT_EQ(back->guns, back->stash);
    EXPECT_TRUE(dynamic_cast<lookalike::Weapon*>(back->favourite.get()));
    EXPECT_EQ(lookalike::Dump(*back), lookalike::Dump(bag));
}

TEST_F(NrbfBinding, RoundTripsThirtyAndHundredSlotBags)
{
    for (const char* name : {"bag30", "bag100"})
    {
        SCOPED_TRACE(name);
        const lookalike::Bag bag = lookalike::MakeBag(name);
        const auto back = m_binding.Read<lookalike::Bag>(m_binding.Write(bag));
        ASSERT_TRUE(back);
        EXPECT_EQ(lookalike::Dump(*back), lookalike::Dump(bag));
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        EXPECT_EQ(back->backpack->size(), name == std::string("bag30") ? 30u : 100u);
    }
}

enum class Small : std::uint8_t
{
    A,
    // Above 127, so it would come back as -56 if the byte were taken as signed.
    B = 200,
};
struct Holder
{
    Small small{};
    lookalike::AttachmentData data; // a reference class held by value
    std::shared_ptr<std::vector<std::string>> texts;
    std::shared_ptr<std::vector<std::optional<std::string>>> maybe;
};

// The order of the Member calls fixes the indexes used in the tests: 0 small, 1 data, 2 texts, 3
// maybe.
void BindHolder(Binding& b)
{
    b.Enum<lookalike::AttachmentKind>("AttachmentKind");
    b.Class<lookalike::AttachmentData>("AttachmentData")
        .Member("attachmentKind", &lookalike::AttachmentData::attachmentKind)
        .Member("index", &lookalike::AttachmentData::index)
        .Member("value", &lookalike::AttachmentData::value);
    b.Enum<Small>("Small");
    b.Class<Holder>("Holder")
        .Member("small", &Holder::small)
        .Member("data", &Holder::data)
        .Member("texts", &Holder::texts)
        .Member("maybe", &Holder::maybe);
}

TEST(NrbfBindingTypes, EnumsKeepTheirUnderlyingTypeAndByValueClassesAreReferences)
{
    Binding binding("Lib");
    BindHolder(binding);
    Holder h;
    h.small = Small::B;
    h.data = {lookalike::AttachmentKind::Sight, 3, 1.5f};
    h.texts = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"});
    const Graph g = binding.ToGraph(h);
    const auto members = g.Values(g.root);
    // An enum becomes a node of its own with the single member value__, typed by the underlying
    // type.
    EXPECT_EQ(*g.Member(members[0].node, "value__"), Value::Byte(200));
    EXPECT_FALSE(g.At(members[1].node).valueType) << "a class held by value is still a reference object";
    EXPECT_TRUE(members[3].IsNull());
    const auto back = binding.FromGraph<Holder>(Read(Write(g)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->small, Small::B);
    EXPECT_EQ(back->data.index, 3);
    EXPECT_EQ(*back->texts, (std::vector<std::string>{"a", "b"}));
    // A null array comes back as a null pointer, not as an empty vector.
    EXPECT_FALSE(back->maybe);
}

TEST(NrbfBindingTypes, AnArrayReadIntoContainersOfTwoTypesIsAFormatError)
{
    Binding binding("Lib");
    BindHolder(binding);
    Holder h;
    h.texts = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a"});
    Graph g = binding.ToGraph(h);
    auto members = g.Values(g.root);
    // Values gives a view, so this assignment changes the graph. One vector object cannot serve
    // both pointer types of Holder.
    members[3] = members[2]; // both string-array members refer to one array
    EXPECT_ERROR_TEXT(binding.FromGraph<Holder>(g), "an array shared by members of different types");
}

TEST(NrbfBindingTypes, RegistrationAndWritingRefuseWhatIsNotBound)
{
    Binding binding("Lib");
    // Refused because the base Item is not registered yet. The extra parentheses keep the template
    // comma from splitting the macro's arguments.
    EXPECT_THROW((binding.Class<lookalike::Weapon, lookalike::Item>("Weapon")), engine::InvalidOperationError);
    binding.Class<lookalike::Item>("Item").Member("key", &lookalike::Item::key);
    EXPECT_THROW(binding.Class<lookalike::Weapon>("Item"), engine::DuplicateKeyError);
    lookalike::Bag bag;
    bag.favourite = std::make_shared<lookalike::Item>();
    Binding bagOnly("Lib");
    bagOnly.Class<lookalike::Bag>("Bag").Member("favourite", &lookalike::Bag::favourite);
    // Bag is bound here, but the object behind favourite is an Item, which this binding does not
    // know.
    EXPECT_THROW(bagOnly.Write(bag), engine::InvalidOperationError);
}
} // namespace

namespace
{
TEST(NrbfBindingWriter, WritesTheBytesOfTheGraphItBuilds)
{
    Binding binding(lookalike::Library);
    lookalike::Bind(binding);
    for (const char* name : {"bag30", "bag100", "bench"})
    {
        SCOPED_TRACE(name);
        lookalike::Bag bag = lookalike::MakeBag(name);
        EXPECT_EQ(binding.Write(bag), engine::nrbf::Write(binding.ToGraph(bag)));
        bag.numbers.clear(); // an empty list shares the one empty array
        bag.recent.clear();
        bag.guns = bag.stash;
        EXPECT_EQ(binding.Write(bag), engine::nrbf::Write(binding.ToGraph(bag)));
    }
}
} // namespace
