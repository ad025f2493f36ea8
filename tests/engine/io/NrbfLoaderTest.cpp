// The binding's direct reader (objects built straight from the bytes) against the generic graph and filler:
// what it accepts must read into the same objects, and what it declines must still read, through the graph.
#include "NrbfLookAlike.h"

#include "engine/core/Exception.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <thread>

namespace
{
using namespace engine::nrbf;
using Bytes = std::vector<std::uint8_t>;

class NrbfLoader : public testing::Test
{
protected:
    void SetUp() override { lookalike::Bind(m_binding); }

    /// The bag read straight from `bytes`; null when the direct reader declines.
    std::shared_ptr<lookalike::Bag> Direct(const Bytes& bytes, const ReadLimits& limits = {})
    {
        std::shared_ptr<void> root;
        if (!detail::LoadDirect(m_binding, bytes, limits, typeid(lookalike::Bag), root))
            return nullptr;
        EXPECT_TRUE(root) << "the root is a bag";
        return std::static_pointer_cast<lookalike::Bag>(root);
    }

    std::string ThroughTheGraph(const Bytes& bytes)
    {
        const auto bag = m_binding.FromGraph<lookalike::Bag>(Read(bytes));
        return bag ? lookalike::Dump(*bag) : "none";
    }

    Binding m_binding{lookalike::Library};
};

struct Variant
{
    const char* name;
    const char* bag;
    std::function<void(lookalike::Bag&)> change;
};

TEST_F(NrbfLoader, ReadsWhatTheWriterWritesAsTheGraphDoes)
{
    const std::vector<Variant> variants = {
        {"thirty slots", "bag30", [](lookalike::Bag&) {}},
        {"a hundred slots", "bag100", [](lookalike::Bag&) {}},
        {"the benchmark's bag", "bench", [](lookalike::Bag&) {}},
        {"empty lists share one empty array", "bag30",
         [](lookalike::Bag& b)
         {
             b.numbers.clear();
             b.recent.clear();
         }},
        {"one array held by two members", "bag100", [](lookalike::Bag& b) { b.guns = b.stash; }},
        {"null arrays and objects", "bag30",
         [](lookalike::Bag& b)
         {
             b.backpack = nullptr;
             b.marks = nullptr;
             b.tags = nullptr;
             b.favourite = nullptr;
             b.recent = {nullptr, nullptr};
         }},
        {"a list past its first capacity", "bag30",
         [](lookalike::Bag& b) { b.numbers = std::vector<std::int32_t>(37, 9); }},
        {"long and non-ASCII texts", "bag30",
         [](lookalike::Bag& b)
         {
             b.note = std::string(300, 'n') + "\xC3\xA9";
             b.letter = u'\u20AC';
             (*b.backpack)[0]->icon = b.note;
         }},
    };
    for (const Variant& v : variants)
    {
        SCOPED_TRACE(v.name);
        lookalike::Bag bag = lookalike::MakeBag(v.bag);
        v.change(bag);
        const Bytes bytes = m_binding.Write(bag);
        const auto direct = Direct(bytes);
        ASSERT_TRUE(direct) << "declined a file of our own writer";
        EXPECT_EQ(lookalike::Dump(*direct), lookalike::Dump(bag));
        EXPECT_EQ(lookalike::Dump(*direct), ThroughTheGraph(bytes));
    }
}

TEST_F(NrbfLoader, KeepsIdentityAndTheMostDerivedClass)
{
    lookalike::Bag bag = lookalike::MakeBag("bag100");
    bag.guns = bag.stash;
    bag.spare = (*bag.stash)[0]; // an object first met after the arrays that hold it
    const auto back = Direct(m_binding.Write(bag));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->guns, back->stash);
    EXPECT_EQ(back->favourite, (*back->backpack)[0]);
    EXPECT_EQ(back->recent[0], (*back->backpack)[0]);
    EXPECT_EQ(back->spare, (*back->stash)[0]);
    EXPECT_TRUE(dynamic_cast<lookalike::Weapon*>(back->favourite.get()));
    auto* weapon = dynamic_cast<lookalike::Weapon*>((*back->backpack)[0].get());
    ASSERT_TRUE(weapon);
    ASSERT_EQ(weapon->attachments.size(), 4u);
    ASSERT_TRUE(weapon->attachments[1]);
    EXPECT_EQ(weapon->attachments[1]->key, "mag");
    ASSERT_TRUE(weapon->attachments[1]->data);
    EXPECT_EQ(weapon->attachments[1]->data->attachmentKind, lookalike::AttachmentKind::Magazine);
}

TEST_F(NrbfLoader, ReadsEachFileByItsOwnClassRecords)
{
    // Files of one binding repeat their class records from one read to the next, and the reader keeps what it
    // made of them; a file whose records differ (here every class lists its members in reverse, as another
    // writer might) must still be read by its own records, before and after the others.
    const lookalike::Bag bag = lookalike::MakeBag("bag30");
    const Bytes ours = m_binding.Write(bag);
    Graph reversed = m_binding.ToGraph(bag);
    for (std::uint32_t c = 0; c < reversed.classes.size(); ++c)
    {
        ClassInfo info = *reversed.classes[c];
        std::reverse(info.memberNames.begin(), info.memberNames.end());
        std::reverse(info.memberTypes.begin(), info.memberTypes.end());
        reversed.classes[c] = std::make_shared<const ClassInfo>(std::move(info));
    }
    for (NodeIndex n = 0; n < reversed.nodes.size(); ++n)
    {
        if (reversed.nodes[n].kind == NodeKind::Class)
            std::ranges::reverse(reversed.Values(n));
    }
    const Bytes theirs = Write(reversed);
    ASSERT_NE(theirs, ours);
    const std::string expected = lookalike::Dump(bag);
    for (const Bytes* bytes : {&ours, &theirs, &ours, &theirs})
    {
        const auto back = Direct(*bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(lookalike::Dump(*back), expected);
    }
    // A class that lost a member no longer maps: that file goes to the graph, which names the member.
    Graph lacking = m_binding.ToGraph(bag);
    ClassInfo bagInfo = lacking.ClassOf(lacking.root);
    bagInfo.memberNames[3] = "experience";
    lacking.classes[lacking.At(lacking.root).info] = std::make_shared<const ClassInfo>(bagInfo);
    EXPECT_FALSE(Direct(Write(lacking)));
    EXPECT_ERROR_TEXT(m_binding.Read<lookalike::Bag>(Write(lacking)), "member exp missing");
    EXPECT_TRUE(Direct(ours));
}

TEST_F(NrbfLoader, ObjectsOutliveTheRestOfTheirFile)
{
    // The objects of one read share storage blocks: one kept alone, or dropped on another thread, stays sound.
    auto back = Direct(m_binding.Write(lookalike::MakeBag("bench")));
    ASSERT_TRUE(back);
    std::shared_ptr<lookalike::Item> kept = (*back->backpack)[5];
    std::shared_ptr<std::vector<std::shared_ptr<lookalike::Item>>> stash = back->stash;
    back.reset();
    EXPECT_EQ(kept->key, "ammo2");
    EXPECT_EQ(kept->icon, "Icon/ammo2");
    std::thread other([s = std::move(stash)]() mutable { s.reset(); });
    other.join();
    kept->icon = std::string(100, 'x'); // the object's own members still allocate as usual
    EXPECT_EQ(kept->icon.size(), 100u);
}

TEST_F(NrbfLoader, DeclinesWhatTheGraphRefusesAndTheBindingNamesIt)
{
    const Bytes valid = m_binding.Write(lookalike::MakeBag("bag30"));
    ReadLimits shallow;
    shallow.maxDepth = 0; // the bag's strings and structs are written inside it
    ReadLimits small;
    small.maxValues = 100;
    for (const ReadLimits& limits : {shallow, small})
    {
        EXPECT_FALSE(Direct(valid, limits));
        EXPECT_THROW(m_binding.Read<lookalike::Bag>(valid, limits), engine::FormatError);
    }
    Bytes truncated = valid;
    truncated.resize(valid.size() / 2);
    EXPECT_FALSE(Direct(truncated));
    EXPECT_ERROR_TEXT(m_binding.Read<lookalike::Bag>(truncated), "NRBF: cut short");
}

// A reference class held by value, and an array read into containers of two types: the direct reader leaves both
// to the graph, which reads the first and names the fault of the second.
enum class Small : std::uint8_t
{
    A,
    B = 200,
};
struct Holder
{
    Small small{};
    lookalike::AttachmentData data;
    std::shared_ptr<std::vector<std::string>> texts;
    std::shared_ptr<std::vector<std::optional<std::string>>> maybe;
};

TEST(NrbfLoaderShapes, WhatItDeclinesStillReadsThroughTheGraph)
{
    Binding binding("Lib");
    binding.Enum<lookalike::AttachmentKind>("AttachmentKind");
    binding.Class<lookalike::AttachmentData>("AttachmentData")
        .Member("attachmentKind", &lookalike::AttachmentData::attachmentKind)
        .Member("index", &lookalike::AttachmentData::index)
        .Member("value", &lookalike::AttachmentData::value);
    binding.Enum<Small>("Small");
    binding.Class<Holder>("Holder")
        .Member("small", &Holder::small)
        .Member("data", &Holder::data)
        .Member("texts", &Holder::texts)
        .Member("maybe", &Holder::maybe);
    Holder h;
    h.small = Small::B;
    h.data = {lookalike::AttachmentKind::Sight, 3, 1.5f};
    h.texts = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"});
    const Bytes bytes = binding.Write(h);
    std::shared_ptr<void> root;
    EXPECT_FALSE(detail::LoadDirect(binding, bytes, {}, typeid(Holder), root));
    const auto back = binding.Read<Holder>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->small, Small::B);
    EXPECT_EQ(back->data.index, 3);
    EXPECT_EQ(*back->texts, (std::vector<std::string>{"a", "b"}));

    Graph g = binding.ToGraph(h);
    auto members = g.Values(g.root);
    members[3] = members[2]; // both string-array members refer to one array
    EXPECT_ERROR_TEXT(binding.Read<Holder>(Write(g)), "an array shared by members of different types");
}
} // namespace
