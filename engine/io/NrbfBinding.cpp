/*
 * Turns C++ objects into an NRBF graph of nodes and values, and such a graph back into objects,
 * using a table of bound classes. Classes are added first, bases before the classes derived from
 * them; Resolve then flattens each class with its bases into one member list, which both
 * directions walk in the same order. On the way out, Builder makes a node per object and queues
 * it, and Finish fills the queued nodes. On the way in, Filler's Root creates the root object, and
 * its drain loop fills objects while their members create and queue more. Since pointers are
 * queued and not followed at once, cycles end and long chains do not deepen the call stack.
 */
#include "engine/io/NrbfBinding.h"

#include "engine/core/Exception.h"

#include <atomic>
#include <cstring>
#include <limits>

namespace engine::nrbf
{
namespace
{
// Marks a class that has no index in the graph yet.
constexpr std::uint32_t NoClass = std::numeric_limits<std::uint32_t>::max();
// Size of the on-stack level arrays in both FillMembers methods; SetBase refuses a chain that
// would not fit.
constexpr std::size_t MaxLevels = 16;

/// The class's own name without namespace or outer class: the prefix of its private members in subclasses.
std::string ShortName(const std::string& name)
{
    // The cut is at the last separator of either kind: "Game.Outer+Inner" gives "Inner", and a
    // name without one is returned whole.
    const std::size_t cut = name.find_last_of(".+");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool IsArrayType(const TypeInfo& t)
{
    if (t.binaryType == BinaryType::PrimitiveArray || t.binaryType == BinaryType::StringArray ||
        t.binaryType == BinaryType::ObjectArray)
        return true;
    // An array class is known by its name ending in ']', as in "Game.Item[]". A generic name also
    // ends in ']' because of its argument list, so a name with a backtick is not counted as an
    // array.
    return (t.binaryType == BinaryType::Class || t.binaryType == BinaryType::SystemClass) && !t.className.empty() &&
           t.className.back() == ']' && t.className.find('`') == std::string::npos;
}

std::string Describe(const Graph& graph, const Value& v)
{
    switch (v.kind)
    {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Primitive:
        return PrimitiveTypeName(v.type);
    case Value::Kind::Node:
        break;
    }
    // Must come before the node is looked up: a value may carry an index that no node has, and
    // this text goes into error messages.
    if (v.node >= graph.nodes.size())
        return "an unresolved reference";
    const Node& n = graph.nodes[v.node];
    switch (n.kind)
    {
    case NodeKind::String:
        return "a string";
    case NodeKind::Array:
        return "an array";
    case NodeKind::Class:
        break;
    }
    return "class " + graph.classes[n.info]->name;
}

// Fills `levels` with the object's address as seen by each class of its chain: entry 0 is the
// class itself, entry 1 its base, and so on. Each address comes from the one before it, because a
// base part need not start where the derived object does. FlatMember levels index this array.
void CollectLevels(const detail::ClassBinding& cls, void* object, void** levels)
{
    levels[0] = object;
    std::size_t i = 0;
    for (const detail::ClassBinding* c = &cls; c->base; c = c->base, ++i)
        levels[i + 1] = c->upcast(levels[i]);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Binding

namespace
{
// Shared by all bindings and atomic, so every new binding and every added class takes a number
// that no other binding has had, even across threads.
std::atomic<std::uint64_t> g_serial{0};
} // namespace

Binding::Binding(std::string library) : m_library(std::move(library)), m_serial(++g_serial) {}
Binding::~Binding() = default;

// Both duplicate checks run before anything is stored, so a refused class leaves the binding as it
// was. A name and a C++ type can each be bound only once.
detail::ClassBinding& Binding::Add(std::string name, const std::type_info& typeInfo, bool valueType)
{
    if (m_byName.contains(name))
        throw DuplicateKeyError("NRBF binding: class " + name + " bound twice");
    const std::type_index type(typeInfo);
    if (m_byType.contains(type))
        throw DuplicateKeyError("NRBF binding: C++ type of " + name + " already bound as " + m_byType[type]->name);
    auto cls = std::make_unique<detail::ClassBinding>();
    cls->name = name;
    cls->library = m_library;
    cls->type = type;
    cls->valueType = valueType;
    // The class's position in m_classes; Builder uses it to index its table of graph classes.
    cls->slot = static_cast<std::uint32_t>(m_classes.size());
    cls->typeInfo = &typeInfo;
    // Stays valid when m_classes grows, since the vector holds owning pointers and not the classes
    // themselves. The lookup maps and the caller rely on that.
    detail::ClassBinding& ref = *cls;
    m_byName.emplace(std::move(name), &ref);
    m_byType.emplace(type, &ref);
    m_byTypeInfo.emplace(&typeInfo, &ref);
    m_findCache.fill({nullptr, nullptr});
    m_classes.push_back(std::move(cls));
    std::lock_guard lock(m_resolveMutex);
    // Member lists made earlier do not cover the new class, so the next Resolve has to build them
    // all again.
    m_resolved = false;
    m_serial = ++g_serial;
    return ref;
}

void Binding::RequireBase(const std::type_info& base, const std::string& name) const
{
    const detail::ClassBinding* cls = Find(base);
    if (!cls || cls->valueType)
        throw InvalidOperationError("NRBF binding: bind the base class of " + name + " first");
}

void Binding::SetBase(std::type_index type, std::type_index base, void* (*upcast)(void*))
{
    detail::ClassBinding* cls = m_byType.at(type);
    auto it = m_byType.find(base);
    if (it == m_byType.end() || it->second->valueType)
        throw InvalidOperationError("NRBF binding: bind the base class of " + cls->name + " first");
    // Counts the levels of the base's own chain. The new class adds one more, so a depth of 15
    // still fits the 16 entries that CollectLevels may fill, and 16 is refused.
    std::size_t depth = 1;
    for (const detail::ClassBinding* c = it->second; c->base; c = c->base)
        ++depth;
    if (depth >= MaxLevels)
        throw InvalidOperationError("NRBF binding: class " + cls->name + " derives too deeply");
    cls->base = it->second;
    cls->upcast = upcast;
}

const detail::ClassBinding* Binding::Find(const std::type_info& type) const
{
    // Type descriptions are unique within one program image: look the address up before the type's name, and
    // remember recent answers (a graph asks about a few types many times).
    auto& cached = m_findCache[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % m_findCache.size()];
    if (cached.first == &type)
        return cached.second;
    const detail::ClassBinding* found = nullptr;
    auto fast = m_byTypeInfo.find(&type);
    if (fast != m_byTypeInfo.end())
    {
        found = fast->second;
    }
    else
    {
        // The same type can have a second description at another address, for instance in another
        // shared library. type_index compares the types themselves, so this lookup still finds the
        // class.
        auto it = m_byType.find(std::type_index(type));
        found = it == m_byType.end() ? nullptr : it->second;
    }
    // A miss is not remembered, so a type that is not bound goes through both maps each time.
    if (found)
        cached = {&type, found};
    return found;
}

const detail::ClassBinding* Binding::Find(std::string_view name) const
{
    // A binding holds tens of classes: a scan costs less than making a key.
    for (const auto& cls : m_classes)
    {
        if (cls->name == name)
            return cls.get();
    }
    return nullptr;
}

// Builds everything derived from the bound classes: member lists, dynamic member indexes and
// container kinds. Builder and Filler call it when constructed, and it returns at once if nothing
// was added since the last run. The lock makes threads that arrive together wait for one of them
// to do the work.
void Binding::Resolve() const
{
    std::lock_guard lock(m_resolveMutex);
    if (m_resolved)
        return;
    for (const auto& owned : m_classes)
    {
        detail::ClassBinding& cls = *owned;
        // A new ClassInfo is made instead of changing the previous one, so whoever still shares
        // the old one sees it unchanged.
        auto info = std::make_shared<ClassInfo>(ClassInfo{cls.name, cls.library, {}, {}, true});
        cls.info = info;
        cls.flat.clear();
        // An enum is an object with the single member value__ of its underlying integer type. Its
        // flat list stays empty, so it has no codecs to run; the Enum methods of Builder and
        // Filler handle that one value themselves.
        if (cls.isEnum)
        {
            info->memberNames.push_back("value__");
            info->memberTypes.push_back(TypeInfo::Of(cls.enumType));
            continue;
        }
        std::vector<const detail::ClassBinding*> chain;
        for (const detail::ClassBinding* c = &cls; c; c = c->base)
            chain.push_back(c);
        // Adds one member to the names, the types and the flat list together, so index k means the
        // same member in all three. FillMembers depends on this when it pairs a codec with a
        // value.
        auto add = [&](std::uint32_t level, const detail::ClassBinding::OwnMember& m, std::string name)
        {
            info->memberNames.push_back(std::move(name));
            info->memberTypes.push_back(m.codec->Declared(*this));
            cls.flat.push_back({level, m.codec.get(), m.codec->Dynamic()});
        };
        // Order of the flat list: the class's own members whatever their access, then the public
        // members of each base from nearest to farthest, then the private ones in the same base
        // order.
        for (const auto& m : cls.own)
            add(0, m, m.name);
        for (std::uint32_t level = 1; level < chain.size(); ++level)
        {
            for (const auto& m : chain[level]->own)
            {
                if (m.access == Access::Public)
                    add(level, m, m.name);
            }
        }
        for (std::uint32_t level = 1; level < chain.size(); ++level)
        {
            for (const auto& m : chain[level]->own)
            {
                if (m.access == Access::Private)
                    add(level, m, ShortName(chain[level]->name) + "+" + m.name);
            }
        }
    }
    for (const auto& owned : m_classes)
    {
        detail::ClassBinding& cls = *owned;
        cls.dynamicMembers.clear();
        for (std::uint32_t k = 0; k < cls.flat.size(); ++k)
        {
            if (cls.flat[k].dynamic)
                cls.dynamicMembers.push_back(k);
        }
    }
    // Every container type a member holds, nested arrays included.
    m_arrayKinds.clear();
    for (const auto& owned : m_classes)
    {
        for (const auto& m : owned->own)
        {
            // Inner steps from a container to the one nested in it, so an array of arrays records
            // a kind for each depth. A loader that Kind already answers for is skipped, which
            // keeps a container used by many members from being recorded repeatedly.
            for (const detail::ArrayLoader* loader = m.codec->Elements(); loader; loader = loader->Inner())
            {
                if (Kind(*loader))
                    continue;
                detail::ArrayKind kind;
                kind.loader = loader;
                kind.writer = &loader->Writer();
                kind.element = loader->Element(*this);
                kind.items = detail::ArrayMemberType(kind.element);
                // For an element class "Game.Item" of library "Game" the name is
                // "System.Collections.Generic.List`1[[Game.Item, Game]]".
                kind.listName = "System.Collections.Generic.List`1[[" + detail::QualifiedName(kind.element) + "]]";
                kind.jagged = IsArrayType(kind.element);
                m_arrayKinds.push_back(std::move(kind));
            }
        }
    }
    // Set last: if a codec throws because a member's type is not bound, the flag stays false and
    // the next call starts over, which is why the lists above are cleared first.
    m_resolved = true;
}

namespace detail
{
TypeInfo BoundType(const Binding& binding, const std::type_info& type)
{
    const ClassBinding* cls = binding.Find(type);
    if (!cls)
        throw InvalidOperationError(std::string("NRBF binding: C++ type ") + type.name() + " is not bound");
    return TypeInfo::ClassOf(cls->name, cls->library);
}

// Narrows by plain cast, without a range check: 300 as a Byte becomes 44. A type without its own
// case is written as Int32. Unsigned 64-bit values above the signed range arrive here as negative
// numbers and get their bits back in the UInt64 case.
Value IntegerValue(PrimitiveType type, std::int64_t v)
{
    switch (type)
    {
    case PrimitiveType::SByte:
        return Value::SByte(static_cast<std::int8_t>(v));
    case PrimitiveType::Byte:
        return Value::Byte(static_cast<std::uint8_t>(v));
    case PrimitiveType::Int16:
        return Value::Int16(static_cast<std::int16_t>(v));
    case PrimitiveType::UInt16:
        return Value::UInt16(static_cast<std::uint16_t>(v));
    case PrimitiveType::UInt32:
        return Value::UInt32(static_cast<std::uint32_t>(v));
    case PrimitiveType::Int64:
        return Value::Int64(v);
    case PrimitiveType::UInt64:
        return Value::UInt64(static_cast<std::uint64_t>(v));
    default:
        return Value::Int32(static_cast<std::int32_t>(v));
    }
}

// The reverse of IntegerValue. The largest UInt64 comes out as -1, which IntegerValue turns back
// into the same bits. Null, nodes and primitives that are not integers give false and leave `out`
// untouched.
bool IntegerOf(const Value& v, std::int64_t& out)
{
    if (v.kind != Value::Kind::Primitive)
        return false;
    switch (v.type)
    {
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
        out = v.integer;
        return true;
    case PrimitiveType::Byte:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
        out = static_cast<std::int64_t>(v.unsignedInteger);
        return true;
    default:
        return false;
    }
}

// The declared type of an array with this element. Primitives, strings and plain objects have
// array types of their own; anything else, arrays included, is named by adding "[]", so
// "Game.Item" gives "Game.Item[]" in the element's library.
TypeInfo ArrayMemberType(const TypeInfo& element)
{
    switch (element.binaryType)
    {
    case BinaryType::Primitive:
        return TypeInfo::ArrayOf(element.primitive);
    case BinaryType::String:
        return TypeInfo::Of(BinaryType::StringArray);
    case BinaryType::Object:
        return TypeInfo::Of(BinaryType::ObjectArray);
    default:
        return TypeInfo::ClassOf(FullTypeName(element) + "[]", element.library);
    }
}

std::string QualifiedName(const TypeInfo& element)
{
    // Only a Class element names its own library; every other kind is taken to come from the
    // system library.
    if (element.binaryType == BinaryType::Class)
        return element.className + ", " + element.library;
    return FullTypeName(element) + ", " + std::string(SystemLibrary);
}

// ---------------------------------------------------------------------------------------------------------------
// GraphLease

namespace
{
// One graph per thread is used again from lease to lease, so its buffers need not be allocated for
// each read.
thread_local Graph t_readGraph;
thread_local bool t_readGraphBusy = false;
} // namespace

GraphLease::GraphLease() : m_graph(&t_readGraph), m_owned(false)
{
    // A lease taken while this thread already holds one gets a separate graph on the heap, as the
    // outer lease is still using the shared one.
    if (t_readGraphBusy)
    {
        m_graph = new Graph();
        m_owned = true;
    }
    t_readGraphBusy = true;
}

GraphLease::~GraphLease()
{
    // Returns without touching the busy flag, which still belongs to the outer lease. A lease has
    // to end on the thread that took it, because the flag cleared below is that thread's own.
    if (m_owned)
    {
        delete m_graph;
        return;
    }
    t_readGraphBusy = false;
    // After an unusually large read, more than 65536 values of capacity, the graph is replaced by
    // an empty one so the thread does not hold on to the memory. Otherwise it is left as it is,
    // contents included.
    constexpr std::size_t KeepValues = 1u << 16;
    if (m_graph->values.capacity() > KeepValues)
        *m_graph = Graph();
}

// ---------------------------------------------------------------------------------------------------------------
// AddressMap

std::size_t AddressMap::Slot(const void* key) const
{
    // Gives the slot holding `key`, or the free slot where it would go. Addresses share their low
    // bits through alignment, so the bits are mixed before the mask picks a start. The mask needs
    // a power-of-two table size, and the probing loop ends only because Insert keeps at least half
    // of the slots free.
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(key);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    std::size_t i = h & (m_slots.size() - 1);
    while (m_slots[i].first && m_slots[i].first != key)
        i = (i + 1) & (m_slots.size() - 1);
    return i;
}

void AddressMap::Reserve(std::size_t count)
{
    // Picks the smallest power of two, from 64 up, with two slots per expected entry: 100 gives
    // 256, and 100 inserts then cause no growth. It acts on an empty map only, since assigning the
    // slots would drop existing entries.
    std::size_t size = 64;
    while (size < count * 2)
        size *= 2;
    if (size > m_slots.size() && m_count == 0)
        m_slots.assign(size, {nullptr, NoNode});
}

void TextMap::Reserve(std::size_t count)
{
    std::size_t size = 64;
    while (size < count * 2)
        size *= 2;
    if (size > m_slots.size() && m_count == 0)
        m_slots.assign(size, Slot{});
}

// Finds the text or adds it, and returns its node for the caller to read or set. The reference
// holds only until the next call, which may move the slots to a larger table.
NodeIndex& TextMap::At(std::string_view text)
{
    // Growing comes before the search, as an empty table cannot be probed. With 64 slots, the call
    // made when 32 are in use doubles the table to 128; the nested calls that put the old entries
    // back are then well below the limit and do not grow it again.
    if ((m_count + 1) * 2 > m_slots.size())
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        m_count = 0;
        for (const Slot& s : old)
        {
            if (s.used)
                At(s.text) = s.node;
        }
    }
    // The length is part of the seed because the tail is padded with zeros: without it "a" and "a"
    // followed by a zero byte would hash alike.
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8)
    {
        std::uint64_t chunk;
        // Copied and not read through a cast, since the text may start at any address. A text of
        // 20 bytes takes two rounds here and leaves 4 bytes for the tail.
        std::memcpy(&chunk, text.data() + at, 8);
        h = (h ^ chunk) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31;
    }
    std::uint64_t tail = 0;
    if (at < text.size())
        std::memcpy(&tail, text.data() + at, text.size() - at);
    h = (h ^ tail) * 0x94D049BB133111EBULL;
    h ^= h >> 29;
    // The upper half is folded in because the mask keeps only low bits.
    std::size_t i = (h ^ (h >> 32)) & (m_slots.size() - 1);
    while (m_slots[i].used && m_slots[i].text != text)
        i = (i + 1) & (m_slots.size() - 1);
    if (!m_slots[i].used)
    {
        m_slots[i].used = true;
        m_slots[i].text = text;
        ++m_count;
    }
    return m_slots[i].node;
}

NodeIndex AddressMap::Find(const void* key) const
{
    // An empty table has no slot to probe, and its size minus one would not be a usable mask.
    if (m_slots.empty())
        return NoNode;
    const auto& slot = m_slots[Slot(key)];
    return slot.first ? slot.second : NoNode;
}

// Adds the key, or replaces the node of a key already present without counting it again. `key`
// must not be null, as a null key marks a free slot.
void AddressMap::Insert(const void* key, NodeIndex node)
{
    if ((m_count + 1) * 2 > m_slots.size())
    {
        std::vector<std::pair<const void*, NodeIndex>> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(64, old.size() * 2), {nullptr, NoNode});
        m_count = 0;
        for (const auto& [k, v] : old)
        {
            if (k)
                Insert(k, v);
        }
    }
    auto& slot = m_slots[Slot(key)];
    if (!slot.first)
        ++m_count;
    slot = {key, node};
}

// ---------------------------------------------------------------------------------------------------------------
// Builder

Builder::Builder(const Binding& binding, Graph& graph, std::size_t expectedObjects) : m_binding(binding), m_graph(graph)
{
    // Has to come first: the class infos and flat lists used below exist only after it. The
    // expected object count merely sizes the maps, which grow if it proves too low.
    binding.Resolve();
    m_classIndex.assign(binding.ClassCount(), NoClass);
    m_objects.Reserve(expectedObjects);
    m_shared.Reserve(expectedObjects / 8);
    m_strings.Reserve(expectedObjects / 2);
}

std::uint32_t Builder::ClassIndex(const ClassBinding& cls)
{
    // The class enters the graph the first time a node needs it, and later nodes of that class use
    // the same index.
    std::uint32_t& index = m_classIndex[cls.slot];
    if (index == NoClass)
        index = m_graph.AddClass(cls.info);
    return index;
}

Value Builder::String(const std::string& text)
{
    // Equal texts share one string node. The reference is still valid after AddString, which
    // changes the graph and not this map.
    NodeIndex& node = m_strings.At(text);
    if (node == NoNode)
        node = m_graph.AddString(text);
    return Value::Ref(node);
}

// Gives the object's node, making it on the first visit. `mostDerived` must be the address of the
// whole object, so that pointers to different base parts of it lead to one node. The node is
// recorded before its members are read, so a cycle back to the object finds it. The object must
// stay alive until Finish reads it.
Value Builder::Object(const std::type_info& type, const void* mostDerived)
{
    const NodeIndex known = m_objects.Find(mostDerived);
    if (known != NoNode)
        return Value::Ref(known);
    const ClassBinding* cls = m_binding.Find(type);
    if (!cls || cls->valueType)
        throw InvalidOperationError(std::string("NRBF binding: C++ type ") + type.name() +
                                    (cls ? " is a value type held by pointer" : " is not a bound class"));
    const NodeIndex node = m_graph.AddObject(ClassIndex(*cls), false);
    m_objects.Insert(mostDerived, node);
    m_pending.push_back({node, cls, mostDerived});
    return Value::Ref(node);
}

Value Builder::Aggregate(const std::type_info& type, const void* object)
{
    const ClassBinding* cls = m_binding.Find(type);
    if (!cls)
        throw InvalidOperationError(std::string("NRBF binding: C++ type ") + type.name() + " is not bound");
    // An object of a reference class keeps its identity even when held by value, so it goes
    // through the address map and the queue.
    if (!cls->valueType)
        return Object(type, object);
    // A value type gets a new node each time and is filled at once. It is not looked up by
    // address, because a struct and its first member can share one.
    const NodeIndex node = m_graph.AddObject(ClassIndex(*cls), true);
    FillMembers(node, *cls, object);
    return Value::Ref(node);
}

Value Builder::Enum(const std::type_info& type, std::int64_t value)
{
    const ClassBinding* cls = m_binding.Find(type);
    if (!cls || !cls->isEnum)
        throw InvalidOperationError(std::string("NRBF binding: enum ") + type.name() + " is not bound");
    const NodeIndex node = m_graph.AddObject(ClassIndex(*cls), true);
    // An enum node has one value, value__, so it is written directly without codecs.
    m_graph.values[m_graph.nodes[node].firstValue] = IntegerValue(cls->enumType, value);
    return Value::Ref(node);
}

NodeIndex Builder::NewArray(const TypeInfo& element, std::size_t count)
{
    ArrayInfo info;
    // An array whose elements are themselves arrays is recorded as jagged.
    info.shape = IsArrayType(element) ? ArrayShape::Jagged : ArrayShape::Single;
    info.lengths.push_back(static_cast<std::int32_t>(count));
    info.element = element;
    return m_graph.AddArray(std::move(info));
}

NodeIndex Builder::Shared(const void* key) const
{
    return m_shared.Find(key);
}

void Builder::Remember(const void* key, NodeIndex node)
{
    m_shared.Insert(key, node);
}

// Makes the list object and the array behind it, and hands the array back in `items` for the
// caller to fill. Five elements give an array of 8 with _size 5; the slots past the size stay as
// NewArray made them.
Value Builder::List(const std::string& className, const TypeInfo& element, std::size_t size, NodeIndex& items)
{
    auto [it, inserted] = m_listClasses.try_emplace(className, NoClass);
    if (inserted)
    {
        it->second = m_graph.AddClass(ClassInfo{
            className,
            {},
            {"_items", "_size", "_version"},
            {ArrayMemberType(element), TypeInfo::Of(PrimitiveType::Int32), TypeInfo::Of(PrimitiveType::Int32)},
            true});
    }
    const NodeIndex list = m_graph.AddObject(it->second);
    // As a list filled by appending: capacity 0, then 4, doubling; an empty list shares the one empty array.
    std::size_t capacity = 0;
    if (size > 0)
    {
        capacity = 4;
        while (capacity < size)
            capacity *= 2;
        items = NewArray(element, capacity);
    }
    else
    {
        auto [empty, isNew] = m_emptyArrays.try_emplace(className, NoNode);
        if (isNew)
            empty->second = NewArray(element, 0);
        items = empty->second;
    }
    const std::uint32_t first = m_graph.nodes[list].firstValue;
    m_graph.values[first] = Value::Ref(items);
    m_graph.values[first + 1] = Value::Int32(static_cast<std::int32_t>(size));
    // The third value is _version: as many changes as there were appends.
    m_graph.values[first + 2] = Value::Int32(static_cast<std::int32_t>(size));
    return Value::Ref(list);
}

void Builder::FillMembers(NodeIndex node, const ClassBinding& cls, const void* object)
{
    void* levels[MaxLevels];
    // The const is cast away only because the upcast functions take a plain pointer; the codecs'
    // Get then reads from these addresses.
    CollectLevels(cls, const_cast<void*>(object), levels);
    const std::uint32_t first = m_graph.nodes[node].firstValue;
    for (std::size_t k = 0; k < cls.flat.size(); ++k)
    {
        // Get can add nodes and so make the value array grow. It finishes before the slot is
        // indexed, and only the index `first` is kept across the call, not a reference.
        const Value v = cls.flat[k].codec->Get(levels[cls.flat[k].level], *this);
        m_graph.values[first + k] = v;
    }
}

void Builder::Finish()
{
    // Get may queue more objects while the loop runs, so it goes by index and checks the size each
    // round. The entry is copied because growth would move it.
    for (std::size_t i = 0; i < m_pending.size(); ++i)
    {
        const Pending p = m_pending[i];
        FillMembers(p.node, *p.cls, p.object);
    }
    m_pending.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Filler

Filler::Filler(const Binding& binding, const Graph& graph) : m_binding(binding), m_graph(graph)
{
    binding.Resolve();
    // These tables have an entry per node or per class of the graph and are not resized later, so
    // the graph must not change while the Filler is in use.
    m_objects.resize(graph.nodes.size());
    m_objectClass.assign(graph.nodes.size(), nullptr);
    m_containerType.assign(graph.nodes.size(), nullptr);
    m_classOf.assign(graph.classes.size(), nullptr);
    m_memberMap.resize(graph.classes.size());
    m_mapped.assign(graph.classes.size(), false);
}

void Filler::Fail(const std::string& what) const
{
    std::string message = "NRBF: ";
    // The place is added only while a node is being filled, giving for example "NRBF: class
    // Game.Gun at offset 120, member ammo: expected a string, found an array".
    if (m_node < m_graph.nodes.size())
    {
        const Node& n = m_graph.nodes[m_node];
        message += "class " + m_graph.classes[n.info]->name + " at offset " + std::to_string(n.offset);
        if (m_member)
            message += std::string(", member ") + m_member;
        message += ": ";
    }
    throw FormatError(message + what);
}

void Filler::FailExpect(const Value& v, PrimitiveType type) const
{
    Fail(std::string("expected ") + PrimitiveTypeName(type) + ", found " + Describe(m_graph, v));
}

// Null stands for a null string, which differs from an empty one. The pointer leads into the
// graph's own texts and lives no longer than they do.
const std::string* Filler::String(const Value& v)
{
    if (v.IsNull())
        return nullptr;
    if (!v.IsNode() || m_graph.nodes[v.node].kind != NodeKind::String)
        Fail("expected a string, found " + Describe(m_graph, v));
    return &m_graph.texts[m_graph.nodes[v.node].info];
}

const ClassBinding& Filler::ClassOfNode(NodeIndex node)
{
    const Node& n = m_graph.nodes[node];
    if (n.kind != NodeKind::Class)
        Fail("expected an object, found " + Describe(m_graph, Value::Ref(node)));
    // Remembered per graph class, so the search by name happens once however many nodes the class
    // has. Only the class name is matched, not its library.
    const ClassBinding*& cls = m_classOf[n.info];
    if (!cls)
    {
        cls = m_binding.Find(m_graph.classes[n.info]->name);
        if (!cls)
        {
            throw FormatError("NRBF: unknown class " + m_graph.classes[n.info]->name + " at offset " +
                              std::to_string(n.offset));
        }
    }
    return *cls;
}

void Filler::Create(NodeIndex node)
{
    const ClassBinding& cls = ClassOfNode(node);
    if (cls.valueType)
        Fail("value type " + cls.name + " where an object is expected");
    m_objects[node] = cls.create();
    m_objectClass[node] = &cls;
    // The object exists but its members are still unread; Drain fills them. Storing it first lets
    // members that point back to it get this same object.
    m_pending.push_back({node, &cls, m_objects[node].get()});
}

std::shared_ptr<void> Filler::Object(const std::type_info& target, const Value& v)
{
    if (v.IsNull())
        return nullptr;
    if (!v.IsNode())
        Fail("expected an object, found " + Describe(m_graph, v));
    if (m_graph.nodes[v.node].kind != NodeKind::Class)
        Fail("expected an object, found " + Describe(m_graph, v));
    if (!m_objects[v.node])
        Create(v.node);
    const std::shared_ptr<void>& object = m_objects[v.node];
    const ClassBinding* cls = m_objectClass[v.node];
    void* p = object.get();
    const ClassBinding* c = cls;
    const ClassBinding* wantedClass = m_binding.Find(target);
    // Climbs from the object's real class to the wanted one, adjusting the pointer at each step.
    // If the wanted class is not among the bases, or the target type is not bound, the walk runs
    // off the end and fails below.
    while (c && c != wantedClass)
    {
        p = c->upcast ? c->upcast(p) : nullptr;
        c = c->base;
    }
    if (!c)
    {
        const ClassBinding* wanted = m_binding.Find(target);
        Fail("class " + cls->name + " is not a " + (wanted ? wanted->name : std::string(target.name())));
    }
    // Shares ownership with the stored object but points at its base part, so the whole object is
    // still what gets destroyed in the end.
    return std::shared_ptr<void>(object, p);
}

void Filler::Aggregate(const std::type_info& type, void* object, const Value& v)
{
    const ClassBinding* cls = m_binding.Find(type);
    if (!cls)
        throw InvalidOperationError(std::string("NRBF binding: C++ type ") + type.name() + " is not bound");
    // A null leaves an embedded object of a reference class as it was constructed. For a value
    // type null is not allowed and fails in the next check.
    if (v.IsNull() && !cls->valueType)
        return;
    if (!v.IsNode())
        Fail("expected class " + cls->name + ", found " + Describe(m_graph, v));
    const ClassBinding& actual = ClassOfNode(v.node);
    // The class must match exactly: the object is already there with a fixed type, so a subclass
    // cannot take its place.
    if (&actual != cls)
        Fail("expected class " + cls->name + ", found " + actual.name);
    FillMembers(v.node, *cls, object);
}

std::int64_t Filler::Enum(const std::type_info& type, const Value& v)
{
    const ClassBinding* cls = m_binding.Find(type);
    if (!cls)
        throw InvalidOperationError(std::string("NRBF binding: enum ") + type.name() + " is not bound");
    // The order of the tests matters: the node is looked up only once the value is known to be a
    // node, and its class only once the node is known to be a class.
    if (!v.IsNode() || m_graph.nodes[v.node].kind != NodeKind::Class || &ClassOfNode(v.node) != cls)
        Fail("expected enum " + cls->name + ", found " + Describe(m_graph, v));
    const Value& inner = m_graph.values[m_graph.nodes[v.node].firstValue + MemberMap(v.node, *cls)[0]];
    std::int64_t out = 0;
    if (!IntegerOf(inner, out))
        Fail("enum " + cls->name + " without an integer value__");
    return out;
}

NodeIndex Filler::Array(const Value& v, const TypeInfo& element)
{
    if (v.IsNull())
        return NoNode;
    if (!v.IsNode() || m_graph.nodes[v.node].kind != NodeKind::Array)
        Fail("expected an array, found " + Describe(m_graph, v));
    const ArrayInfo& info = m_graph.ArrayOf(v.node);
    if (info.lengths.size() != 1)
        Fail("expected a one-dimensional array");
    const TypeInfo& found = info.element;
    // Class and system class elements are compared by name alone, so a different library or one
    // kind in place of the other is accepted. Other elements must agree in both kind and primitive
    // type.
    const bool classes = (found.binaryType == BinaryType::Class || found.binaryType == BinaryType::SystemClass) &&
                         (element.binaryType == BinaryType::Class || element.binaryType == BinaryType::SystemClass);
    const bool fits = classes ? found.className == element.className
                              : found.binaryType == element.binaryType && found.primitive == element.primitive;
    if (!fits)
        Fail("expected an array of " + FullTypeName(element) + ", found one of " + FullTypeName(found));
    return v.node;
}

// Array nodes are never class objects: their containers share the table of created objects.
std::shared_ptr<void> Filler::Shared(NodeIndex node, const std::type_info& type) const
{
    // The container is stored without its type, so it may be handed out again only for the type it
    // was made as. An array not loaded yet gives an empty pointer.
    if (m_objects[node] && m_containerType[node] != &type)
        Fail("an array shared by members of different types");
    return m_objects[node];
}

void Filler::Remember(NodeIndex node, std::shared_ptr<void> container, const std::type_info& type)
{
    m_objects[node] = std::move(container);
    m_containerType[node] = &type;
}

NodeIndex Filler::List(const Value& v, const TypeInfo& element, std::uint32_t& size)
{
    // Set before anything else, so a null list reads as zero elements.
    size = 0;
    if (v.IsNull())
        return NoNode;
    if (!v.IsNode() || m_graph.nodes[v.node].kind != NodeKind::Class ||
        !m_graph.ClassOf(v.node).name.starts_with("System.Collections.Generic.List`1"))
        Fail("expected a list, found " + Describe(m_graph, v));
    const Value* items = m_graph.Member(v.node, "_items");
    const Value* count = m_graph.Member(v.node, "_size");
    if (!items || !count)
        Fail("a list without _items and _size");
    Expect(*count, PrimitiveType::Int32);
    const NodeIndex node = Array(*items, element);
    const std::uint32_t capacity = node == NoNode ? 0 : m_graph.nodes[node].valueCount;
    // _size must lie within the array: 5 of 8 is normal and the last three are ignored, while 9 of
    // 8 fails. With a null _items the capacity is 0, so only a size of 0 passes.
    if (count->integer < 0 || static_cast<std::uint64_t>(count->integer) > capacity)
        Fail("list size " + std::to_string(count->integer) + " outside its " + std::to_string(capacity) + " items");
    size = static_cast<std::uint32_t>(count->integer);
    return node;
}

// Maps each bound member to its position in the file's class, by name, so the file may order them
// differently. Bound members ammo and name against a file with name, level and ammo give 2 and 0;
// the extra level is ignored, while a missing member fails. The map is worked out once per graph
// class.
const std::vector<std::int32_t>& Filler::MemberMap(NodeIndex node, const ClassBinding& cls)
{
    const std::uint32_t ci = m_graph.nodes[node].info;
    if (!m_mapped[ci])
    {
        const ClassInfo& onDisk = *m_graph.classes[ci];
        std::vector<std::int32_t>& map = m_memberMap[ci];
        map.clear();
        for (const std::string& name : cls.info->memberNames)
        {
            std::int32_t found = -1;
            for (std::size_t j = 0; j < onDisk.memberNames.size() && found < 0; ++j)
            {
                if (onDisk.memberNames[j] == name)
                    found = static_cast<std::int32_t>(j);
            }
            if (found < 0)
                Fail("member " + name + " missing");
            map.push_back(found);
        }
        m_mapped[ci] = true;
    }
    return m_memberMap[ci];
}

void Filler::FillMembers(NodeIndex node, const ClassBinding& cls, void* object)
{
    // A codec may fill an embedded object and so enter this method again. Saving the place and
    // restoring it at the end makes later errors name the outer object and member.
    const NodeIndex outerNode = m_node;
    const char* outerMember = m_member;
    m_node = node;
    m_member = nullptr;
    // Comes after m_node is set, so an error about a missing member names this class and its
    // offset.
    const std::vector<std::int32_t>& map = MemberMap(node, cls);
    void* levels[MaxLevels];
    CollectLevels(cls, object, levels);
    const std::uint32_t first = m_graph.nodes[node].firstValue;
    for (std::size_t k = 0; k < cls.flat.size(); ++k)
    {
        m_member = cls.info->memberNames[k].c_str();
        // `first + map[k]` is the file's position for bound member k, and the level picks the base
        // part that the member lives in.
        cls.flat[k].codec->Set(levels[cls.flat[k].level], *this, m_graph.values[first + map[k]]);
    }
    m_node = outerNode;
    m_member = outerMember;
}

void Filler::Drain()
{
    // Set may create and queue further objects, so the list can grow during the loop; the index
    // and the copied entry stay good when it does.
    for (std::size_t i = 0; i < m_pending.size(); ++i)
    {
        const Pending p = m_pending[i];
        FillMembers(p.node, *p.cls, p.object);
    }
    m_pending.clear();
}

std::shared_ptr<void> Filler::Root(const std::type_info& target)
{
    if (m_graph.root >= m_graph.nodes.size())
        throw FormatError("NRBF: the graph has no root object");
    const ClassBinding& cls = ClassOfNode(m_graph.root);
    // A root of another bound class gives null and not an error, and this is settled before any
    // object is created. A root of an unknown class has already thrown above.
    bool isTarget = false;
    for (const ClassBinding* c = &cls; c && !isTarget; c = c->base)
        isTarget = c->type == std::type_index(target);
    if (!isTarget)
        return nullptr;
    std::shared_ptr<void> root = Object(target, Value::Ref(m_graph.root));
    // Object only creates the root; its members, and everything they lead to, are filled here
    // before the caller gets it.
    Drain();
    return root;
}
} // namespace detail
} // namespace engine::nrbf
