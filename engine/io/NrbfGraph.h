#pragma once

// The generic record graph of the MS-NRBF binary serialisation format: what the reader yields and the writer
// takes. A graph is a flat table of nodes (class instances, arrays, strings) whose member and element values live
// in one shared value table; values refer to nodes by index, so shared objects and cycles are plain indices.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf
{
/// Primitive types of the format, with their on-disk codes.
enum class PrimitiveType : std::uint8_t
{
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// How a member or array element is typed in a class or array record, with the on-disk codes.
enum class BinaryType : std::uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// The kind of a binary array record, with the on-disk codes.
enum class ArrayShape : std::uint8_t
{
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// The name of the system library: classes of that library are written without a library record.
inline constexpr std::string_view SystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// The declared type of a member or of an array's elements.
struct TypeInfo
{
    BinaryType binaryType = BinaryType::Object;
    /// For Primitive and PrimitiveArray.
    PrimitiveType primitive = PrimitiveType::None;
    /// For SystemClass and Class: the full class name ("Outer+Inner", "Item[]", "System.Collections...").
    std::string className;
    /// For Class: the library's display name.
    std::string library;

    static TypeInfo Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static TypeInfo ArrayOf(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, {}}; }
    static TypeInfo Of(BinaryType type) { return {type, PrimitiveType::None, {}, {}}; }
    /// A class of `library`; an empty library or the system library makes a system class.
    static TypeInfo ClassOf(std::string name, std::string library);
    bool operator==(const TypeInfo&) const = default;
};

/// A class description: the class record's name, library and typed members in their on-disk order.
struct ClassInfo
{
    std::string name;
    /// The library's display name; empty for a system class.
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes;
    /// False when read from a record without member types: every member value is then a record of its own.
    bool typesKnown = true;

    bool IsSystem() const { return library.empty(); }
    bool operator==(const ClassInfo&) const = default;
};

/// The shape and element type of an array node.
struct ArrayInfo
{
    ArrayShape shape = ArrayShape::Single;
    /// One length per dimension (rank = lengths.size(), 1 to 32).
    std::vector<std::int32_t> lengths;
    /// One lower bound per dimension for the offset shapes; empty otherwise.
    std::vector<std::int32_t> lowerBounds;
    TypeInfo element;
    bool operator==(const ArrayInfo&) const = default;
};

using NodeIndex = std::uint32_t;
inline constexpr NodeIndex NoNode = 0xFFFFFFFFu;

/// One member or element value: null, a primitive, or a node (string, class instance or array).
struct Value
{
    enum class Kind : std::uint8_t
    {
        Null,
        Primitive,
        Node,
    };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;
    /// Node kind: the node. Decimal primitives: the string node holding the decimal's text.
    NodeIndex node = NoNode;
    union
    {
        bool boolean;
        std::int64_t integer;          ///< SByte, Int16, Int32, Int64, TimeSpan (ticks)
        std::uint64_t unsignedInteger; ///< Byte, UInt16, UInt32, UInt64, DateTime (ticks and kind bits)
        double float64;
        float float32;
        char32_t character;
    };

    Value() : integer(0) {}
    static Value Null() { return {}; }
    static Value Ref(NodeIndex node);
    static Value Boolean(bool v);
    static Value Byte(std::uint8_t v);
    static Value SByte(std::int8_t v);
    static Value Char(char32_t v);
    static Value Int16(std::int16_t v);
    static Value Int32(std::int32_t v);
    static Value Int64(std::int64_t v);
    static Value UInt16(std::uint16_t v);
    static Value UInt32(std::uint32_t v);
    static Value UInt64(std::uint64_t v);
    static Value Single(float v);
    static Value Double(double v);
    static Value TimeSpan(std::int64_t ticks);
    static Value DateTime(std::uint64_t ticksAndKind);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsNode() const { return kind == Kind::Node; }
    bool IsPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    /// Equal kind, type and payload (nodes by index, floats by bits).
    bool operator==(const Value& other) const;
};

enum class NodeKind : std::uint8_t
{
    Class,
    Array,
    String,
};

/// One object of the graph.
struct Node
{
    NodeKind kind = NodeKind::Class;
    /// A class instance of a value type (struct, enum): written inside its owner, not as a reference.
    bool valueType = false;
    /// Class: index into Graph::classes. Array: index into Graph::arrays. String: index into Graph::texts.
    std::uint32_t info = 0;
    /// The node's member or element values: Graph::values[firstValue, firstValue + valueCount).
    std::uint32_t firstValue = 0;
    std::uint32_t valueCount = 0;
    /// The object id read from the file (0 for built nodes); the writer assigns its own.
    std::int32_t id = 0;
    /// Byte offset of the node's record in the file it was read from (0 for built nodes).
    std::uint32_t offset = 0;
};

/// An object graph: classes, arrays, strings and the root.
class Graph
{
public:
    std::vector<Node> nodes;
    std::vector<Value> values;
    /// Class descriptions, shared (a binding hands the same description to every graph it builds).
    std::vector<std::shared_ptr<const ClassInfo>> classes;
    std::vector<ArrayInfo> arrays;
    /// The texts of the string nodes (UTF-8).
    std::vector<std::string> texts;
    NodeIndex root = NoNode;

    /// Adds a class description and returns its index.
    std::uint32_t AddClass(ClassInfo info);
    std::uint32_t AddClass(std::shared_ptr<const ClassInfo> info);
    /// Adds an instance of class `classIndex` with every member null.
    NodeIndex AddObject(std::uint32_t classIndex, bool valueType = false);
    NodeIndex AddString(std::string text);
    /// Adds an array with every element null (or zero for primitive elements: set them before writing).
    NodeIndex AddArray(ArrayInfo info);
    /// As AddArray, sharing the description of a recent array of the same shape and element type.
    NodeIndex AddSimilarArray(const ArrayInfo& info);

    const Node& At(NodeIndex n) const { return nodes.at(n); }
    std::span<Value> Values(NodeIndex n);
    std::span<const Value> Values(NodeIndex n) const;
    const ClassInfo& ClassAt(std::uint32_t classIndex) const { return *classes.at(classIndex); }
    const ClassInfo& ClassOf(NodeIndex n) const { return *classes.at(nodes.at(n).info); }
    const ArrayInfo& ArrayOf(NodeIndex n) const { return arrays.at(nodes.at(n).info); }
    /// The member `name` of class instance `n`, or null when the class has no such member.
    const Value* Member(NodeIndex n, std::string_view name) const;

private:
    NodeIndex AddArray(ArrayInfo&& info, std::uint32_t index, const ArrayInfo& shape);

public:
    /// The text of string node `n`; throws FormatError naming the node's offset when `n` is not a string.
    const std::string& Text(NodeIndex n) const;
};

/// The .NET name of a primitive type ("System.Int32").
const char* PrimitiveTypeName(PrimitiveType type);
/// The full .NET name of a declared type ("System.String", "System.Int32[]", or the class name).
std::string FullTypeName(const TypeInfo& type);

/// Elements of an array of this shape: the product of its lengths. Throws FormatError when over `limit`.
std::uint64_t ElementCount(const ArrayInfo& info, std::uint64_t limit);
} // namespace engine::nrbf
