/*
 * Holds an object graph in flat vectors: nodes stand for class instances, strings and arrays, and
 * refer by index to descriptions, texts and one common run of values. Adding an object or array
 * reserves its values as one contiguous block and returns the node's index; callers then reach the
 * block through Values or Member. A node's info field is an index into classes, texts or arrays,
 * depending on its kind. Since the blocks share one vector, adding more can move them, so spans
 * and pointers must then be fetched again. The rest builds and compares typed values and spells
 * out .NET type names.
 */
#include "engine/io/NrbfGraph.h"

#include "engine/core/Exception.h"

#include <algorithm>
#include <cstring>

namespace engine::nrbf
{
// An empty library and SystemLibrary end in the same form, a SystemClass whose library is left
// empty, so both spellings give one TypeInfo.
TypeInfo TypeInfo::ClassOf(std::string name, std::string library)
{
    if (library.empty() || library == SystemLibrary)
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
}

namespace
{
Value MakePrimitive(PrimitiveType type)
{
    Value v;
    v.kind = Value::Kind::Primitive;
    v.type = type;
    return v;
}
} // namespace

Value Value::Ref(NodeIndex node)
{
    Value v;
    v.kind = Kind::Node;
    v.node = node;
    return v;
}

Value Value::Boolean(bool b)
{
    Value v = MakePrimitive(PrimitiveType::Boolean);
    v.boolean = b;
    return v;
}

// The macro's Name serves both as the factory and as the PrimitiveType enumerator, so the two must
// match. The third argument picks the field that holds the widened value; TimeSpan goes to the
// signed one and DateTime to the unsigned one.
#define ENGINE_NRBF_INTEGER(Name, CType, Field)                                                                        \
    Value Value::Name(CType x)                                                                                         \
    {                                                                                                                  \
        Value v = MakePrimitive(PrimitiveType::Name);                                                                  \
        v.Field = x;                                                                                                   \
        return v;                                                                                                      \
    }
ENGINE_NRBF_INTEGER(Byte, std::uint8_t, unsignedInteger)
ENGINE_NRBF_INTEGER(SByte, std::int8_t, integer)
ENGINE_NRBF_INTEGER(Int16, std::int16_t, integer)
ENGINE_NRBF_INTEGER(Int32, std::int32_t, integer)
ENGINE_NRBF_INTEGER(Int64, std::int64_t, integer)
ENGINE_NRBF_INTEGER(UInt16, std::uint16_t, unsignedInteger)
ENGINE_NRBF_INTEGER(UInt32, std::uint32_t, unsignedInteger)
ENGINE_NRBF_INTEGER(UInt64, std::uint64_t, unsignedInteger)
ENGINE_NRBF_INTEGER(TimeSpan, std::int64_t, integer)
ENGINE_NRBF_INTEGER(DateTime, std::uint64_t, unsignedInteger)
ENGINE_NRBF_INTEGER(Char, char32_t, character)
#undef ENGINE_NRBF_INTEGER

Value Value::Single(float x)
{
    Value v = MakePrimitive(PrimitiveType::Single);
    v.float32 = x;
    return v;
}

Value Value::Double(double x)
{
    Value v = MakePrimitive(PrimitiveType::Double);
    v.float64 = x;
    return v;
}

bool Value::operator==(const Value& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind)
    {
    case Kind::Null:
        return true;
    case Kind::Node:
        // Nodes compare by index and not by content, so the answer has meaning only within one
        // graph, and two nodes with the same text are unequal.
        return node == other.node;
    case Kind::Primitive:
        break;
    }
    if (type != other.type)
        return false;
    switch (type)
    {
    case PrimitiveType::Boolean:
        return boolean == other.boolean;
    case PrimitiveType::Char:
        return character == other.character;
    case PrimitiveType::Single:
        // Compares bits and not numbers: a NaN equals a NaN of the same bits, while 0.0 and -0.0
        // differ.
        return std::memcmp(&float32, &other.float32, sizeof float32) == 0;
    case PrimitiveType::Decimal:
        return node == other.node;
    default:
        return integer == other.integer;
    }
}

std::uint32_t Graph::AddClass(ClassInfo info)
{
    return AddClass(std::make_shared<const ClassInfo>(std::move(info)));
}

// Does not look for an equal class, so adding the same description twice gives two indexes.
std::uint32_t Graph::AddClass(std::shared_ptr<const ClassInfo> info)
{
    classes.push_back(std::move(info));
    return static_cast<std::uint32_t>(classes.size() - 1);
}

NodeIndex Graph::AddObject(std::uint32_t classIndex, bool valueType)
{
    Node node;
    node.kind = NodeKind::Class;
    node.valueType = valueType;
    node.info = classIndex;
    node.firstValue = static_cast<std::uint32_t>(values.size());
    // at() throws on a bad class index before anything in the graph has changed.
    node.valueCount = static_cast<std::uint32_t>(classes.at(classIndex)->memberNames.size());
    values.resize(values.size() + node.valueCount);
    nodes.push_back(std::move(node));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

NodeIndex Graph::AddString(std::string text)
{
    Node node;
    node.kind = NodeKind::String;
    node.firstValue = static_cast<std::uint32_t>(values.size());
    node.info = static_cast<std::uint32_t>(texts.size());
    texts.push_back(std::move(text));
    nodes.push_back(std::move(node));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

// Reuses the description of an equal recent array, so a run of like arrays does not store it again
// and again. Only the last 8 are searched to bound the cost: with 20 stored, those are indexes 12
// to 19.
NodeIndex Graph::AddSimilarArray(const ArrayInfo& info)
{
    const std::size_t recent = std::min<std::size_t>(arrays.size(), 8);
    for (std::size_t i = arrays.size() - recent; i < arrays.size(); ++i)
    {
        if (arrays[i] == info)
        {
            // The first argument is a mere placeholder: `i` is below arrays.size(), so the
            // overload does not store it and takes the shape from `info`.
            const NodeIndex node = AddArray(ArrayInfo{info.shape, {}, {}, {}}, static_cast<std::uint32_t>(i), info);
            return node;
        }
    }
    return AddArray(ArrayInfo(info));
}

NodeIndex Graph::AddArray(ArrayInfo info)
{
    const std::uint32_t index = static_cast<std::uint32_t>(arrays.size());
    const ArrayInfo& shape = info;
    // `shape` refers to `info` itself. std::move only casts, so the shape stays readable until the
    // overload stores it.
    return AddArray(std::move(info), index, shape);
}

NodeIndex Graph::AddArray(ArrayInfo&& info, std::uint32_t index, const ArrayInfo& shape)
{
    // The limit keeps firstValue plus the count within 32 bits: with 15 values stored, at most
    // 0xFFFFFFF0 more are accepted.
    const std::uint64_t count = ElementCount(shape, 0xFFFFFFFFu - values.size());
    Node node;
    node.kind = NodeKind::Array;
    node.firstValue = static_cast<std::uint32_t>(values.size());
    node.valueCount = static_cast<std::uint32_t>(count);
    const bool primitive = shape.element.binaryType == BinaryType::Primitive;
    node.info = index;
    Value zero;
    // Elements of a primitive array start with the element's type, so one that is not filled in
    // later still fits its array.
    if (primitive)
    {
        zero.kind = Value::Kind::Primitive;
        zero.type = shape.element.primitive;
    }
    // `shape` may be the very object moved from here, so it must be read before this point and not
    // after.
    if (index == arrays.size())
        arrays.push_back(std::move(info));
    values.resize(values.size() + count, zero);
    nodes.push_back(std::move(node));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

std::span<Value> Graph::Values(NodeIndex n)
{
    const Node& node = nodes.at(n);
    return std::span<Value>(values.data() + node.firstValue, node.valueCount);
}

std::span<const Value> Graph::Values(NodeIndex n) const
{
    const Node& node = nodes.at(n);
    return std::span<const Value>(values.data() + node.firstValue, node.valueCount);
}

// Returns null when the node is not a class or has no such member. The search is linear, and with
// duplicate names the first one wins.
const Value* Graph::Member(NodeIndex n, std::string_view name) const
{
    const Node& node = nodes.at(n);
    if (node.kind != NodeKind::Class)
        return nullptr;
    const ClassInfo& info = *classes.at(node.info);
    for (std::size_t i = 0; i < info.memberNames.size(); ++i)
    {
        if (info.memberNames[i] == name)
            return &values[node.firstValue + i];
    }
    return nullptr;
}

const std::string& Graph::Text(NodeIndex n) const
{
    const Node& node = nodes.at(n);
    // The check comes first because `info` indexes another vector for the other kinds of node.
    if (node.kind != NodeKind::String)
        throw FormatError("NRBF: expected a string at offset " + std::to_string(node.offset));
    return texts[node.info];
}

const char* PrimitiveTypeName(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Boolean:
        return "System.Boolean";
    case PrimitiveType::Byte:
        return "System.Byte";
    case PrimitiveType::Char:
        return "System.Char";
    case PrimitiveType::Decimal:
        return "System.Decimal";
    case PrimitiveType::Double:
        return "System.Double";
    case PrimitiveType::Int16:
        return "System.Int16";
    case PrimitiveType::Int32:
        return "System.Int32";
    case PrimitiveType::Int64:
        return "System.Int64";
    case PrimitiveType::SByte:
        return "System.SByte";
    case PrimitiveType::Single:
        return "System.Single";
    case PrimitiveType::TimeSpan:
        return "System.TimeSpan";
    case PrimitiveType::DateTime:
        return "System.DateTime";
    case PrimitiveType::UInt16:
        return "System.UInt16";
    case PrimitiveType::UInt32:
        return "System.UInt32";
    case PrimitiveType::UInt64:
        return "System.UInt64";
    // A type without a case above, such as None, comes out as System.Object.
    default:
        return "System.Object";
    }
}

std::string FullTypeName(const TypeInfo& type)
{
    switch (type.binaryType)
    {
    case BinaryType::Primitive:
        return PrimitiveTypeName(type.primitive);
    case BinaryType::String:
        return "System.String";
    case BinaryType::Object:
        return "System.Object";
    case BinaryType::ObjectArray:
        return "System.Object[]";
    case BinaryType::StringArray:
        return "System.String[]";
    case BinaryType::PrimitiveArray:
        return std::string(PrimitiveTypeName(type.primitive)) + "[]";
    // Class names are returned as stored, without their library.
    default:
        return type.className;
    }
}

std::uint64_t ElementCount(const ArrayInfo& info, std::uint64_t limit)
{
    if (info.lengths.empty() || info.lengths.size() > 32)
        throw FormatError("NRBF: array rank " + std::to_string(info.lengths.size()) + " outside 1 to 32");
    std::uint64_t count = 1;
    for (std::int32_t length : info.lengths)
    {
        if (length < 0)
            throw FormatError("NRBF: negative array length " + std::to_string(length));
        count *= static_cast<std::uint64_t>(length);
        // Checking after each factor keeps the product in range: with a limit below 2^32, as
        // AddArray passes, and lengths below 2^31, the next multiplication cannot overflow 64
        // bits. Lengths 3 and 4 give 12; a single length of 0 gives an empty array.
        if (count > limit)
            throw FormatError("NRBF: array of more than " + std::to_string(limit) + " elements");
    }
    return count;
}
} // namespace engine::nrbf
