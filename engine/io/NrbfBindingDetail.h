#pragma once

// Internals of the MS-NRBF binding (engine/io/NrbfBinding.h): the member codecs, the graph builder and
// filler, and the direct writer. Include NrbfBinding.h instead.

#include "engine/io/NrbfCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::nrbf
{
class Binding;

/// A member's visibility: private members of a base class are written as "Base+member".
enum class Access
{
    Public,
    Private,
};

namespace detail
{
class Builder;
class Filler;
class Emitter;
class Loader;
struct ArrayLoader;

/// A type as written in a class record: views into descriptions that outlive the write.
struct TypeView
{
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string_view className;
    std::string_view library;
    static TypeView Of(const TypeInfo& t) { return {t.binaryType, t.primitive, t.className, t.library}; }
};

struct MemberCodec
{
    virtual ~MemberCodec() = default;
    virtual TypeInfo Declared(const Binding& binding) const = 0;
    virtual Value Get(const void* object, Builder& builder) const = 0;
    virtual void Set(void* object, Filler& filler, const Value& value) const = 0;
    /// The member's type as its class record names it: the declared type, or the class the value has.
    virtual TypeView Runtime(const void* object, Emitter& emitter, const TypeInfo& declared) const = 0;
    /// Writes the member's value.
    virtual void Emit(const void* object, Emitter& emitter) const = 0;
    /// True when Runtime can differ from the declared type.
    virtual bool Dynamic() const { return false; }
    /// Reads the member's value straight from the bytes: `record` is the value's record type, already taken
    /// (0 for a primitive member, whose value follows inline).
    virtual void Load(void* object, Loader& loader, std::uint8_t record) const = 0;
    /// Sets the member as a null value reads.
    virtual void LoadNull(void* object, Loader& loader) const = 0;
    /// The array reader of an array or list member (null for other members).
    virtual const ArrayLoader* Elements() const { return nullptr; }
};

/// Writes the elements of one C++ container type as an array's elements.
struct ArrayWriter
{
    virtual ~ArrayWriter() = default;
    virtual TypeInfo Element(const Binding& binding) const = 0;
    virtual std::size_t Size(const void* items) const = 0;
    /// Writes elements [0, count) of `items` (may be null when count is 0), then `capacity - count` empty ones.
    virtual void WriteElements(const void* items, std::size_t count, std::size_t capacity, Emitter& e) const = 0;
};

/// Where the direct reader is in the elements of one array record.
struct ElementCursor
{
    std::uint32_t total = 0;
    std::uint32_t next = 0;
    std::uint32_t nulls = 0; ///< elements still covered by the last null run
    std::uint32_t depth = 0;
    PrimitiveType primitive = PrimitiveType::None; ///< the elements' type in a primitive array
};

/// Reads array elements into one C++ container type (the direct reader's counterpart of ArrayWriter).
struct ArrayLoader
{
    virtual ~ArrayLoader() = default;
    virtual TypeInfo Element(const Binding& binding) const = 0;
    /// The writer of the same container type.
    virtual const ArrayWriter& Writer() const = 0;
    /// The reader of the elements' own elements when they are arrays; null otherwise.
    virtual const ArrayLoader* Inner() const = 0;
    /// A new empty container, owned as std::shared_ptr<std::vector<E>>.
    virtual std::shared_ptr<void> NewShared() const = 0;
    /// Points the std::shared_ptr<std::vector<E>> at `slot` to `container` (made by NewShared).
    virtual void AssignShared(void* slot, const std::shared_ptr<void>& container) const = 0;
    virtual void Clear(void* items) const = 0;
    /// Replaces the vector at `items` by the next `fill` elements of the array, then passes over the rest.
    virtual void LoadElements(void* items, Loader& loader, ElementCursor& cursor, std::uint32_t fill) const = 0;
};

/// Storage for the objects one read creates: blocks handed out in order, each freed when the last object placed
/// in it is (from any thread). The objects of one file tend to live and die together; a block holds about twice
/// the file's size, so an object kept long after the others keeps at most that much memory.
class ObjectArena
{
public:
    /// `blockSize`: bytes of one block (a larger object gets a block of its own size).
    explicit ObjectArena(std::size_t blockSize) : m_blockSize(blockSize) {}
    ~ObjectArena() { Close(); }
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    /// `size` bytes aligned to 16.
    void* Allocate(std::size_t size);
    static void Deallocate(void* p) noexcept;

    struct Block;

private:
    Block* m_block = nullptr;
    std::size_t m_blockSize;
    std::uint64_t m_placed = 0; ///< allocations made from m_block
    void Close() noexcept;
};

/// Places the objects std::allocate_shared makes in an ObjectArena.
template <typename T>
struct ArenaAllocator
{
    using value_type = T;
    ObjectArena* arena;
    explicit ArenaAllocator(ObjectArena* a) : arena(a) {}
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena)
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(arena->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { ObjectArena::Deallocate(p); }
    template <typename U>
    bool operator==(const ArenaAllocator<U>&) const
    {
        return true; // what one allocates any can free
    }
};

/// A new default T owned by a std::shared_ptr, placed in `arena`.
template <typename T>
std::shared_ptr<void> CreateIn(ObjectArena& arena)
{
    if constexpr (alignof(T) > 16)
        return std::static_pointer_cast<void>(std::make_shared<T>());
    else
        return std::static_pointer_cast<void>(std::allocate_shared<T>(ArenaAllocator<T>(&arena)));
}

/// What a binding knows of one C++ container type written as an array, worked out when it is resolved.
struct ArrayKind
{
    const ArrayLoader* loader = nullptr;
    const ArrayWriter* writer = nullptr;
    TypeInfo element;     ///< the declared type of the elements
    TypeInfo items;       ///< the type of a member holding such an array ("Item[]", System.Int32[])
    std::string listName; ///< the class of a list of these elements
    bool jagged = false;  ///< the elements are arrays themselves
};

struct ClassBinding
{
    struct OwnMember
    {
        std::string name;
        Access access = Access::Public;
        std::unique_ptr<MemberCodec> codec;
    };
    struct FlatMember
    {
        std::uint32_t level = 0; ///< 0 = the class itself, 1 = its base, ...
        const MemberCodec* codec = nullptr;
        bool dynamic = false; ///< its written type depends on the value (a pointer to a polymorphic class)
    };

    std::string name;
    std::string library;
    std::type_index type = typeid(void);
    const std::type_info* typeInfo = nullptr;
    bool valueType = false;
    bool isEnum = false;
    PrimitiveType enumType = PrimitiveType::Int32;
    const ClassBinding* base = nullptr;
    void* (*upcast)(void*) = nullptr;                          ///< this class's pointer to its base's
    std::shared_ptr<void> (*create)() = nullptr;               ///< a new default object (reference classes)
    std::shared_ptr<void> (*createIn)(ObjectArena&) = nullptr; ///< the same, placed in an arena
    std::vector<OwnMember> own;
    std::uint32_t slot = 0;
    // Filled when the binding is resolved:
    std::shared_ptr<const ClassInfo> info;
    std::vector<FlatMember> flat;
    std::vector<std::uint32_t> dynamicMembers; ///< the flat members whose written type follows the value
};

template <typename>
inline constexpr bool DependentFalse = false;

template <typename M>
constexpr PrimitiveType PrimitiveOf()
{
    if constexpr (std::is_same_v<M, bool>)
        return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<M, char16_t>)
        return PrimitiveType::Char;
    else if constexpr (std::is_same_v<M, float>)
        return PrimitiveType::Single;
    else if constexpr (std::is_same_v<M, double>)
        return PrimitiveType::Double;
    else if constexpr (std::is_integral_v<M> && std::is_signed_v<M>)
        return sizeof(M) == 1   ? PrimitiveType::SByte
               : sizeof(M) == 2 ? PrimitiveType::Int16
               : sizeof(M) == 4 ? PrimitiveType::Int32
                                : PrimitiveType::Int64;
    else if constexpr (std::is_integral_v<M>)
        return sizeof(M) == 1   ? PrimitiveType::Byte
               : sizeof(M) == 2 ? PrimitiveType::UInt16
               : sizeof(M) == 4 ? PrimitiveType::UInt32
                                : PrimitiveType::UInt64;
    else
        return PrimitiveType::None;
}

template <typename M>
inline constexpr bool IsPrimitive =
    std::is_arithmetic_v<M> && !std::is_same_v<M, char> && !std::is_same_v<M, wchar_t> && !std::is_same_v<M, char8_t> &&
    !std::is_same_v<M, char32_t> && !std::is_same_v<M, long double>;

/// An integer of primitive type `type` (the enums' `value__`).
Value IntegerValue(PrimitiveType type, std::int64_t v);
/// The integer of an integer primitive value; false when `v` is not an integer primitive.
bool IntegerOf(const Value& v, std::int64_t& out);
/// The on-disk type of an array member whose elements have type `element`.
TypeInfo ArrayMemberType(const TypeInfo& element);

/// An open-addressing map from addresses to nodes, for identity lookups while building a graph.
class AddressMap
{
public:
    void Reserve(std::size_t count);
    NodeIndex Find(const void* key) const;
    void Insert(const void* key, NodeIndex node);

private:
    std::vector<std::pair<const void*, NodeIndex>> m_slots;
    std::size_t m_count = 0;
    std::size_t Slot(const void* key) const;
};

/// An open-addressing map from texts (viewed, not copied) to string nodes.
class TextMap
{
public:
    void Reserve(std::size_t count);
    /// The node of `text`, or NoNode after reserving a slot that `Set` then fills.
    NodeIndex& At(std::string_view text);

private:
    struct Slot
    {
        std::string_view text;
        NodeIndex node = NoNode;
        bool used = false;
    };
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

/// Builds the graph of an object tree (writing).
class Builder
{
public:
    /// `expectedObjects`: about how many objects the graph will hold (sizes the lookup tables).
    Builder(const Binding& binding, Graph& graph, std::size_t expectedObjects = 0);
    Graph& GetGraph() { return m_graph; }
    const Binding& Owner() const { return m_binding; }
    Value String(const std::string& text);
    /// A bound class object referred to by pointer: identity by `mostDerived`, dynamic class `type`.
    Value Object(const std::type_info& type, const void* mostDerived);
    /// A by-value member of bound class or struct `type`.
    Value Aggregate(const std::type_info& type, const void* object);
    Value Enum(const std::type_info& type, std::int64_t value);
    /// A new array of `count` elements typed `element`; the caller fills its values.
    NodeIndex NewArray(const TypeInfo& element, std::size_t count);
    /// The node already made for shared container `key`, or NoNode; `Remember` records one.
    NodeIndex Shared(const void* key) const;
    void Remember(const void* key, NodeIndex node);
    /// A list object: `_items` an array of `capacity` (elements filled by the caller), `_size` and `_version`.
    /// Returns the list's value and the items node.
    Value List(const std::string& className, const TypeInfo& element, std::size_t size, NodeIndex& items);
    /// Fills every object reached so far.
    void Finish();

private:
    struct Pending
    {
        NodeIndex node;
        const ClassBinding* cls;
        const void* object;
    };
    const Binding& m_binding;
    Graph& m_graph;
    std::vector<std::uint32_t> m_classIndex;
    AddressMap m_objects;
    AddressMap m_shared;
    TextMap m_strings;
    std::unordered_map<std::string, std::uint32_t> m_listClasses;
    std::unordered_map<std::string, NodeIndex> m_emptyArrays;
    std::vector<Pending> m_pending;

    std::uint32_t ClassIndex(const ClassBinding& cls);
    void FillMembers(NodeIndex node, const ClassBinding& cls, const void* object);
};

/// Fills an object tree from a graph (reading).
class Filler
{
public:
    Filler(const Binding& binding, const Graph& graph);
    const Graph& GetGraph() const { return m_graph; }
    const Binding& Owner() const { return m_binding; }
    [[noreturn]] void Fail(const std::string& what) const;
    void Expect(const Value& v, PrimitiveType type) const
    {
        if (!v.IsPrimitive(type)) [[unlikely]]
            FailExpect(v, type);
    }
    [[noreturn]] void FailExpect(const Value& v, PrimitiveType type) const;
    /// The text of a string value; null for a null value.
    const std::string* String(const Value& v);
    /// The object of a reference value, viewed as bound class `target`; null for a null value.
    std::shared_ptr<void> Object(const std::type_info& target, const Value& v);
    void Aggregate(const std::type_info& type, void* object, const Value& v);
    std::int64_t Enum(const std::type_info& type, const Value& v);
    /// The array node of an array value whose elements fit `element`; NoNode for a null value.
    NodeIndex Array(const Value& v, const TypeInfo& element);
    /// The container of C++ type `type` already made for array node `node` (empty when none); `Remember`
    /// records one. An array read into containers of two types is a format error.
    std::shared_ptr<void> Shared(NodeIndex node, const std::type_info& type) const;
    void Remember(NodeIndex node, std::shared_ptr<void> container, const std::type_info& type);
    /// The items of a list value: its `_items` node (NoNode for null) and its `_size`.
    NodeIndex List(const Value& v, const TypeInfo& element, std::uint32_t& size);
    /// Creates the root object, fills everything it reaches and returns it viewed as `target`, or null when the
    /// root is a bound class that is not a `target`.
    std::shared_ptr<void> Root(const std::type_info& target);

private:
    struct Pending
    {
        NodeIndex node;
        const ClassBinding* cls;
        void* object;
    };
    const Binding& m_binding;
    const Graph& m_graph;
    std::vector<std::shared_ptr<void>> m_objects;
    std::vector<const ClassBinding*> m_objectClass;
    std::vector<const std::type_info*> m_containerType;
    std::vector<const ClassBinding*> m_classOf;
    std::vector<std::vector<std::int32_t>> m_memberMap;
    std::vector<bool> m_mapped;
    std::vector<Pending> m_pending;
    NodeIndex m_node = NoNode;
    const char* m_member = nullptr;

    const ClassBinding& ClassOfNode(NodeIndex node);
    const std::vector<std::int32_t>& MemberMap(NodeIndex node, const ClassBinding& cls);
    void FillMembers(NodeIndex node, const ClassBinding& cls, void* object);
    void Create(NodeIndex node);
    void Drain();
};

/// Writes bound objects straight to bytes, exactly as Write(ToGraph(root)) would (without the graph). Its tables
/// and output buffer belong to the calling thread and are kept from one write to the next.
class Emitter
{
public:
    struct State;
    Emitter(const Binding& binding, std::vector<std::uint8_t>& out);
    ~Emitter();
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;
    void Run(const std::type_info& rootType, const void* root);

    std::uint8_t* Grow(std::size_t n)
    {
        if (n > m_capacity - m_size) [[unlikely]]
            Reserve(n);
        std::uint8_t* p = m_data + m_size;
        m_size += n;
        return p;
    }
    void Byte(std::uint8_t b) { *Grow(1) = b; }
    template <typename T>
    void Fixed(T v)
    {
        std::memcpy(Grow(sizeof v), &v, sizeof v);
    }
    void Utf8(char32_t c);
    void Null() { Byte(0x0A); }
    void FlushNulls(std::uint32_t& nulls);
    void String(const std::string& text);
    void Object(const std::type_info& type, const void* mostDerived);
    void Aggregate(const std::type_info& type, const void* object);
    void Enum(const std::type_info& type, std::int64_t value);
    void Array(const ArrayWriter& writer, const void* items);
    void List(const ArrayWriter& writer, const void* items);
    TypeView ObjectView(const std::type_info& type);

private:
    const Binding& m_binding;
    std::vector<std::uint8_t>& m_out;
    State* m_state;
    bool m_ownState = false;
    std::uint8_t* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::int32_t m_currentId = 1;
    std::uintptr_t m_previous = 0;
    std::int32_t m_previousId = 0;
    std::uint32_t m_textCount = 0;
    std::array<std::pair<const std::type_info*, const ClassBinding*>, 16> m_bound{};
    struct CachedLibrary
    {
        const char* data = nullptr;
        std::size_t size = 0;
        std::int32_t id = 0;
    };
    std::array<CachedLibrary, 8> m_libraryCache{};

    void Reserve(std::size_t n);
    std::int32_t GetId(std::uintptr_t key, bool& isNew);
    std::int32_t LibraryId(std::string_view library);
    std::int32_t LookUpLibrary(std::string_view library);
    std::int32_t ClassLibrary(const ClassBinding& cls);
    const ClassBinding& Bound(const std::type_info& type);
    const ArrayKind& KindOf(const ArrayWriter& writer);
    std::int32_t& ListMetadata(const ArrayKind& kind);
    void LengthPrefixed(std::string_view s);
    void WriteTypeInfo(const TypeView& type);
    void WriteClass(const ClassBinding& cls, const void* object, std::int32_t id);
    void WriteFirstClass(const ClassBinding& cls, void* const* levels, std::int32_t id, std::int32_t libraryId);
    void WriteArray(const ArrayWriter& writer, const void* items, std::uint32_t count, std::uint32_t capacity,
                    std::int32_t id);
    void WriteList(const ArrayWriter& writer, const void* items, std::int32_t id);
};

/// What AssignFn does with the std::shared_ptr<T> at its slot.
enum class Assign : std::uint8_t
{
    Copy,  ///< point it to `p`, sharing `owner`
    Move,  ///< point it to `p`, taking `owner` over
    Share, ///< set `owner` to share what it holds
};
using AssignFn = void (*)(void* slot, std::shared_ptr<void>& owner, void* p, Assign how);

template <typename T>
void AssignObject(void* slot, std::shared_ptr<void>& owner, void* p, Assign how)
{
    auto& held = *static_cast<std::shared_ptr<T>*>(slot);
    if (how == Assign::Move)
        held = std::shared_ptr<T>(std::move(owner), static_cast<T*>(p));
    else if (how == Assign::Copy)
        held = std::shared_ptr<T>(owner, static_cast<T*>(p));
    else
        owner = held;
}

/// Reads bound objects straight from the bytes in one pass, without the generic graph: members are set as their
/// values are read, and references to objects and arrays further on are patched when their records arrive. It
/// handles the records that writers of bound graphs produce; on anything else, damaged or merely unusual, it
/// declines, and the caller reads through the graph instead, which accepts every valid file and names the
/// fault of a bad one. So it never accepts what the graph reader and filler would refuse, and what it accepts
/// reads into the same objects.
class Loader
{
public:
    struct State;
    /// Objects are placed in `arena`.
    Loader(const Binding& binding, std::span<const std::uint8_t> bytes, const ReadLimits& limits, State& state,
           ObjectArena& arena);
    /// Reads the file; `root` becomes its root viewed as `target`, or null when the root is a bound class that is
    /// not a `target`. Declines by throwing Declined.
    void Run(const std::type_info& target, std::shared_ptr<void>& root);

    struct Declined
    {
    };
    [[noreturn]] static void Decline();

    const std::uint8_t* Take(std::size_t n)
    {
        if (n > static_cast<std::size_t>(m_end - m_pos)) [[unlikely]]
            Decline();
        const std::uint8_t* p = m_pos;
        m_pos += n;
        return p;
    }
    std::uint8_t U8() { return *Take(1); }
    template <typename T>
    T Fixed()
    {
        T v;
        std::memcpy(&v, Take(sizeof v), sizeof v);
        return v;
    }
    char32_t Utf8Char();
    /// A primitive member's value (its type on disk has been checked).
    template <typename M>
    M Primitive()
    {
        if constexpr (std::is_same_v<M, bool>)
            return U8() != 0;
        else if constexpr (std::is_same_v<M, char16_t>)
            return static_cast<char16_t>(Utf8Char());
        else
            return Fixed<M>();
    }

    // Values of members and elements, after their record type:
    std::string_view String(std::uint8_t record);
    std::int64_t Enum(std::uint8_t record, const std::type_info& type);
    void Aggregate(std::uint8_t record, const std::type_info& type, void* object);
    void AggregateNull(const std::type_info& type);
    void Object(std::uint8_t record, const std::type_info& target, void* slot, AssignFn assign);
    void Array(std::uint8_t record, const ArrayLoader& loader, void* slot, bool shared);
    void List(std::uint8_t record, const ArrayLoader& loader, void* items);

    // For ArrayLoader::LoadElements:
    template <typename E>
    void PrimitiveElements(E* out, ElementCursor& cursor, std::uint32_t n)
    {
        if constexpr (std::is_same_v<E, bool> || std::is_same_v<E, char16_t>)
        {
            for (std::uint32_t i = 0; i < n; ++i)
                out[i] = Primitive<E>();
        }
        else if (n > 0)
        {
            std::memcpy(out, Take(std::size_t{n} * sizeof(E)), std::size_t{n} * sizeof(E));
        }
        cursor.next += n;
    }
    /// The record type of the next element, ObjectNull (0x0A) for a null one.
    std::uint8_t NextElement(ElementCursor& cursor);
    /// Passes over the elements left.
    void SkipElements(ElementCursor& cursor);

    // The reader's own records (defined where it is).
    struct Plan;
    struct Entry;

private:
    const Binding& m_binding;
    const std::uint8_t* m_begin;
    const std::uint8_t* m_pos;
    const std::uint8_t* m_end;
    ReadLimits m_limits;
    State& m_state;
    ObjectArena& m_arena;
    Entry* m_ids = nullptr; ///< the state's id table (moves when it grows)
    std::size_t m_idCount = 0;
    std::uint32_t m_generation = 0;
    std::uint32_t m_depth = 0; ///< nesting of the record whose values are being read
    std::uint64_t m_values = 0;
    std::uint32_t m_unresolved = 0; ///< ids referred to and not yet read
    std::uint64_t m_keyLimit = 0;
    std::int32_t m_lowestValueId = 0; ///< the last value record's (negative) id
    std::array<std::pair<const std::type_info*, const ClassBinding*>, 16> m_bound{};

    static constexpr std::uint32_t None = 0xFFFFFFFFu; ///< no id key, waiter or plan
    const ClassBinding* Bound(const std::type_info& type);
    std::uint32_t Key(std::int32_t id);
    std::uint32_t Grow(std::uint64_t key);
    std::uint32_t DefineKey(std::uint32_t key, std::int32_t id);
    std::uint32_t Define(std::int32_t id);
    /// Defines any id: the key of a positive one, None for a value record's negative one.
    std::uint32_t DefineAny(std::int32_t id);
    void AddMetadata(std::int32_t id, const Plan& plan);
    const Plan* Metadata(std::int32_t id) const;
    std::uint32_t Reference(std::int32_t id);
    void AddWaiter(std::uint32_t key, std::uint8_t kind, void* slot, const void* handler, AssignFn assign,
                   std::uint32_t limit);
    void AddValues(std::uint64_t count);
    void CheckDepth() const;
    std::uint8_t NextRecord();
    std::string_view LengthPrefixed();
    PrimitiveType ReadPrimitiveType();
    std::int64_t Integer(PrimitiveType type);
    void ReadLibrary();
    std::string_view LibraryName(std::int32_t id) const;
    const Plan& ReadClassHeader(std::uint8_t record, std::uint32_t& key);
    const Plan& BuildPlan(std::uint8_t record);
    void ReadObjectRecord(std::uint8_t record);
    void ReadClassRecord(std::uint8_t record);
    void ReadArrayRecord(std::uint8_t record);
    std::uint32_t CreateObject(const ClassBinding& cls, std::uint32_t key);
    void ReadMembers(const Plan& plan, void* object, std::uint32_t depth);
    void ReadList(const Plan& plan, const ArrayLoader& loader, void* items, std::uint32_t depth);
    std::int64_t ReadEnum(const Plan& plan, std::uint32_t depth);
    void SkipMembers(const Plan& plan, std::uint32_t depth);
    void SkipPrimitive(PrimitiveType type);
    void SkipValue(std::uint8_t record);
    void AssignTo(void* slot, const ClassBinding* target, AssignFn assign, std::uint32_t object, bool last);
    bool Fits(const ArrayLoader& loader, std::uint32_t array) const;
};

/// Reads `bytes` with a Loader: true and `root` set (see Loader::Run), or false when the loader declined.
bool LoadDirect(const Binding& binding, std::span<const std::uint8_t> bytes, const ReadLimits& limits,
                const std::type_info& target, std::shared_ptr<void>& root);

template <typename M, typename Enable = void>
struct Traits
{
    static_assert(DependentFalse<M>, "this member type has no on-disk form: use a primitive, std::string, a bound "
                                     "enum, struct or class, std::shared_ptr of a bound class, or std::vector");
};

template <typename M>
struct Traits<M, std::enable_if_t<IsPrimitive<M>>>
{
    static TypeInfo Declared(const Binding&) { return TypeInfo::Of(PrimitiveOf<M>()); }
    static Value Get(const M& m, Builder&)
    {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.type = PrimitiveOf<M>();
        if constexpr (std::is_same_v<M, bool>)
            v.boolean = m;
        else if constexpr (std::is_same_v<M, float>)
            v.float32 = m;
        else if constexpr (std::is_same_v<M, double>)
            v.float64 = m;
        else if constexpr (std::is_same_v<M, char16_t>)
            v.character = m;
        else if constexpr (std::is_signed_v<M>)
            v.integer = m;
        else
            v.unsignedInteger = m;
        return v;
    }
    static bool IsNull(const M&) { return false; }
    static void Emit(const M& m, Emitter& e)
    {
        if constexpr (std::is_same_v<M, bool>)
            e.Byte(m ? 1 : 0);
        else if constexpr (std::is_same_v<M, char16_t>)
            e.Utf8(m);
        else
            e.Fixed(m);
    }
    static void Set(M& m, Filler& f, const Value& v)
    {
        f.Expect(v, PrimitiveOf<M>());
        if constexpr (std::is_same_v<M, bool>)
            m = v.boolean;
        else if constexpr (std::is_same_v<M, float>)
            m = v.float32;
        else if constexpr (std::is_same_v<M, double>)
            m = v.float64;
        else if constexpr (std::is_same_v<M, char16_t>)
            m = static_cast<char16_t>(v.character);
        else if constexpr (std::is_signed_v<M>)
            m = static_cast<M>(v.integer);
        else
            m = static_cast<M>(v.unsignedInteger);
    }
    static void Load(M& m, Loader& l, std::uint8_t) { m = l.Primitive<M>(); }
    static void LoadNull(M&, Loader&) { Loader::Decline(); }
};

template <>
struct Traits<std::string>
{
    static TypeInfo Declared(const Binding&) { return TypeInfo::Of(BinaryType::String); }
    static Value Get(const std::string& s, Builder& b) { return b.String(s); }
    static bool IsNull(const std::string&) { return false; }
    static void Emit(const std::string& s, Emitter& e) { e.String(s); }
    static void Set(std::string& s, Filler& f, const Value& v)
    {
        if (const std::string* text = f.String(v))
            s.assign(*text);
        else
            s.clear();
    }
    static void Load(std::string& s, Loader& l, std::uint8_t record)
    {
        const std::string_view text = l.String(record);
        s.clear(); // then append: lighter than assign, which allows for overlapping text
        s.append(text.data(), text.size());
    }
    static void LoadNull(std::string& s, Loader&) { s.clear(); }
};

template <>
struct Traits<std::optional<std::string>>
{
    static TypeInfo Declared(const Binding&) { return TypeInfo::Of(BinaryType::String); }
    static Value Get(const std::optional<std::string>& s, Builder& b) { return s ? b.String(*s) : Value::Null(); }
    static bool IsNull(const std::optional<std::string>& s) { return !s; }
    static void Emit(const std::optional<std::string>& s, Emitter& e) { s ? e.String(*s) : e.Null(); }
    static void Set(std::optional<std::string>& s, Filler& f, const Value& v)
    {
        const std::string* text = f.String(v);
        s = text ? std::optional<std::string>(*text) : std::nullopt;
    }
    static void Load(std::optional<std::string>& s, Loader& l, std::uint8_t record)
    {
        const std::string_view text = l.String(record);
        if (!s)
            s.emplace();
        s->clear();
        s->append(text.data(), text.size());
    }
    static void LoadNull(std::optional<std::string>& s, Loader&) { s.reset(); }
};

/// The declared type of bound class, struct or enum `type` (throws InvalidOperationError when not bound).
TypeInfo BoundType(const Binding& binding, const std::type_info& type);

template <typename M>
struct Traits<M, std::enable_if_t<std::is_enum_v<M>>>
{
    static TypeInfo Declared(const Binding& b) { return BoundType(b, typeid(M)); }
    static Value Get(const M& m, Builder& b) { return b.Enum(typeid(M), static_cast<std::int64_t>(m)); }
    static bool IsNull(const M&) { return false; }
    static void Emit(const M& m, Emitter& e) { e.Enum(typeid(M), static_cast<std::int64_t>(m)); }
    static void Set(M& m, Filler& f, const Value& v) { m = static_cast<M>(f.Enum(typeid(M), v)); }
    static void Load(M& m, Loader& l, std::uint8_t record) { m = static_cast<M>(l.Enum(record, typeid(M))); }
    static void LoadNull(M&, Loader&) { Loader::Decline(); }
};

template <typename M>
struct IsSpecial : std::false_type
{
};
template <typename T>
struct IsSpecial<std::shared_ptr<T>> : std::true_type
{
};
template <typename T>
struct IsSpecial<std::vector<T>> : std::true_type
{
};
template <typename T>
struct IsSpecial<std::optional<T>> : std::true_type
{
};
template <>
struct IsSpecial<std::string> : std::true_type
{
};

template <typename M>
struct Traits<M, std::enable_if_t<std::is_class_v<M> && !IsSpecial<M>::value>>
{
    static TypeInfo Declared(const Binding& b) { return BoundType(b, typeid(M)); }
    static Value Get(const M& m, Builder& b) { return b.Aggregate(typeid(M), &m); }
    static bool IsNull(const M&) { return false; }
    static void Emit(const M& m, Emitter& e) { e.Aggregate(typeid(M), &m); }
    static void Set(M& m, Filler& f, const Value& v) { f.Aggregate(typeid(M), &m, v); }
    static void Load(M& m, Loader& l, std::uint8_t record) { l.Aggregate(record, typeid(M), &m); }
    static void LoadNull(M&, Loader& l) { l.AggregateNull(typeid(M)); }
};

template <typename T>
struct Traits<std::shared_ptr<T>, std::enable_if_t<std::is_class_v<T> && !IsSpecial<T>::value>>
{
    static TypeInfo Declared(const Binding& b) { return BoundType(b, typeid(T)); }
    static Value Get(const std::shared_ptr<T>& p, Builder& b)
    {
        if (!p)
            return Value::Null();
        if constexpr (std::is_polymorphic_v<T>)
            return b.Object(typeid(*p), dynamic_cast<const void*>(p.get()));
        else
            return b.Object(typeid(T), p.get());
    }
    static void Set(std::shared_ptr<T>& p, Filler& f, const Value& v)
    {
        p = std::static_pointer_cast<T>(f.Object(typeid(T), v));
    }
    static bool IsNull(const std::shared_ptr<T>& p) { return !p; }
    static void Emit(const std::shared_ptr<T>& p, Emitter& e)
    {
        if (!p)
            return e.Null();
        if constexpr (std::is_polymorphic_v<T>)
            e.Object(typeid(*p), dynamic_cast<const void*>(p.get()));
        else
            e.Object(typeid(T), p.get());
    }
    static TypeView Runtime(const std::shared_ptr<T>& p, Emitter& e, const TypeInfo& declared)
    {
        if (!p)
            return TypeView::Of(declared);
        if constexpr (std::is_polymorphic_v<T>)
            return e.ObjectView(typeid(*p));
        else
            return e.ObjectView(typeid(T));
    }
    static void Load(std::shared_ptr<T>& p, Loader& l, std::uint8_t record)
    {
        l.Object(record, typeid(T), &p, &AssignObject<T>);
    }
    static void LoadNull(std::shared_ptr<T>& p, Loader&) { p.reset(); }
};

template <typename E>
struct ArrayCodec
{
    static TypeInfo Element(const Binding& b) { return Traits<E>::Declared(b); }
    static NodeIndex Make(const std::vector<E>& items, Builder& b, const TypeInfo& element)
    {
        const NodeIndex node = b.NewArray(element, items.size());
        const std::uint32_t first = b.GetGraph().nodes[node].firstValue;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            Value v = Traits<E>::Get(items[i], b);
            b.GetGraph().values[first + i] = v;
        }
        return node;
    }
    static void Fill(std::vector<E>& items, Filler& f, NodeIndex node, std::uint32_t count)
    {
        items.clear();
        items.resize(count);
        const std::uint32_t first = f.GetGraph().nodes[node].firstValue;
        for (std::uint32_t i = 0; i < count; ++i)
            Traits<E>::Set(items[i], f, f.GetGraph().values[first + i]);
    }
};

template <typename E>
struct ArrayWriterOf final : ArrayWriter
{
    static const ArrayWriterOf& Instance()
    {
        static const ArrayWriterOf writer;
        return writer;
    }
    TypeInfo Element(const Binding& b) const override { return Traits<E>::Declared(b); }
    std::size_t Size(const void* items) const override { return static_cast<const std::vector<E>*>(items)->size(); }
    void WriteElements(const void* items, std::size_t count, std::size_t capacity, Emitter& e) const override
    {
        const auto* v = static_cast<const std::vector<E>*>(items);
        if constexpr (IsPrimitive<E>)
        {
            for (std::size_t i = 0; i < count; ++i)
                Traits<E>::Emit((*v)[i], e);
            for (std::size_t i = count; i < capacity; ++i)
                Traits<E>::Emit(E{}, e);
        }
        else
        {
            std::uint32_t nulls = 0;
            for (std::size_t i = 0; i < count; ++i)
            {
                if (Traits<E>::IsNull((*v)[i]))
                {
                    ++nulls;
                    continue;
                }
                e.FlushNulls(nulls);
                Traits<E>::Emit((*v)[i], e);
            }
            nulls += static_cast<std::uint32_t>(capacity - count);
            e.FlushNulls(nulls);
        }
    }
};

template <typename E>
struct ArrayLoaderOf;

template <typename E>
struct InnerLoader
{
    static const ArrayLoader* Get() { return nullptr; }
};
template <typename E>
struct InnerLoader<std::vector<E>>
{
    static const ArrayLoader* Get() { return &ArrayLoaderOf<E>::Instance(); }
};
template <typename E>
struct InnerLoader<std::shared_ptr<std::vector<E>>>
{
    static const ArrayLoader* Get() { return &ArrayLoaderOf<E>::Instance(); }
};

template <typename E>
struct ArrayLoaderOf final : ArrayLoader
{
    static const ArrayLoaderOf& Instance()
    {
        static const ArrayLoaderOf loader;
        return loader;
    }
    TypeInfo Element(const Binding& b) const override { return Traits<E>::Declared(b); }
    const ArrayWriter& Writer() const override { return ArrayWriterOf<E>::Instance(); }
    const ArrayLoader* Inner() const override { return InnerLoader<E>::Get(); }
    std::shared_ptr<void> NewShared() const override
    {
        return std::static_pointer_cast<void>(std::make_shared<std::vector<E>>());
    }
    void AssignShared(void* slot, const std::shared_ptr<void>& container) const override
    {
        *static_cast<std::shared_ptr<std::vector<E>>*>(slot) = std::static_pointer_cast<std::vector<E>>(container);
    }
    void Clear(void* items) const override { static_cast<std::vector<E>*>(items)->clear(); }
    void LoadElements(void* items, Loader& l, ElementCursor& c, std::uint32_t fill) const override
    {
        auto& v = *static_cast<std::vector<E>*>(items);
        v.clear();
        v.resize(fill);
        if constexpr (IsPrimitive<E>)
        {
            l.PrimitiveElements(v.data(), c, fill);
        }
        else
        {
            for (std::uint32_t i = 0; i < fill; ++i)
            {
                const std::uint8_t record = l.NextElement(c);
                if (record == 0x0A)
                    Traits<E>::LoadNull(v[i], l);
                else
                    Traits<E>::Load(v[i], l, record);
            }
        }
        l.SkipElements(c);
    }
};

template <typename E>
struct Traits<std::vector<E>>
{
    static bool IsNull(const std::vector<E>&) { return false; }
    static void Emit(const std::vector<E>& items, Emitter& e) { e.Array(ArrayWriterOf<E>::Instance(), &items); }
    static TypeInfo Declared(const Binding& b) { return ArrayMemberType(ArrayCodec<E>::Element(b)); }
    static Value Get(const std::vector<E>& items, Builder& b)
    {
        return Value::Ref(ArrayCodec<E>::Make(items, b, ArrayCodec<E>::Element(b.Owner())));
    }
    static void Set(std::vector<E>& items, Filler& f, const Value& v);
    static void Load(std::vector<E>& items, Loader& l, std::uint8_t record)
    {
        l.Array(record, ArrayLoaderOf<E>::Instance(), &items, false);
    }
    static void LoadNull(std::vector<E>& items, Loader&) { items.clear(); }
    static const ArrayLoader* Elements() { return &ArrayLoaderOf<E>::Instance(); }
};

template <typename E>
struct Traits<std::shared_ptr<std::vector<E>>>
{
    static bool IsNull(const std::shared_ptr<std::vector<E>>& items) { return !items; }
    static void Emit(const std::shared_ptr<std::vector<E>>& items, Emitter& e)
    {
        items ? e.Array(ArrayWriterOf<E>::Instance(), items.get()) : e.Null();
    }
    static TypeInfo Declared(const Binding& b) { return ArrayMemberType(ArrayCodec<E>::Element(b)); }
    static Value Get(const std::shared_ptr<std::vector<E>>& items, Builder& b);
    static void Set(std::shared_ptr<std::vector<E>>& items, Filler& f, const Value& v);
    static void Load(std::shared_ptr<std::vector<E>>& items, Loader& l, std::uint8_t record)
    {
        l.Array(record, ArrayLoaderOf<E>::Instance(), &items, true);
    }
    static void LoadNull(std::shared_ptr<std::vector<E>>& items, Loader&) { items.reset(); }
    static const ArrayLoader* Elements() { return &ArrayLoaderOf<E>::Instance(); }
};

/// The assembly-qualified name of element type `element` inside a generic class name.
std::string QualifiedName(const TypeInfo& element);

template <typename E>
struct ListCodec
{
    static TypeInfo Element(const Binding& b) { return Traits<E>::Declared(b); }
    static std::string ClassName(const Binding& b)
    {
        return "System.Collections.Generic.List`1[[" + QualifiedName(Element(b)) + "]]";
    }
};

template <typename C, typename M>
struct MemberOf final : MemberCodec
{
    explicit MemberOf(M C::*member) : member(member) {}
    M C::*member;
    TypeInfo Declared(const Binding& b) const override { return Traits<M>::Declared(b); }
    Value Get(const void* object, Builder& b) const override
    {
        return Traits<M>::Get(static_cast<const C*>(object)->*member, b);
    }
    void Set(void* object, Filler& f, const Value& v) const override
    {
        Traits<M>::Set(static_cast<C*>(object)->*member, f, v);
    }
    TypeView Runtime(const void* object, Emitter& e, const TypeInfo& declared) const override
    {
        if constexpr (requires(const M& m) { Traits<M>::Runtime(m, e, declared); })
            return Traits<M>::Runtime(static_cast<const C*>(object)->*member, e, declared);
        else
            return TypeView::Of(declared);
    }
    void Emit(const void* object, Emitter& e) const override
    {
        Traits<M>::Emit(static_cast<const C*>(object)->*member, e);
    }
    bool Dynamic() const override
    {
        return requires(const M& m, Emitter& e, const TypeInfo& t)
        {
            Traits<M>::Runtime(m, e, t);
        };
    }
    void Load(void* object, Loader& l, std::uint8_t record) const override
    {
        Traits<M>::Load(static_cast<C*>(object)->*member, l, record);
    }
    void LoadNull(void* object, Loader& l) const override { Traits<M>::LoadNull(static_cast<C*>(object)->*member, l); }
    const ArrayLoader* Elements() const override
    {
        if constexpr (requires { Traits<M>::Elements(); })
            return Traits<M>::Elements();
        else
            return nullptr;
    }
};

template <typename C, typename E>
struct ListMemberOf final : MemberCodec
{
    explicit ListMemberOf(std::vector<E> C::*member) : member(member) {}
    std::vector<E> C::*member;
    TypeInfo Declared(const Binding& b) const override
    {
        return TypeInfo{BinaryType::SystemClass, PrimitiveType::None, ListCodec<E>::ClassName(b), {}};
    }
    Value Get(const void* object, Builder& b) const override;
    void Set(void* object, Filler& f, const Value& v) const override;
    TypeView Runtime(const void*, Emitter&, const TypeInfo& declared) const override { return TypeView::Of(declared); }
    void Emit(const void* object, Emitter& e) const override
    {
        e.List(ArrayWriterOf<E>::Instance(), &(static_cast<const C*>(object)->*member));
    }
    void Load(void* object, Loader& l, std::uint8_t record) const override
    {
        l.List(record, ArrayLoaderOf<E>::Instance(), &(static_cast<C*>(object)->*member));
    }
    void LoadNull(void* object, Loader&) const override { (static_cast<C*>(object)->*member).clear(); }
    const ArrayLoader* Elements() const override { return &ArrayLoaderOf<E>::Instance(); }
};
} // namespace detail
} // namespace engine::nrbf

namespace engine::nrbf::detail
{
template <typename E>
void Traits<std::vector<E>>::Set(std::vector<E>& items, Filler& f, const Value& v)
{
    const NodeIndex node = f.Array(v, ArrayCodec<E>::Element(f.Owner()));
    if (node == NoNode)
        return items.clear();
    ArrayCodec<E>::Fill(items, f, node, f.GetGraph().nodes[node].valueCount);
}

template <typename E>
Value Traits<std::shared_ptr<std::vector<E>>>::Get(const std::shared_ptr<std::vector<E>>& items, Builder& b)
{
    if (!items)
        return Value::Null();
    NodeIndex node = b.Shared(items.get());
    if (node == NoNode)
    {
        // Remembered before the elements are made, so an element that leads back here finds it.
        const TypeInfo element = ArrayCodec<E>::Element(b.Owner());
        node = b.NewArray(element, items->size());
        b.Remember(items.get(), node);
        const std::uint32_t first = b.GetGraph().nodes[node].firstValue;
        for (std::size_t i = 0; i < items->size(); ++i)
        {
            Value v = Traits<E>::Get((*items)[i], b);
            b.GetGraph().values[first + i] = v;
        }
    }
    return Value::Ref(node);
}

template <typename E>
void Traits<std::shared_ptr<std::vector<E>>>::Set(std::shared_ptr<std::vector<E>>& items, Filler& f, const Value& v)
{
    const NodeIndex node = f.Array(v, ArrayCodec<E>::Element(f.Owner()));
    if (node == NoNode)
        return items.reset();
    if (std::shared_ptr<void> known = f.Shared(node, typeid(std::vector<E>)))
    {
        items = std::static_pointer_cast<std::vector<E>>(known);
        return;
    }
    items = std::make_shared<std::vector<E>>();
    f.Remember(node, items, typeid(std::vector<E>));
    ArrayCodec<E>::Fill(*items, f, node, f.GetGraph().nodes[node].valueCount);
}

template <typename C, typename E>
Value ListMemberOf<C, E>::Get(const void* object, Builder& b) const
{
    const std::vector<E>& items = static_cast<const C*>(object)->*member;
    NodeIndex itemsNode = NoNode;
    const Value list =
        b.List(ListCodec<E>::ClassName(b.Owner()), ListCodec<E>::Element(b.Owner()), items.size(), itemsNode);
    const std::uint32_t first = b.GetGraph().nodes[itemsNode].firstValue;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        Value v = Traits<E>::Get(items[i], b);
        b.GetGraph().values[first + i] = v;
    }
    return list;
}

template <typename C, typename E>
void ListMemberOf<C, E>::Set(void* object, Filler& f, const Value& v) const
{
    std::vector<E>& items = static_cast<C*>(object)->*member;
    std::uint32_t size = 0;
    const NodeIndex node = f.List(v, ListCodec<E>::Element(f.Owner()), size);
    if (node == NoNode)
        return items.clear();
    ArrayCodec<E>::Fill(items, f, node, size);
}
} // namespace engine::nrbf::detail
