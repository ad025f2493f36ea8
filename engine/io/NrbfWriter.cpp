#include "engine/io/NrbfCodec.h"

#include "engine/core/Exception.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>

namespace engine::nrbf
{
namespace
{
/// The type name of an array object, as its member's type information names it ("Item[]", "System.Int32[,]").
std::string ArrayTypeName(const ArrayInfo& info)
{
    std::string name = FullTypeName(info.element);
    const bool single = info.lengths.size() == 1 && info.shape != ArrayShape::RectangularOffset &&
                        info.shape != ArrayShape::Rectangular;
    name += '[';
    if (!single)
        name.append(info.lengths.size() - 1, ',');
    name += ']';
    return name;
}

/// A member's type as written: views into the graph's descriptions (or into the writer's array names).
struct TypeView
{
    BinaryType binaryType;
    PrimitiveType primitive;
    std::string_view className;
    std::string_view library;
};

class Writer
{
public:
    Writer(const Graph& graph, std::vector<std::uint8_t>& out) : m_graph(graph), m_out(out)
    {
        m_ids.assign(graph.nodes.size(), 0);
        m_metadata.assign(graph.classes.size(), Unseen);
        m_classLibrary.assign(graph.classes.size(), UnknownLibrary);
        // Written into a buffer kept by the thread, so a save does not zero and regrow its output each time.
        static thread_local std::vector<std::uint8_t> scratch;
        // All writers of a thread share this buffer, so two of them must not be in use at once on
        // the same thread. Old content does no harm, as m_size starts at 0.
        m_buffer = &scratch;
        if (m_buffer->size() < 4096)
            m_buffer->resize(4096);
    }

    // Appends to what the caller's vector already holds. Only the first m_size bytes count, since
    // the buffer is usually larger than the message.
    void Finish() { m_out.insert(m_out.end(), m_buffer->begin(), m_buffer->begin() + m_size); }

    void Run()
    {
        if (m_graph.root >= m_graph.nodes.size())
            throw FormatError("NRBF: the graph has no root object");
        bool isNew = false;
        // The root asks first and therefore gets id 1.
        const std::int32_t rootId = GetId(m_graph.root, isNew);
        Byte(0x00);
        I32(rootId);
        // The fields after the root id are the header id and then version 1.0, which ReadHeader
        // insists on.
        I32(-1);
        I32(1);
        I32(0);
        WriteNode(m_graph.root, rootId);
        // Walks by index because WriteNode can append to the queue and move its storage. A node
        // enters the queue only when it first gets an id, so cycles come to an end.
        for (std::size_t head = 0; head < m_queue.size(); ++head)
            WriteNode(m_queue[head], m_ids[m_queue[head]]);
        Byte(0x0B);
        Finish();
    }

private:
    // A class already written in full: its name, its index in the graph for comparing members, and
    // the record id that later instances can refer to.
    struct WrittenClass
    {
        std::string_view name;
        std::uint32_t classIndex;
        std::int32_t id;
    };

    const Graph& m_graph;
    // Id per node, with 0 for a node that has none yet.
    std::vector<std::int32_t> m_ids;
    std::vector<NodeIndex> m_queue;
    // May list one name several times under the same id, once for each address it was seen at.
    std::vector<std::pair<std::string_view, std::int32_t>> m_libraries;
    std::vector<WrittenClass> m_classes;
    // Per class of the graph: the id of the class record its instances refer to, or one of these.
    static constexpr std::int32_t Unseen = 0;
    // Marks a class whose name was already used by a class with different members. A reference by
    // id would give the wrong layout, so each of its instances repeats the full description.
    static constexpr std::int32_t AlwaysFull = 0x7FFFFFFF;
    std::vector<std::int32_t> m_metadata;
    static constexpr std::int32_t UnknownLibrary = -1;
    // Library id per class, found on first use; 0 stands for the system library.
    std::vector<std::int32_t> m_classLibrary;
    std::vector<std::uint8_t>& m_out;
    std::vector<std::uint8_t>* m_buffer = nullptr;
    std::vector<TypeView> m_types;
    // A deque, because adding at its end does not move the strings already there, and TypeView
    // objects point into them.
    std::deque<std::string> m_arrayNames;
    std::size_t m_size = 0;
    // The formatter numbers every id request, also those for objects already numbered, except a repeat of
    // the object asked for last: emulating that counter gives the same ids.
    std::int32_t m_currentId = 1;
    NodeIndex m_previous = NoNode;
    std::int32_t m_previousId = 0;
    static constexpr int MaxInlineDepth = 64;
    int m_inlineDepth = 0;

    // Returns room for n bytes that must be filled before the next call, which may move the
    // buffer. With 4096 bytes, 4000 used and 5000 wanted, the new size is max(8192, 9000) = 9000.
    std::uint8_t* Grow(std::size_t n)
    {
        if (m_size + n > m_buffer->size())
            m_buffer->resize(std::max(m_buffer->size() * 2, m_size + n));
        std::uint8_t* p = m_buffer->data() + m_size;
        m_size += n;
        return p;
    }

    void Byte(std::uint8_t b) { *Grow(1) = b; }

    template <typename T>
    void Fixed(T v)
    {
        std::memcpy(Grow(sizeof v), &v, sizeof v);
    }

    void I32(std::int32_t v) { Fixed(v); }

    // The counterpart of the reader's LengthPrefixedView: seven bits per byte, lowest first. A
    // length of 200 is written as 0xC8 0x01.
    void LengthPrefixed(std::string_view s)
    {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80)
        {
            Byte(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        Byte(static_cast<std::uint8_t>(n));
        // An empty view may have a null data pointer, which memcpy must not be given.
        if (!s.empty())
            std::memcpy(Grow(s.size()), s.data(), s.size());
    }

    // For requests A, A, B, A, C the results are 1, 1, 2, 1, 4: the second A repeats the last
    // request and costs nothing, while the third A uses up number 3 although it keeps id 1.
    std::int32_t GetId(NodeIndex node, bool& isNew)
    {
        isNew = false;
        if (node == m_previous)
            return m_previousId;
        std::int32_t id = m_currentId++;
        if (m_ids[node] == 0)
        {
            m_ids[node] = id;
            isNew = true;
        }
        else
        {
            id = m_ids[node];
        }
        m_previous = node;
        m_previousId = id;
        return id;
    }

    // Value records take the next number with a minus sign. The node itself gets no entry in
    // m_ids, so a value reached twice is written twice.
    std::int32_t ValueTypeId() { return -(m_currentId++); }

    // For objects that are written by reference: the caller writes the id now, and Run writes the
    // body later.
    std::int32_t Schedule(NodeIndex node)
    {
        bool isNew = false;
        const std::int32_t id = GetId(node, isNew);
        if (isNew)
            m_queue.push_back(node);
        return id;
    }

    // Returns 0 for the system library. For a new library it also writes the library record at the
    // current position, so it must be called before the record that needs the id has begun.
    std::int32_t LibraryId(std::string_view library)
    {
        if (library.empty())
            return 0;
        // Library names mostly come from a few shared strings: compare their addresses before their texts.
        for (const auto& [name, id] : m_libraries)
        {
            if (name.data() == library.data() && name.size() == library.size())
                return id;
        }
        if (library == SystemLibrary)
            return 0;
        for (std::size_t i = 0; i < m_libraries.size(); ++i)
        {
            if (m_libraries[i].first == library)
            {
                const std::int32_t id = m_libraries[i].second; // copied: the table grows below
                // Adds this address as a second entry for the same id, so that the next lookup
                // succeeds in the quick loop above.
                m_libraries.emplace_back(library, id);
                return id;
            }
        }
        const std::int32_t id = m_currentId++;
        // Forgets the last object, so asking for it again after a new library uses up a number.
        m_previous = NoNode;
        m_libraries.emplace_back(library, id);
        Byte(0x0C);
        I32(id);
        LengthPrefixed(library);
        return id;
    }

    std::int32_t ClassLibraryId(std::uint32_t classIndex)
    {
        std::int32_t& id = m_classLibrary[classIndex];
        if (id == UnknownLibrary)
            id = LibraryId(m_graph.classes[classIndex]->library);
        return id;
    }

    /// Registers the library of the type a value actually has (the formatter names the value's own type).
    void NoteLibraryOf(const TypeInfo& declared, const Value& value)
    {
        // A null or primitive value has no type of its own to look up, so the declared class
        // decides.
        if (!value.IsNode())
        {
            if (declared.binaryType == BinaryType::Class)
                LibraryId(declared.library);
            return;
        }
        const Node& node = m_graph.nodes[value.node];
        if (node.kind == NodeKind::Class)
            ClassLibraryId(node.info);
        else if (node.kind == NodeKind::Array)
            LibraryId(m_graph.arrays[node.info].element.library);
    }

    static TypeView View(const TypeInfo& t) { return {t.binaryType, t.primitive, t.className, t.library}; }

    // Chooses the kind byte as well: a type of the system library is written without a library id.
    static TypeView ClassView(std::string_view name, std::string_view library)
    {
        if (library.empty() || library == SystemLibrary)
            return {BinaryType::SystemClass, PrimitiveType::None, name, {}};
        return {BinaryType::Class, PrimitiveType::None, name, library};
    }

    // A member declared as a class is described by the type of the object it holds, so one
    // declared as a base class but holding a derived object names the derived class. Nulls,
    // strings and members of other kinds keep the declared type.
    TypeView WrittenType(const TypeInfo& declared, const Value& value)
    {
        if ((declared.binaryType != BinaryType::Class && declared.binaryType != BinaryType::SystemClass) ||
            !value.IsNode())
            return View(declared);
        const Node& node = m_graph.nodes.at(value.node);
        if (node.kind == NodeKind::Class)
        {
            const ClassInfo& info = *m_graph.classes[node.info];
            return ClassView(info.name, info.library);
        }
        if (node.kind == NodeKind::Array)
        {
            const ArrayInfo& info = m_graph.arrays[node.info];
            m_arrayNames.push_back(ArrayTypeName(info));
            return ClassView(m_arrayNames.back(), info.element.library);
        }
        return View(declared);
    }

    void WriteTypeInfo(const TypeInfo& type) { WriteTypeInfo(View(type)); }

    void WriteTypeInfo(const TypeView& type)
    {
        switch (type.binaryType)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            Byte(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            LengthPrefixed(type.className);
            break;
        case BinaryType::Class:
            LengthPrefixed(type.className);
            // The library should have its id by now. WriteClass and WriteArray ask for libraries
            // ahead of their own record because a library record written here would land inside
            // it.
            I32(LibraryId(type.library));
            break;
        default:
            break;
        }
    }

    void WriteNode(NodeIndex node, std::int32_t id)
    {
        const Node& n = m_graph.nodes[node];
        switch (n.kind)
        {
        case NodeKind::Class:
            WriteClass(node, id);
            break;
        case NodeKind::Array:
            WriteArray(node, id);
            break;
        // Only a root string comes through here; strings held by members and elements go through
        // WriteString.
        case NodeKind::String:
            Byte(0x06);
            I32(id);
            LengthPrefixed(m_graph.texts[n.info]);
            break;
        }
    }

    // Names are unique in m_classes, since a class is added only when no entry has its name. The
    // pointer is valid until the next class is added.
    const WrittenClass* FindWritten(const ClassInfo& info) const
    {
        for (const WrittenClass& c : m_classes)
        {
            if (c.name == info.name)
                return &c;
        }
        return nullptr;
    }

    void WriteClass(NodeIndex node, std::int32_t id)
    {
        const Node& n = m_graph.nodes[node];
        const ClassInfo& info = *m_graph.classes[n.info];
        // Names, types and values are walked with the same index below, so their counts must
        // agree.
        if (info.memberTypes.size() != info.memberNames.size() || info.memberNames.size() != n.valueCount)
            throw FormatError("NRBF: class " + info.name + " has members that do not match its values");
        const std::int32_t libraryId = ClassLibraryId(n.info);
        const Value* values = m_graph.values.data() + n.firstValue;
        // Libraries of the members come first, in member order, because new ones are written out
        // immediately and take ids from the shared counter.
        for (std::size_t i = 0; i < info.memberTypes.size(); ++i)
        {
            const BinaryType kind = info.memberTypes[i].binaryType;
            if (kind != BinaryType::Primitive && kind != BinaryType::String)
                NoteLibraryOf(info.memberTypes[i], values[i]);
        }
        std::int32_t& metadata = m_metadata[n.info];
        if (metadata == Unseen)
        {
            // The formatter keys class records by name and reuses one whose members match.
            const WrittenClass* written = FindWritten(info);
            if (written && m_graph.classes[written->classIndex]->memberNames == info.memberNames &&
                m_graph.classes[written->classIndex]->memberTypes == info.memberTypes)
                metadata = written->id;
            else if (written)
                metadata = AlwaysFull;
        }
        if (metadata != Unseen && metadata != AlwaysFull)
        {
            // The short form: the object's own id and the id of the record that holds the layout.
            // Member values follow as usual.
            Byte(0x01);
            I32(id);
            I32(metadata);
        }
        else
        {
            WriteClassRecord(info, values, id, libraryId);
            // Recorded before the members are written, so a value of the same class nested inside
            // can already use the short form.
            if (metadata == Unseen)
            {
                m_classes.push_back({info.name, n.info, id});
                metadata = id;
            }
        }
        for (std::size_t i = 0; i < info.memberTypes.size(); ++i)
            WriteMember(info, i, values[i]);
    }

    void WriteClassRecord(const ClassInfo& info, const Value* values, std::int32_t id, std::int32_t libraryId)
    {
        // The record type tells the reader whether a library id follows the description.
        const bool system = libraryId == 0;
        if (info.typesKnown)
            Byte(system ? 0x04 : 0x05);
        else
            Byte(system ? 0x02 : 0x03);
        I32(id);
        LengthPrefixed(info.name);
        I32(static_cast<std::int32_t>(info.memberNames.size()));
        for (const std::string& name : info.memberNames)
            LengthPrefixed(name);
        if (info.typesKnown)
        {
            // All kind bytes go out before the first additional information, as ReadClassInfo
            // expects, so the types are kept in between. Nothing called in these loops writes
            // another class record, which lets one vector serve all.
            m_types.clear();
            for (std::size_t i = 0; i < info.memberTypes.size(); ++i)
            {
                m_types.push_back(WrittenType(info.memberTypes[i], values[i]));
                Byte(static_cast<std::uint8_t>(m_types.back().binaryType));
            }
            for (const TypeView& type : m_types)
                WriteTypeInfo(type);
        }
        if (!system)
            I32(libraryId);
    }

    [[noreturn]] static void Mismatch(const ClassInfo& info, std::size_t member, const char* what)
    {
        throw FormatError("NRBF: member " + info.memberNames[member] + " of class " + info.name + ": " + what);
    }

    void WriteMember(const ClassInfo& info, std::size_t i, const Value& value)
    {
        const TypeInfo& type = info.memberTypes[i];
        // With no types in the class record, each value has to describe itself; as an Object
        // member a primitive gets its own type byte.
        if (!info.typesKnown)
            return WriteRecordValue(TypeInfo::Of(BinaryType::Object), value);
        if (type.binaryType == BinaryType::Primitive)
        {
            // The reader takes the width from the declared type, so a value of another type would
            // shift everything after it.
            if (!value.IsPrimitive(type.primitive))
                Mismatch(info, i, "the value does not have the member's primitive type");
            return WritePrimitive(value);
        }
        WriteRecordValue(type, value);
    }

    void WriteRecordValue(const TypeInfo& type, const Value& value)
    {
        if (value.IsNull())
            return Byte(0x0A);
        if (value.kind == Value::Kind::Primitive)
        {
            Byte(0x08);
            Byte(static_cast<std::uint8_t>(value.type));
            return WritePrimitive(value);
        }
        // The checked access throws for a node index outside the graph.
        const Node& node = m_graph.nodes.at(value.node);
        if (node.kind == NodeKind::String)
            return WriteString(value.node);
        // A value-type object is written in place only where the slot is declared as a class. In
        // an Object slot it is referenced and queued like other objects.
        const bool inlined = node.kind == NodeKind::Class && node.valueType &&
                             (type.binaryType == BinaryType::Class || type.binaryType == BinaryType::SystemClass);
        if (inlined)
        {
            // A graph read from a file may nest value records in a cycle; the formatter's never do.
            if (++m_inlineDepth > MaxInlineDepth)
                throw FormatError("NRBF: value records nested deeper than " + std::to_string(MaxInlineDepth));
            WriteClass(value.node, ValueTypeId());
            --m_inlineDepth;
            return;
        }
        const std::int32_t id = Schedule(value.node);
        Byte(0x09);
        I32(id);
    }

    // The first use carries the text, later uses refer to it. Identity goes by node, so two nodes
    // with equal text are both written out.
    void WriteString(NodeIndex node)
    {
        bool isNew = false;
        const std::int32_t id = GetId(node, isNew);
        if (isNew)
        {
            Byte(0x06);
            I32(id);
            LengthPrefixed(m_graph.texts[m_graph.nodes[node].info]);
        }
        else
        {
            Byte(0x09);
            I32(id);
        }
    }

    // The counterpart of the reader's Utf8Char. Character 0xE9 takes the two-byte form: 0xC0 | 3
    // and 0x80 | 0x29, that is 0xC3 0xA9.
    void WriteUtf8(char32_t c)
    {
        if (c < 0x80)
            Byte(static_cast<std::uint8_t>(c));
        else if (c < 0x800)
            Byte(static_cast<std::uint8_t>(0xC0 | (c >> 6))), Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        else if (c < 0x10000)
        {
            Byte(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        }
        else
        {
            Byte(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        }
    }

    // Writes no type byte; the caller or the enclosing description has already given the type. The
    // casts cut the wide fields of Value down to the width on disk.
    void WritePrimitive(const Value& v)
    {
        switch (v.type)
        {
        case PrimitiveType::Boolean:
            return Byte(v.boolean ? 1 : 0);
        case PrimitiveType::Byte:
            return Byte(static_cast<std::uint8_t>(v.unsignedInteger));
        case PrimitiveType::SByte:
            return Fixed(static_cast<std::int8_t>(v.integer));
        case PrimitiveType::Char:
            return WriteUtf8(v.character);
        case PrimitiveType::Decimal:
            return LengthPrefixed(m_graph.Text(v.node));
        case PrimitiveType::Double:
            return Fixed(v.float64);
        case PrimitiveType::Single:
            return Fixed(v.float32);
        case PrimitiveType::Int16:
            return Fixed(static_cast<std::int16_t>(v.integer));
        case PrimitiveType::Int32:
            return Fixed(static_cast<std::int32_t>(v.integer));
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
            return Fixed(v.integer);
        case PrimitiveType::UInt16:
            return Fixed(static_cast<std::uint16_t>(v.unsignedInteger));
        case PrimitiveType::UInt32:
            return Fixed(static_cast<std::uint32_t>(v.unsignedInteger));
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime:
            return Fixed(v.unsignedInteger);
        default:
            throw FormatError("NRBF: a value without a primitive type");
        }
    }

    // Picks the shortest record for the run: one byte for a single null, two bytes up to 255, five
    // beyond. A run of 300 becomes 0x0E 0x2C 0x01 0x00 0x00. Zero writes nothing, so calling it
    // before every value is fine.
    void FlushNulls(std::uint32_t& nulls)
    {
        if (nulls == 1)
            Byte(0x0A);
        else if (nulls > 1 && nulls < 256)
            Byte(0x0D), Byte(static_cast<std::uint8_t>(nulls));
        else if (nulls >= 256)
            Byte(0x0E), I32(static_cast<std::int32_t>(nulls));
        nulls = 0;
    }

    void WriteArray(NodeIndex node, std::int32_t id)
    {
        const Node& n = m_graph.nodes[node];
        const ArrayInfo& info = m_graph.arrays[n.info];
        const TypeInfo& element = info.element;
        // Comes before the array's first byte because a new library writes a record of its own.
        if (element.binaryType == BinaryType::Class)
            LibraryId(element.library);
        bool zeroBased = true;
        for (std::int32_t bound : info.lowerBounds)
            zeroBased = zeroBased && bound == 0;
        // The compact records have no field for shape, rank or lower bounds, so only a plain array
        // that starts at zero may use them.
        const bool single = info.shape == ArrayShape::Single && info.lengths.size() == 1 && zeroBased;
        const bool primitive = element.binaryType == BinaryType::Primitive;
        if (single && primitive)
        {
            Byte(0x0F);
            I32(id);
            I32(info.lengths[0]);
            Byte(static_cast<std::uint8_t>(element.primitive));
        }
        else if (single && (element.binaryType == BinaryType::Object || element.binaryType == BinaryType::String))
        {
            Byte(element.binaryType == BinaryType::Object ? 0x10 : 0x11);
            I32(id);
            I32(info.lengths[0]);
        }
        else
        {
            Byte(0x07);
            I32(id);
            Byte(static_cast<std::uint8_t>(info.shape));
            I32(static_cast<std::int32_t>(info.lengths.size()));
            for (std::int32_t length : info.lengths)
                I32(length);
            if (info.shape >= ArrayShape::SingleOffset)
            {
                for (std::size_t i = 0; i < info.lengths.size(); ++i)
                    I32(i < info.lowerBounds.size() ? info.lowerBounds[i] : 0);
            }
            Byte(static_cast<std::uint8_t>(element.binaryType));
            WriteTypeInfo(element);
        }
        const Value* values = m_graph.values.data() + n.firstValue;
        if (primitive)
        {
            for (std::uint32_t i = 0; i < n.valueCount; ++i)
            {
                // Elements follow each other without type bytes, so one of another type would make
                // the rest unreadable.
                if (!values[i].IsPrimitive(element.primitive))
                    throw FormatError("NRBF: an element that does not have its array's primitive type");
                WritePrimitive(values[i]);
            }
            return;
        }
        std::uint32_t nulls = 0;
        for (std::uint32_t i = 0; i < n.valueCount; ++i)
        {
            if (values[i].IsNull())
            {
                ++nulls;
                continue;
            }
            // The nulls counted so far must go out ahead of the value that ends the run to keep
            // the elements in order.
            FlushNulls(nulls);
            WriteRecordValue(element, values[i]);
        }
        // Nulls at the end of the array have no later value to flush them.
        FlushNulls(nulls);
    }
};
} // namespace

// Appends the message to `out` without clearing it first.
void Write(const Graph& graph, std::vector<std::uint8_t>& out)
{
    Writer writer(graph, out);
    writer.Run();
}

std::vector<std::uint8_t> Write(const Graph& graph)
{
    std::vector<std::uint8_t> out;
    out.reserve(4096);
    Write(graph, out);
    return out;
}
} // namespace engine::nrbf
