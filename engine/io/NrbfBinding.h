#pragma once

// The binding between C++ record classes and MS-NRBF class descriptions.
//
// A `Binding` holds one library name (the display name every class record of its files names) and the classes,
// structs and enums registered with it. Each class declares its name on disk, its base (if any) and its own
// members in declaration order, with pointers to members so the compiler checks them:
//
//     enum class ItemKind { Gun, Module };
//     struct Item { virtual ~Item() = default; std::string key; ItemKind kind{}; int price = 0; };
//     struct Gun : Item { int rounds = 0; std::vector<std::shared_ptr<Item>> parts; };
//     struct Bag { struct Point { float x = 0, y = 0; }; Point pos; std::vector<std::shared_ptr<Item>> items;
//                  std::vector<int> numbers; };
//
//     nrbf::Binding binding("Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
//     binding.Enum<ItemKind>("ItemKind");
//     binding.Struct<Bag::Point>("Bag+Point").Member("x", &Bag::Point::x).Member("y", &Bag::Point::y);
//     binding.Class<Item>("Item").Member("key", &Item::key).Member("kind", &Item::kind).Member("price", &Item::price);
//     binding.Class<Gun, Item>("Gun").Member("rounds", &Gun::rounds).Member("parts", &Gun::parts);
//     binding.Class<Bag>("Bag").Member("pos", &Bag::pos).Member("items", &Bag::items)
//         .List("numbers", &Bag::numbers);
//
//     std::vector<std::uint8_t> bytes = binding.Write(bag);
//     std::shared_ptr<Bag> back = binding.Read<Bag>(bytes); // null when the root is another bound class
//
// The on-disk description follows the .NET BinaryFormatter:
// - A derived class lists its own members first, then the public members of its bases (nearest base first),
//   then the private members of its bases (`Access::Private`) named "Base+member".
// - Member types: bool, the fixed-width integers, float, double and char16_t are primitives; std::string (null
//   reads as empty) and std::optional<std::string> (null stays null) are strings; a bound enum is a class
//   record holding `value__`; a bound struct (`Struct`) is a value record written inside its owner;
//   std::shared_ptr<T> of a bound class T is a reference that may be null and may hold any bound class derived
//   from T; a by-value member of a bound class is a reference that is never null.
// - std::vector<E> is an array of E (int[] for int, "Item[]" for std::shared_ptr<Item>); a member declared with
//   `List` is a `System.Collections.Generic.List`1` (members `_items`, `_size`, `_version`, written as a list
//   filled by appending one element at a time). std::shared_ptr<std::vector<E>> is an array that may be null and
//   keeps its identity: two members holding the same vector write one array, and read back as one vector.
// - Objects keep their identity (one object reached twice is written once and read back as one object).
//   Strings are identified by their text: equal texts of one graph are written once.
// - The root and the objects a pointer reaches are written in the formatter's order with its numbering, so a
//   C# program with the same classes writes the same bytes for the same objects (strings interned).
// Reading creates only the classes registered here, matches members by name (members on disk that the class
// does not declare are ignored; a declared member missing on disk is a format error) and checks every value's
// type. `ToGraph` and `FromGraph` give the generic record graph in between (Write does not build it; it writes
// the same bytes as nrbf::Write(ToGraph(root)), and Read builds the objects straight from the bytes where it can,
// with the same result as FromGraph(nrbf::Read(bytes))). The objects one Read creates share a few blocks of
// storage, each freed when the last object in it is. Register every class before the first read or write; a
// binding is used from one thread at a time.

#include "engine/io/NrbfBindingDetail.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::nrbf
{

/// Declares the members of one bound class (see the top of this file).
template <typename T>
class ClassBuilder
{
public:
    explicit ClassBuilder(detail::ClassBinding& cls) : m_cls(cls) {}

    /// Adds the next member in declaration order.
    template <typename M>
    ClassBuilder& Member(std::string name, M T::*member, Access access = Access::Public)
    {
        m_cls.own.push_back({std::move(name), access, std::make_unique<detail::MemberOf<T, M>>(member)});
        return *this;
    }

    /// Adds the next member, written as a `System.Collections.Generic.List`1` of E.
    template <typename E>
    ClassBuilder& List(std::string name, std::vector<E> T::*member, Access access = Access::Public)
    {
        m_cls.own.push_back({std::move(name), access, std::make_unique<detail::ListMemberOf<T, E>>(member)});
        return *this;
    }

private:
    detail::ClassBinding& m_cls;
};

namespace detail
{
/// The calling thread's graph for reading, kept between reads so its storage is reused (a graph grown past a
/// save file's size is released after use). Nested leases get graphs of their own.
class GraphLease
{
public:
    GraphLease();
    ~GraphLease();
    GraphLease(const GraphLease&) = delete;
    GraphLease& operator=(const GraphLease&) = delete;
    Graph& Get() { return *m_graph; }

private:
    Graph* m_graph;
    bool m_owned;
};
} // namespace detail

/// Maps C++ record classes to class descriptions of one library, and writes and reads their object graphs.
class Binding
{
public:
    /// `library`: the display name of the library every bound class belongs to.
    explicit Binding(std::string library);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    const std::string& Library() const { return m_library; }

    /// Binds reference class T (default-constructible) under `name` ("Outer+Inner" for a nested class).
    template <typename T>
    ClassBuilder<T> Class(std::string name)
    {
        static_assert(std::is_default_constructible_v<T>, "a bound class must be default-constructible");
        detail::ClassBinding& cls = Add(std::move(name), typeid(T), false);
        cls.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        cls.createIn = &detail::CreateIn<T>;
        return ClassBuilder<T>(cls);
    }

    /// Binds reference class T derived from the already bound class Base.
    template <typename T, typename Base>
    ClassBuilder<T> Class(std::string name)
    {
        static_assert(std::is_base_of_v<Base, T>, "T must derive from Base");
        RequireBase(typeid(Base), name);
        ClassBuilder<T> builder = Class<T>(std::move(name));
        SetBase(typeid(T), typeid(Base), [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); });
        return builder;
    }

    /// Binds value type T: written inside its owner, never null, never shared.
    template <typename T>
    ClassBuilder<T> Struct(std::string name)
    {
        return ClassBuilder<T>(Add(std::move(name), typeid(T), true));
    }

    /// Binds enum E: written as a class record with one member `value__` of E's underlying type.
    template <typename E>
    void Enum(std::string name)
    {
        static_assert(std::is_enum_v<E>);
        detail::ClassBinding& cls = Add(std::move(name), typeid(E), true);
        cls.isEnum = true;
        cls.enumType = detail::PrimitiveOf<std::underlying_type_t<E>>();
    }

    /// The object graph of `root` (a bound class, or a class derived from one).
    template <typename T>
    Graph ToGraph(const T& root) const
    {
        Graph graph;
        // Graphs of one binding tend to keep their size from one save to the next.
        graph.nodes.reserve(m_nodeHint);
        graph.values.reserve(m_valueHint);
        detail::Builder builder(*this, graph, m_nodeHint);
        Value v;
        if constexpr (std::is_polymorphic_v<T>)
            v = builder.Object(typeid(root), dynamic_cast<const void*>(&root));
        else
            v = builder.Object(typeid(T), &root);
        graph.root = v.node;
        builder.Finish();
        m_nodeHint = std::max(m_nodeHint, graph.nodes.size());
        m_valueHint = std::max(m_valueHint, graph.values.size());
        return graph;
    }

    /// Writes `root` and everything it reaches as one object graph.
    template <typename T>
    void Write(const T& root, std::vector<std::uint8_t>& out) const
    {
        detail::Emitter emitter(*this, out);
        if constexpr (std::is_polymorphic_v<T>)
            emitter.Run(typeid(root), dynamic_cast<const void*>(&root));
        else
            emitter.Run(typeid(T), &root);
    }
    template <typename T>
    std::vector<std::uint8_t> Write(const T& root) const
    {
        std::vector<std::uint8_t> out;
        out.reserve(4096);
        Write(root, out);
        return out;
    }

    /// The root object of `graph` as a T: null when the root is a bound class that is not a T. Throws FormatError
    /// (naming the offset) for an unbound class, a missing member or a value of the wrong type.
    template <typename T>
    std::shared_ptr<T> FromGraph(const Graph& graph) const
    {
        detail::Filler filler(*this, graph);
        return std::static_pointer_cast<T>(filler.Root(typeid(T)));
    }

    /// Reads one object graph and returns its root as a T (see FromGraph). The objects are built straight from
    /// the bytes; a file the direct reader declines (damaged, or of a shape bound writers do not produce) is read
    /// through the generic graph, which gives the same objects or names the fault.
    template <typename T>
    std::shared_ptr<T> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {}) const
    {
        std::shared_ptr<void> root;
        if (detail::LoadDirect(*this, bytes, limits, typeid(T), root))
            return std::static_pointer_cast<T>(root);
        detail::GraphLease graph;
        nrbf::Read(bytes, graph.Get(), limits);
        return FromGraph<T>(graph.Get());
    }

    // For the codecs: lookups of resolved bindings.
    const detail::ClassBinding* Find(const std::type_info& type) const;
    const detail::ClassBinding* Find(std::string_view name) const;
    std::size_t ClassCount() const { return m_classes.size(); }
    /// Unique to this binding and its current set of classes (a new registration changes it).
    std::uint64_t Serial() const { return m_serial; }
    /// Computes every class's on-disk description once after the last registration.
    void Resolve() const;
    /// The container type read by `loader` or written by `writer`, after Resolve; null when no member has it.
    const detail::ArrayKind* Kind(const detail::ArrayLoader& loader) const
    {
        for (const detail::ArrayKind& kind : m_arrayKinds)
        {
            if (kind.loader == &loader)
                return &kind;
        }
        return nullptr;
    }
    const detail::ArrayKind* Kind(const detail::ArrayWriter& writer) const
    {
        for (const detail::ArrayKind& kind : m_arrayKinds)
        {
            if (kind.writer == &writer)
                return &kind;
        }
        return nullptr;
    }

private:
    std::string m_library;
    std::vector<std::unique_ptr<detail::ClassBinding>> m_classes;
    std::unordered_map<std::type_index, detail::ClassBinding*> m_byType;
    std::unordered_map<const std::type_info*, detail::ClassBinding*> m_byTypeInfo;
    std::unordered_map<std::string, detail::ClassBinding*> m_byName;
    mutable std::mutex m_resolveMutex;
    mutable bool m_resolved = false;
    std::uint64_t m_serial = 0;
    mutable std::array<std::pair<const std::type_info*, const detail::ClassBinding*>, 64> m_findCache{};
    mutable std::size_t m_nodeHint = 0;
    mutable std::size_t m_valueHint = 0;
    mutable std::vector<detail::ArrayKind> m_arrayKinds;

    detail::ClassBinding& Add(std::string name, const std::type_info& type, bool valueType);
    void SetBase(std::type_index type, std::type_index base, void* (*upcast)(void*));
    void RequireBase(const std::type_info& base, const std::string& name) const;
};
} // namespace engine::nrbf
