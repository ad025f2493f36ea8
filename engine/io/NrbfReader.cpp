/*
 * Decodes an NRBF byte stream into a Graph. Read empties the graph and runs a Reader over the
 * bytes once, front to back: header, then records until the end marker, each value landing in a
 * slot of graph.values. A reference may name an object that comes later, so references are
 * collected as fixups and resolved after the last record, whereas libraries and class layouts must
 * appear before they are used. Bad input ends in a FormatError with a byte offset, and the graph
 * then keeps whatever was read so far.
 */
#include "engine/io/NrbfCodec.h"
#include "engine/io/NrbfRecordTypes.h"

#include "engine/core/Exception.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>

static_assert(std::endian::native == std::endian::little, "the format is little-endian; this host must be too");

namespace engine::nrbf
{
namespace
{
using Record = detail::RecordType;
using namespace detail;

// ReadArray multiplies this by the element count to refuse an impossible length before the graph
// reserves any slots. It is a lower bound, not an exact size, for the types whose length varies.
std::size_t PrimitiveSize(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
        return 1; // the least a value takes
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    default:
        return 8;
    }
}

/// Object ids to values: direct tables for the small ids writers use, a map for the rest.
class IdTable
{
public:
    // Ids whose magnitude is below `direct` live in a vector indexed by that magnitude, one vector
    // per sign; larger ones go to the map.
    explicit IdTable(std::size_t direct) : m_direct(direct) {}

    // NoNode means "absent", so it must not be stored as a value. A small id beyond the current
    // end of its vector falls through to the map, where it is not found either.
    std::uint32_t Find(std::int32_t id) const
    {
        const std::vector<std::uint32_t>& table = id >= 0 ? m_positive : m_negative;
        const std::uint64_t key = Key(id);
        if (key < table.size())
            return table[key];
        auto it = m_other.find(id);
        return it == m_other.end() ? NoNode : it->second;
    }

    // Replaces the positive table, so it has to run before the first Insert.
    void Presize(std::size_t n) { m_positive.assign(std::min(n, m_direct), NoNode); }

    /// False when the id is already there.
    bool Insert(std::int32_t id, std::uint32_t value)
    {
        if (Find(id) != NoNode)
            return false;
        std::vector<std::uint32_t>& table = id >= 0 ? m_positive : m_negative;
        const std::uint64_t key = Key(id);
        if (key < m_direct)
        {
            // Doubles the table up to the direct limit, but reaches at least the key. With 16
            // slots, a limit of 100 and key 16 the new size is max(17, min(100, 32)) = 32.
            if (key >= table.size())
                table.resize(std::max<std::size_t>(key + 1, std::min<std::size_t>(m_direct, table.size() * 2)), NoNode);
            table[key] = value;
        }
        else
        {
            m_other.emplace(id, value);
        }
        return true;
    }

private:
    std::size_t m_direct;
    std::vector<std::uint32_t> m_positive, m_negative;
    std::unordered_map<std::int32_t, std::uint32_t> m_other;

    static std::uint64_t Key(std::int32_t id)
    {
        // The id is widened before it is negated because the smallest 32-bit integer has no
        // positive counterpart in 32 bits. Id -5 becomes slot 5 of the negative table.
        return id >= 0 ? static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(-static_cast<std::int64_t>(id));
    }
};

class Reader
{
public:
    // The direct limit follows the input size, so a huge id in a short file lands in the map
    // instead of forcing a huge table.
    Reader(std::span<const std::uint8_t> data, const ReadLimits& limits, Graph& graph)
        : m_data(data), m_limits(limits), m_graph(graph), m_objects(data.size() + 16), m_metadata(data.size() + 16),
          m_libraries(data.size() + 16)
    {
        // Writers number objects densely: about one id per ten bytes.
        m_objects.Presize(data.size() / 8 + 16);
        m_fixups.reserve(data.size() / 32 + 16);
    }

    // Every record at this level is a library or an object that stands on its own, read at depth
    // 0. Bytes after the end marker are not looked at.
    void Run()
    {
        ReadHeader();
        while (true)
        {
            const std::size_t at = m_pos;
            if (at >= m_data.size())
                Fail("cut short before the message end", at);
            const std::uint8_t type = U8();
            if (type == MessageEnd)
                break;
            if (type == BinaryLibrary)
                ReadLibrary(at);
            else if (IsObjectRecord(type))
                ReadObject(type, at, 0, false);
            else
                FailRecord(type, at, "at the top level");
        }
        // Has to wait for the end marker, since only then are all object ids known.
        ResolveReferences();
    }

private:
    // A reference still to be resolved: `value` is the slot in graph.values to patch, `id` the
    // object it names, and `offset` the position of its record for the error message.
    struct Fixup
    {
        std::uint32_t value;
        std::int32_t id;
        std::uint32_t offset;
    };

    std::span<const std::uint8_t> m_data;
    ReadLimits m_limits;
    Graph& m_graph;
    std::size_t m_pos = 0;
    std::int32_t m_rootId = 0;
    // Object id to index in graph.nodes.
    IdTable m_objects;
    // Id of a full class record to index in graph.classes. The same id is also in m_objects,
    // because the record describes the class and holds its first instance.
    IdTable m_metadata;
    IdTable m_libraries; // id -> index into m_libraryNames
    std::vector<std::string> m_libraryNames;
    std::vector<Fixup> m_fixups;
    ArrayInfo m_array;

    [[noreturn]] static void Fail(const std::string& what, std::size_t offset)
    {
        throw FormatError("NRBF: " + what + " at offset " + std::to_string(offset));
    }

    [[noreturn]] static void FailRecord(std::uint8_t type, std::size_t at, const char* where)
    {
        if (type == MethodCall || type == MethodReturn)
            Fail("method call records are not supported", at);
        Fail("unexpected record type " + std::to_string(type) + " " + where, at);
    }

    // Covers tags 1 to 7 and 15 to 17. ReadObject relies on callers having tested this first.
    static bool IsObjectRecord(std::uint8_t type)
    {
        return (type >= ClassWithId && type <= BinaryArray) ||
               (type >= ArraySinglePrimitive && type <= ArraySingleString);
    }

    // Cannot wrap: m_pos only moves forward through Take, which checks the remainder, or past the
    // header byte that ReadHeader has checked.
    std::size_t Left() const { return m_data.size() - m_pos; }

    const std::uint8_t* Take(std::size_t n)
    {
        // Compares with what is left instead of adding to m_pos, so a very large n cannot overflow
        // the test.
        if (n > Left())
            Fail("cut short: " + std::to_string(n) + " bytes needed, " + std::to_string(Left()) + " left", m_pos);
        const std::uint8_t* p = m_data.data() + m_pos;
        m_pos += n;
        return p;
    }

    // Copies the bytes because a field can start at any address and may be misaligned for T. The
    // bytes are taken in host order, which is why the assertion at the top is needed.
    template <typename T>
    T Fixed()
    {
        T v;
        std::memcpy(&v, Take(sizeof v), sizeof v);
        return v;
    }

    std::uint8_t U8() { return *Take(1); }
    std::int32_t I32() { return Fixed<std::int32_t>(); }

    // For lengths and counts stored as signed integers. The position is noted first so that the
    // error points at the field itself.
    std::int32_t Count(const char* what)
    {
        const std::size_t at = m_pos;
        const std::int32_t n = I32();
        if (n < 0)
            Fail(std::string("negative ") + what + " " + std::to_string(n), at);
        return n;
    }

    std::string LengthPrefixed() { return std::string(LengthPrefixedView()); }

    /// A length-prefixed string as a view into the input.
    std::string_view LengthPrefixedView()
    {
        const std::size_t at = m_pos;
        std::uint32_t length = 0;
        // Seven bits per byte, lowest group first, with the top bit saying that another byte
        // follows. Bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
        for (int shift = 0;; shift += 7)
        {
            const std::uint8_t b = U8();
            // The fifth byte may only supply bits 28 to 30. The test also refuses a continuation
            // bit there, so the loop ends after five bytes at the latest.
            if (shift == 28 && b > 0x07)
                Fail("string length over 2^31", at);
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        if (length > Left())
            Fail("string of " + std::to_string(length) + " bytes past the end", at);
        const char* p = reinterpret_cast<const char*>(Take(length));
        // The view points into the input, so it lives only as long as those bytes; callers that
        // keep the text copy it.
        return std::string_view(p, length);
    }

    // Keeps the root id for ResolveReferences, as the object it names has not been read yet.
    void ReadHeader()
    {
        if (m_data.empty() || m_data[0] != SerializationHeader)
            Fail("no serialisation header", 0);
        m_pos = 1;
        m_rootId = I32();
        I32(); // header id: only used by remoting messages
        const std::size_t at = m_pos;
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), at);
    }

    void ReadLibrary(std::size_t at)
    {
        const std::int32_t id = I32();
        std::string name = LengthPrefixed();
        // The id maps to the index the name is about to get, so the push must follow directly.
        if (!m_libraries.Insert(id, static_cast<std::uint32_t>(m_libraryNames.size())))
            Fail("duplicate library id " + std::to_string(id), at);
        m_libraryNames.push_back(std::move(name));
    }

    // A library record has to come before its first use. The returned reference can dangle once
    // another library is added, so callers copy the string at once.
    const std::string& Library(std::int32_t id, std::size_t at)
    {
        const std::uint32_t index = m_libraries.Find(id);
        if (index == NoNode)
            Fail("unknown library id " + std::to_string(id), at);
        return m_libraryNames[index];
    }

    PrimitiveType Primitive(std::size_t at)
    {
        const std::uint8_t code = U8();
        // Accepted codes are 1 to 16 without 4.
        if (code == 0 || code == 4 || code > 16)
            Fail("bad primitive type " + std::to_string(code), at);
        return static_cast<PrimitiveType>(code);
    }

    TypeInfo AdditionalInfo(BinaryType type)
    {
        TypeInfo info;
        AdditionalInfo(type, info);
        return info;
    }

    /// Reads the additional type information into `info`, reusing its strings' storage.
    void AdditionalInfo(BinaryType type, TypeInfo& info)
    {
        // Every field is reset, since `info` may still describe an earlier array and a stale class
        // name would otherwise survive.
        info.binaryType = type;
        info.primitive = PrimitiveType::None;
        info.className.clear();
        info.library.clear();
        const std::size_t at = m_pos;
        switch (type)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            info.primitive = Primitive(at);
            break;
        case BinaryType::SystemClass:
            info.className.assign(LengthPrefixedView());
            break;
        case BinaryType::Class:
        {
            info.className.assign(LengthPrefixedView());
            const std::size_t libraryAt = m_pos;
            info.library.assign(Library(I32(), libraryAt));
            break;
        }
        default:
            break;
        }
    }

    BinaryType ReadBinaryType()
    {
        const std::size_t at = m_pos;
        const std::uint8_t code = U8();
        if (code > 7)
            Fail("bad binary type " + std::to_string(code), at);
        return static_cast<BinaryType>(code);
    }

    // Decodes one character of one to four bytes. For 0xE2 0x82 0xAC, `extra` is 2, the lead gives
    // 2, and the next bytes make it 0x82 and then 0x20AC.
    char32_t Utf8Char()
    {
        const std::size_t at = m_pos;
        const std::uint8_t lead = U8();
        if (lead < 0x80)
            return lead;
        // A lead between 0x80 and 0xBF is a continuation byte and cannot start a character, hence
        // -1.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || lead > 0xF4)
            Fail("bad UTF-8 character", at);
        // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes.
        char32_t c = lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i)
        {
            const std::uint8_t b = U8();
            if ((b & 0xC0) != 0x80)
                Fail("bad UTF-8 character", at);
            c = (c << 6) | (b & 0x3F);
        }
        return c;
    }

    // Reads a bare value; the type comes from the class, the array or a type byte read before. It
    // decides both the width on disk and the field of Value that is filled.
    Value ReadPrimitive(PrimitiveType type)
    {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.type = type;
        switch (type)
        {
        case PrimitiveType::Boolean:
            v.boolean = U8() != 0;
            break;
        case PrimitiveType::Byte:
            v.unsignedInteger = U8();
            break;
        case PrimitiveType::SByte:
            v.integer = Fixed<std::int8_t>();
            break;
        case PrimitiveType::Char:
            v.character = Utf8Char();
            break;
        case PrimitiveType::Decimal:
        {
            const std::size_t at = m_pos;
            // A decimal is stored as text, so it becomes a string node. That node is not
            // registered under an object id, so no reference can find it.
            v.node = m_graph.AddString(LengthPrefixed());
            m_graph.nodes.back().offset = static_cast<std::uint32_t>(at);
            break;
        }
        case PrimitiveType::Double:
            v.float64 = Fixed<double>();
            break;
        case PrimitiveType::Single:
            v.float32 = Fixed<float>();
            break;
        case PrimitiveType::Int16:
            v.integer = Fixed<std::int16_t>();
            break;
        case PrimitiveType::Int32:
            v.integer = Fixed<std::int32_t>();
            break;
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
            v.integer = Fixed<std::int64_t>();
            break;
        case PrimitiveType::UInt16:
            v.unsignedInteger = Fixed<std::uint16_t>();
            break;
        case PrimitiveType::UInt32:
            v.unsignedInteger = Fixed<std::uint32_t>();
            break;
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime:
            v.unsignedInteger = Fixed<std::uint64_t>();
            break;
        default:
            Fail("bad primitive type", m_pos);
        }
        return v;
    }

    // Makes a node reachable by id. Objects are registered before their members are read; the
    // offset is that of the record's tag byte.
    void Register(std::int32_t id, NodeIndex node, std::size_t at)
    {
        if (id == 0)
            Fail("object id 0", at);
        if (!m_objects.Insert(id, node))
            Fail("duplicate object id " + std::to_string(id), at);
        m_graph.nodes[node].id = id;
        m_graph.nodes[node].offset = static_cast<std::uint32_t>(at);
    }

    // Must run before the graph adds the values. With a limit of 1000 and 990 in use, 10 more pass
    // and 11 fail; the subtraction relies on the limit never having been exceeded.
    void CheckValues(std::uint64_t count, std::size_t at)
    {
        if (count > m_limits.maxValues - m_graph.values.size())
            Fail("more than " + std::to_string(m_limits.maxValues) + " values", at);
    }

    // Reads a full class description and returns its index in graph.classes. The record's id goes
    // out through `id`, because it also names the instance whose values follow.
    std::uint32_t ReadClassInfo(std::uint8_t type, std::size_t at, std::int32_t& id)
    {
        id = I32();
        ClassInfo info;
        info.name = LengthPrefixed();
        const std::size_t countAt = m_pos;
        const std::int32_t count = Count("member count");
        // Each member name takes at least its length byte, so a count above the remaining bytes
        // cannot be true. Testing it here keeps a bad count from reserving memory.
        if (static_cast<std::size_t>(count) > Left())
            Fail("member count " + std::to_string(count) + " past the end", countAt);
        info.memberNames.reserve(count);
        for (std::int32_t i = 0; i < count; ++i)
            info.memberNames.push_back(LengthPrefixed());
        info.typesKnown = type == SystemClassWithMembersAndTypes || type == ClassWithMembersAndTypes;
        if (info.typesKnown)
        {
            // Two passes, because the record lists all the kind bytes first and only then the
            // additional information of each member.
            std::vector<BinaryType> kinds(count);
            for (auto& kind : kinds)
                kind = ReadBinaryType();
            info.memberTypes.reserve(count);
            for (BinaryType kind : kinds)
                info.memberTypes.push_back(AdditionalInfo(kind));
        }
        else
        {
            // Without type information every member is written as a record of its own, and Object
            // makes ReadClass read it that way.
            info.memberTypes.assign(count, TypeInfo::Of(BinaryType::Object));
        }
        if (type == ClassWithMembers || type == ClassWithMembersAndTypes)
        {
            const std::size_t libraryAt = m_pos;
            info.library = Library(I32(), libraryAt);
            // The system library is stored as an empty name, which the writer treats the same way.
            if (info.library == SystemLibrary)
                info.library.clear();
        }
        const std::uint32_t index = m_graph.AddClass(std::move(info));
        if (!m_metadata.Insert(id, index))
            Fail("duplicate object id " + std::to_string(id), at);
        return index;
    }

    // A ClassWithId record carries only two ids and borrows the layout of an earlier full record;
    // other class records bring their own. In both cases the member values follow directly.
    NodeIndex ReadClass(std::uint8_t type, std::size_t at, std::uint32_t depth, bool inlined)
    {
        std::int32_t id = 0;
        std::uint32_t classIndex = 0;
        if (type == ClassWithId)
        {
            id = I32();
            const std::size_t metaAt = m_pos;
            const std::int32_t metadataId = I32();
            classIndex = m_metadata.Find(metadataId);
            if (classIndex == NoNode)
                Fail("class record refers to missing class " + std::to_string(metadataId), metaAt);
        }
        else
        {
            classIndex = ReadClassInfo(type, at, id);
        }
        CheckValues(m_graph.classes[classIndex]->memberNames.size(), at);
        const NodeIndex node = m_graph.AddObject(classIndex, inlined);
        Register(id, node, at);
        // Indices are copied out instead of holding a reference to the node, since nested records
        // add nodes while the members are read.
        const std::uint32_t first = m_graph.nodes[node].firstValue;
        const std::uint32_t count = m_graph.nodes[node].valueCount;
        std::uint32_t nulls = 0;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            // A null run covers several members with one record. If member 1 of 5 starts a run of
            // 3, members 2 and 3 are skipped and member 4 is the next one read. Skipped slots keep
            // what AddObject put there.
            if (nulls > 0)
            {
                --nulls;
                continue;
            }
            const TypeInfo& memberType = m_graph.classes[classIndex]->memberTypes[i];
            if (memberType.binaryType == BinaryType::Primitive)
                m_graph.values[first + i] = ReadPrimitive(memberType.primitive);
            else
                nulls = ReadRecordValue(first + i, depth);
            if (nulls > count - i)
                Fail("null run past the last member", m_pos);
            // The current member is part of the run, so one is taken off here.
            nulls = nulls > 0 ? nulls - 1 : 0;
        }
        return node;
    }

    // Handles the general array record and the three compact ones, which imply a single dimension
    // and, in two cases, the element type.
    NodeIndex ReadArray(std::uint8_t type, std::size_t at, std::uint32_t depth)
    {
        const std::int32_t id = I32();
        // Parsed into storage kept by the reader: most arrays repeat the shape of a recent one.
        ArrayInfo& info = m_array;
        info.lengths.clear();
        info.lowerBounds.clear();
        info.shape = ArrayShape::Single;
        if (type == BinaryArray)
        {
            const std::size_t shapeAt = m_pos;
            const std::uint8_t shape = U8();
            if (shape > 5)
                Fail("bad array kind " + std::to_string(shape), shapeAt);
            info.shape = static_cast<ArrayShape>(shape);
            const std::size_t rankAt = m_pos;
            const std::int32_t rank = I32();
            if (rank < 1 || rank > 32)
                Fail("array rank " + std::to_string(rank) + " outside 1 to 32", rankAt);
            for (std::int32_t i = 0; i < rank; ++i)
                info.lengths.push_back(Count("array length"));
            // Only the shapes with an offset store lower bounds, one per dimension.
            if (info.shape >= ArrayShape::SingleOffset)
            {
                for (std::int32_t i = 0; i < rank; ++i)
                    info.lowerBounds.push_back(I32());
            }
            AdditionalInfo(ReadBinaryType(), info.element);
        }
        else
        {
            info.lengths.push_back(Count("array length"));
            if (type == ArraySinglePrimitive)
                AdditionalInfo(BinaryType::Primitive, info.element);
            else
                AdditionalInfo(type == ArraySingleObject ? BinaryType::Object : BinaryType::String, info.element);
        }
        std::uint64_t count = 0;
        try
        {
            count = ElementCount(info, m_limits.maxValues);
        }
        catch (const FormatError& e)
        {
            // Cuts the first six characters, the length of the "NRBF: " that Fail puts in front
            // again, and adds the offset that ElementCount does not know.
            Fail(std::string(e.what()).substr(6), at);
        }
        CheckValues(count, at);
        const bool primitive = info.element.binaryType == BinaryType::Primitive;
        // 1000 elements of Int32 need 4000 bytes, so fewer left means a bad length. Arrays of
        // records get no such test: a five-byte null run can fill a large array, so only the value
        // limit bounds them.
        if (primitive && count * PrimitiveSize(info.element.primitive) > Left())
            Fail("array of " + std::to_string(count) + " elements past the end", at);
        // Taken out of `info` now. A nested array reuses m_array, so nothing below may read `info`
        // once elements are being read.
        const PrimitiveType elementPrimitive = info.element.primitive;
        const NodeIndex node = m_graph.AddSimilarArray(info);
        Register(id, node, at);
        const std::uint32_t first = m_graph.nodes[node].firstValue;
        if (primitive)
        {
            for (std::uint64_t i = 0; i < count; ++i)
                m_graph.values[first + i] = ReadPrimitive(elementPrimitive);
            return node;
        }
        // A result of 0 means one value was stored, anything else is the length of a null run. At
        // index 4 of 10 a run of 6 ends the array, and a run of 7 fails.
        for (std::uint64_t i = 0; i < count;)
        {
            const std::uint32_t nulls = ReadRecordValue(static_cast<std::uint32_t>(first + i), depth);
            if (nulls > count - i)
                Fail("null run past the end of the array", m_pos);
            i += nulls > 0 ? nulls : 1;
        }
        return node;
    }

    NodeIndex ReadObject(std::uint8_t type, std::size_t at, std::uint32_t depth, bool inlined)
    {
        // Nested records are read by recursion, so this limit bounds the use of the call stack.
        // Depth equal to the limit is still accepted.
        if (depth > m_limits.maxDepth)
            Fail("records nested deeper than " + std::to_string(m_limits.maxDepth), at);
        if (type == BinaryObjectString)
        {
            const std::int32_t id = I32();
            const NodeIndex node = m_graph.AddString(LengthPrefixed());
            Register(id, node, at);
            return node;
        }
        // The open-ended comparison is enough because IsObjectRecord has already ruled out the
        // higher tags.
        if (type == BinaryArray || type >= ArraySinglePrimitive)
            return ReadArray(type, at, depth + 1);
        return ReadClass(type, at, depth + 1, inlined);
    }

    /// Reads one member or element written as a record into values[slot]; returns the length of a null run.
    std::uint32_t ReadRecordValue(std::uint32_t slot, std::uint32_t depth)
    {
        while (true)
        {
            const std::size_t at = m_pos;
            const std::uint8_t type = U8();
            switch (type)
            {
            case BinaryLibrary:
                ReadLibrary(at);
                // A library record may stand in front of the value. It fills no slot, so the loop
                // goes on to the record that does.
                continue;
            case ObjectNull:
                m_graph.values[slot] = Value::Null();
                return 1;
            case ObjectNullMultiple256:
            case ObjectNullMultiple:
            {
                const std::int32_t n = type == ObjectNullMultiple256 ? U8() : I32();
                // A run of 0 would look to the callers like "one value stored" and leave the slot
                // unread.
                if (n < 1)
                    Fail("null run of " + std::to_string(n), at);
                return static_cast<std::uint32_t>(n);
            }
            case MemberReference:
            {
                const std::int32_t id = I32();
                // The target may not have been read yet, so the slot holds a reference to NoNode
                // until ResolveReferences fills it in.
                m_graph.values[slot] = Value::Ref(NoNode);
                m_fixups.push_back({slot, id, static_cast<std::uint32_t>(at)});
                return 0;
            }
            case MemberPrimitiveTyped:
            {
                const PrimitiveType primitive = Primitive(m_pos);
                m_graph.values[slot] = ReadPrimitive(primitive);
                return 0;
            }
            default:
                if (!IsObjectRecord(type))
                    FailRecord(type, at, "as a value");
                const NodeIndex node = ReadObject(type, at, depth, true);
                // The slot is looked up after the nested read, which can grow graph.values and
                // would invalidate a reference taken earlier.
                m_graph.values[slot] = Value::Ref(node);
                return 0;
            }
        }
    }

    void ResolveReferences()
    {
        for (const Fixup& f : m_fixups)
        {
            const NodeIndex node = m_objects.Find(f.id);
            if (node == NoNode)
                Fail("reference to missing object " + std::to_string(f.id), f.offset);
            m_graph.values[f.value].node = node;
        }
        const NodeIndex root = m_objects.Find(m_rootId);
        // Offset 1 is where the root id stands in the header, after the tag byte.
        if (root == NoNode)
            Fail("root object " + std::to_string(m_rootId) + " missing", 1);
        m_graph.root = root;
    }
};
} // namespace

// Clearing instead of replacing the containers lets a caller reuse one graph for many reads. The
// reserved sizes are estimates from the input length and not limits.
void Read(std::span<const std::uint8_t> bytes, Graph& graph, const ReadLimits& limits)
{
    graph.nodes.clear();
    graph.values.clear();
    graph.classes.clear();
    graph.arrays.clear();
    graph.texts.clear();
    graph.root = NoNode;
    graph.nodes.reserve(bytes.size() / 16 + 4);
    graph.texts.reserve(bytes.size() / 64 + 4);
    graph.values.reserve(bytes.size() / 4 + 4);
    Reader reader(bytes, limits, graph);
    reader.Run();
}

Graph Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
{
    Graph graph;
    Read(bytes, graph, limits);
    return graph;
}
} // namespace engine::nrbf
