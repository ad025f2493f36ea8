// The binding's direct reader: bound objects built straight from the bytes in one pass. Forward references are
// kept as waiters on the id they name and patched when that record arrives; every table lives in storage kept by
// the thread, so a read allocates little beyond the objects themselves. Whatever it does not handle, or finds
// wrong, it declines (see Loader in NrbfBindingDetail.h); the graph reader then reads the file and names the
// fault, so the checks here only have to be at least as strict as the graph reader's and the filler's.
#include "engine/io/NrbfBinding.h"
#include "engine/io/NrbfRecordTypes.h"

#include <atomic>
#include <new>
#include <utility>

namespace engine::nrbf::detail
{
namespace
{
using Record = RecordType;

constexpr std::uint32_t None = 0xFFFFFFFFu;
constexpr std::string_view ListPrefix = "System.Collections.Generic.List`1";

bool IsClassRecord(std::uint8_t record)
{
    return record == ClassWithId || record == SystemClassWithMembersAndTypes || record == ClassWithMembersAndTypes;
}

bool IsArrayRecord(std::uint8_t record)
{
    return record == BinaryArray || record == ArraySinglePrimitive || record == ArraySingleObject ||
           record == ArraySingleString;
}

bool IsInteger(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::SByte:
    case PrimitiveType::Byte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
        return true;
    default:
        return false;
    }
}

/// Bytes of one value; 0 for Char and Decimal, whose size varies.
std::size_t FixedSize(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
        return 0;
    default:
        return 8;
    }
}

bool IsClassType(BinaryType type)
{
    return type == BinaryType::Class || type == BinaryType::SystemClass;
}

void CollectLevels(const ClassBinding& cls, void* object, void** levels)
{
    levels[0] = object;
    std::size_t i = 0;
    for (const ClassBinding* c = &cls; c->base; c = c->base, ++i)
        levels[i + 1] = c->upcast(levels[i]);
}
} // namespace

namespace
{
struct PlanMember
{
    const MemberCodec* codec; ///< the bound member it sets; null when the class does not declare it
    std::uint8_t level;       ///< the level of `codec`'s class in the object (0 = the most derived)
    BinaryType type;
    PrimitiveType primitive;
};

enum class Slot : std::uint8_t
{
    Free,
    Forward, ///< referred to, not yet read
    Object,  ///< a created object: index into State::objects
    String,  ///< index into State::strings
    Array,   ///< index into State::arrays
    Other,   ///< read, but nothing a bound member may refer to
};

enum WaitKind : std::uint8_t
{
    WaitObject,       ///< a std::shared_ptr of a bound class
    WaitVector,       ///< a vector filled with the array's first `limit` elements
    WaitSharedVector, ///< a std::shared_ptr<std::vector<E>> sharing the array's container
    WaitListObject,   ///< a list member waiting for its list object
    WaitTypeCheck,    ///< an empty list whose items array must still fit its element type
};

struct Waiter
{
    void* slot;
    const void* handler; ///< WaitObject: the target ClassBinding; the others: the ArrayLoader
    union
    {
        AssignFn assign;     ///< WaitObject
        std::uint32_t limit; ///< WaitVector: the elements to read (None for all)
    };
    std::uint32_t next;
    std::uint8_t kind;
};
static_assert(sizeof(Waiter) == 32);

/// A created object or container. An object goes to the first member that refers to it: the table then keeps
/// that member's slot, to share the object with later references, instead of a reference of its own.
struct Owned
{
    std::shared_ptr<void> object; ///< empty once moved to `slot`
    void* raw;                    ///< the most derived object
    const ClassBinding* cls;      ///< null for an array's container
    void* slot = nullptr;
    AssignFn assign = nullptr;
};

struct ArrayNode
{
    BinaryType type;
    PrimitiveType primitive;
    std::string_view className;
    std::uint32_t count;
    const ArrayLoader* shared; ///< the reader of the shared container, or null
    std::uint32_t owned;       ///< the container in State::objects
};

/// Storage handed out in pieces that stay put until Reset; its chunks are kept from one read to the next.
template <typename T, std::size_t ChunkSize>
class Arena
{
public:
    T* Take(std::size_t n)
    {
        while (m_chunk < m_chunks.size())
        {
            if (m_used + n <= m_sizes[m_chunk])
            {
                T* p = m_chunks[m_chunk].get() + m_used;
                m_used += n;
                return p;
            }
            ++m_chunk;
            m_used = 0;
        }
        const std::size_t size = std::max(ChunkSize, n);
        m_chunks.push_back(std::make_unique<T[]>(size));
        m_sizes.push_back(size);
        m_used = n;
        return m_chunks.back().get();
    }
    void Reset() { m_chunk = 0, m_used = 0; }
    std::size_t Capacity() const
    {
        std::size_t total = 0;
        for (std::size_t size : m_sizes)
            total += size;
        return total;
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::vector<std::size_t> m_sizes;
    std::size_t m_chunk = 0;
    std::size_t m_used = 0;
};
} // namespace

struct Loader::Plan
{
    enum class Kind : std::uint8_t
    {
        Bound, ///< a bound class or struct whose members all map
        Enum,  ///< a bound enum with an integer value__
        List,  ///< a generic list with _items and an Int32 _size
        Other, ///< anything else: read past, never created
    };
    const ClassBinding* cls = nullptr;
    const PlanMember* members = nullptr;
    std::uint32_t count = 0;
    Kind kind = Kind::Other;
    PrimitiveType enumType = PrimitiveType::None;
    std::int32_t special = -1; ///< Enum: the index of value__; List: the index of _items
    std::int32_t size = -1;    ///< List: the index of _size
};

/// What a positive id names. Negative ids name value records, which nothing refers to (see DefineAny).
struct Loader::Entry
{
    std::uint32_t generation = 0;
    std::uint32_t index = 0;
    std::uint32_t waiters = None;
    Slot slot = Slot::Free;
};

/// A class description built in an earlier read: files of one binding repeat their class records byte for byte.
struct CachedPlan
{
    std::uint64_t serial = 0; ///< of the binding
    std::uint64_t nameHash = 0;
    std::uint8_t record = 0;
    std::vector<std::uint8_t> bytes;       ///< the record from its name to its end
    std::vector<std::uint32_t> libraryIds; ///< offsets in `bytes` of the library ids it names
    std::vector<PlanMember> members;
    Loader::Plan plan; ///< its members are `members`
};

std::uint64_t HashName(std::string_view name)
{
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return h;
}

struct Loader::State
{
    std::vector<Entry> ids;
    std::uint32_t generation = 0;
    std::vector<Waiter> waiters;
    std::vector<Owned> objects;
    std::vector<std::string_view> strings;
    std::vector<ArrayNode> arrays;
    /// Ids of class records to their descriptions, open addressing (id 0, never defined, marks a free slot).
    std::vector<std::pair<std::int32_t, const Plan*>> metadata = std::vector<std::pair<std::int32_t, const Plan*>>(64);
    std::size_t metadataCount = 0;
    Arena<Plan, 64> plans;
    Arena<PlanMember, 1024> members;
    std::vector<std::string_view> names;
    std::vector<std::uint32_t> libraryIds;
    std::vector<std::pair<std::int32_t, std::string_view>> libraries;
    std::vector<std::unique_ptr<CachedPlan>> planCache;

    void Begin()
    {
        if (++generation == 0)
        {
            for (Entry& e : ids)
                e.generation = 0;
            generation = 1;
        }
        if (metadataCount > 0)
            std::fill(metadata.begin(), metadata.end(), std::pair<std::int32_t, const Plan*>{0, nullptr});
        metadataCount = 0;
        waiters.clear();
        objects.clear();
        strings.clear();
        arrays.clear();
        plans.Reset();
        members.Reset();
        libraries.clear();
        if (planCache.size() > 64) // plans of many bindings or shapes: start afresh
            planCache.clear();
    }

    void End()
    {
        objects.clear(); // the objects now belong to their holders
        // Tables grown past a save file's size are released after use.
        constexpr std::size_t Keep = 1u << 16;
        if (ids.capacity() > Keep || waiters.capacity() > Keep || members.Capacity() > Keep ||
            strings.capacity() > Keep || arrays.capacity() > Keep || metadata.capacity() > Keep)
            *this = State{};
    }
};

void Loader::Decline()
{
    throw Declined{};
}

Loader::Loader(const Binding& binding, std::span<const std::uint8_t> bytes, const ReadLimits& limits, State& state,
               ObjectArena& arena)
    : m_binding(binding), m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size()),
      m_limits(limits), m_state(state), m_arena(arena), m_keyLimit(bytes.size() / 4 + 64)
{
    m_state.Begin();
    m_ids = m_state.ids.data();
    m_idCount = m_state.ids.size();
    m_generation = m_state.generation;
}

[[gnu::always_inline]] inline const ClassBinding* Loader::Bound(const std::type_info& type)
{
    auto& cached = m_bound[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % m_bound.size()];
    if (cached.first != &type)
        cached = {&type, m_binding.Find(type)};
    return cached.second;
}

// ---------------------------------------------------------------------------------------------------------------
// Ids

[[gnu::always_inline]] inline std::uint32_t Loader::Key(std::int32_t id)
{
    // Only records of reference objects, strings and arrays may be referred to, and writers give them positive
    // ids; a reference to anything else is left to the graph reader.
    if (id <= 0) [[unlikely]]
        Decline();
    const auto key = static_cast<std::uint32_t>(id);
    if (key >= m_idCount) [[unlikely]]
        return Grow(key);
    Entry& e = m_ids[key];
    if (e.generation != m_generation)
        e = Entry{m_generation, 0, None, Slot::Free};
    return key;
}

std::uint32_t Loader::Grow(std::uint64_t key)
{
    // Writers number records densely; a sparse numbering is left to the graph reader.
    if (key >= m_keyLimit)
        Decline();
    std::vector<Entry>& ids = m_state.ids;
    ids.resize(std::max<std::size_t>(key + 1, std::min<std::size_t>(m_keyLimit, ids.size() * 2 + 64)));
    m_ids = ids.data();
    m_idCount = ids.size();
    m_ids[key] = Entry{m_generation, 0, None, Slot::Free};
    return static_cast<std::uint32_t>(key);
}

[[gnu::always_inline]] inline std::uint32_t Loader::DefineKey(std::uint32_t key, std::int32_t)
{
    Entry& e = m_ids[key];
    if (e.slot == Slot::Forward)
        --m_unresolved;
    else if (e.slot != Slot::Free) [[unlikely]]
        Decline(); // a duplicate id
    e.slot = Slot::Other;
    return key;
}

std::uint32_t Loader::Define(std::int32_t id)
{
    return DefineKey(Key(id), id);
}

[[gnu::always_inline]] inline std::uint32_t Loader::DefineAny(std::int32_t id)
{
    if (id > 0) [[likely]]
        return DefineKey(Key(id), id);
    // Writers give value records the next number of their counter, negated: each is below the last, so none can
    // repeat one. Any other numbering is left to the graph reader, which keeps every id.
    if (id == 0 || id >= m_lowestValueId)
        Decline();
    m_lowestValueId = id;
    return None;
}

void Loader::AddMetadata(std::int32_t id, const Plan& plan)
{
    State& s = m_state;
    if ((s.metadataCount + 1) * 2 > s.metadata.size())
    {
        std::vector<std::pair<std::int32_t, const Plan*>> old(s.metadata.size() * 2);
        old.swap(s.metadata);
        s.metadataCount = 0;
        for (const auto& [known, p] : old)
        {
            if (known != 0)
                AddMetadata(known, *p);
        }
    }
    const std::size_t mask = s.metadata.size() - 1;
    std::size_t i = (static_cast<std::uint32_t>(id) * 0x9E3779B1u) & mask;
    while (s.metadata[i].first != 0)
        i = (i + 1) & mask;
    s.metadata[i] = {id, &plan};
    ++s.metadataCount;
}

[[gnu::always_inline]] inline const Loader::Plan* Loader::Metadata(std::int32_t id) const
{
    const State& s = m_state;
    const std::size_t mask = s.metadata.size() - 1;
    for (std::size_t i = (static_cast<std::uint32_t>(id) * 0x9E3779B1u) & mask;; i = (i + 1) & mask)
    {
        if (s.metadata[i].first == id)
            return id != 0 ? s.metadata[i].second : nullptr;
        if (s.metadata[i].first == 0)
            return nullptr;
    }
}

[[gnu::always_inline]] inline std::uint32_t Loader::Reference(std::int32_t id)
{
    const std::uint32_t key = Key(id);
    Entry& e = m_ids[key];
    if (e.slot == Slot::Free)
    {
        e.slot = Slot::Forward;
        ++m_unresolved;
    }
    return key;
}

[[gnu::always_inline]] inline void Loader::AddWaiter(std::uint32_t key, std::uint8_t kind, void* slot,
                                                     const void* handler, AssignFn assign, std::uint32_t limit)
{
    std::vector<Waiter>& waiters = m_state.waiters;
    const auto index = static_cast<std::uint32_t>(waiters.size());
    Waiter& w = waiters.emplace_back();
    w.slot = slot;
    w.handler = handler;
    if (kind == WaitObject)
        w.assign = assign;
    else
        w.limit = limit;
    w.next = m_ids[key].waiters;
    w.kind = kind;
    m_ids[key].waiters = index;
}

[[gnu::always_inline]] inline void Loader::AddValues(std::uint64_t count)
{
    if (count > m_limits.maxValues - std::min<std::uint64_t>(m_values, m_limits.maxValues)) [[unlikely]]
        Decline();
    m_values += count;
}

[[gnu::always_inline]] inline void Loader::CheckDepth() const
{
    if (m_depth > m_limits.maxDepth) [[unlikely]]
        Decline();
}

// ---------------------------------------------------------------------------------------------------------------
// Plain fields

[[gnu::always_inline]] inline std::uint8_t Loader::NextRecord()
{
    std::uint8_t record = U8();
    while (record == BinaryLibrary)
        [[unlikely]]
        {
            ReadLibrary();
            record = U8();
        }
    return record;
}

std::string_view Loader::LengthPrefixed()
{
    std::uint32_t length = U8();
    if (length & 0x80) [[unlikely]]
    {
        length &= 0x7F;
        for (int shift = 7;; shift += 7)
        {
            const std::uint8_t b = U8();
            if (shift == 28 && b > 0x07)
                Decline();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
    }
    return std::string_view(reinterpret_cast<const char*>(Take(length)), length);
}

PrimitiveType Loader::ReadPrimitiveType()
{
    const std::uint8_t code = U8();
    if (code == 0 || code == 4 || code > 16)
        Decline();
    return static_cast<PrimitiveType>(code);
}

std::int64_t Loader::Integer(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::SByte:
        return std::int64_t{Fixed<std::int8_t>()};
    case PrimitiveType::Byte:
        return std::int64_t{U8()};
    case PrimitiveType::Int16:
        return std::int64_t{Fixed<std::int16_t>()};
    case PrimitiveType::UInt16:
        return std::int64_t{Fixed<std::uint16_t>()};
    case PrimitiveType::Int32:
        return std::int64_t{Fixed<std::int32_t>()};
    case PrimitiveType::UInt32:
        return std::int64_t{Fixed<std::uint32_t>()};
    default:
        return Fixed<std::int64_t>(); // Int64, and UInt64 as the same bits
    }
}

char32_t Loader::Utf8Char()
{
    const std::uint8_t lead = U8();
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4)
        Decline();
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i)
    {
        const std::uint8_t b = U8();
        if ((b & 0xC0) != 0x80)
            Decline();
        c = (c << 6) | (b & 0x3F);
    }
    return c;
}

void Loader::ReadLibrary()
{
    const std::int32_t id = Fixed<std::int32_t>();
    const std::string_view name = LengthPrefixed();
    for (const auto& [known, text] : m_state.libraries)
    {
        if (known == id)
            Decline();
    }
    m_state.libraries.emplace_back(id, name);
}

std::string_view Loader::LibraryName(std::int32_t id) const
{
    for (const auto& [known, text] : m_state.libraries)
    {
        if (known == id)
            return text;
    }
    Decline();
}

void Loader::SkipPrimitive(PrimitiveType type)
{
    if (const std::size_t size = FixedSize(type))
        Take(size);
    else if (type == PrimitiveType::Char)
        Utf8Char();
    else
        Decline(); // a decimal
}

// ---------------------------------------------------------------------------------------------------------------
// Class descriptions

const Loader::Plan& Loader::BuildPlan(std::uint8_t record)
{
    State& s = m_state;
    const std::uint8_t* start = m_pos;
    const std::string_view name = LengthPrefixed();
    const std::uint64_t serial = m_binding.Serial();
    const std::uint64_t nameHash = HashName(name);
    for (const auto& cached : s.planCache)
    {
        // The same bytes for the same classes make the same plan; only the libraries they name must be this
        // file's too.
        const CachedPlan& c = *cached;
        if (c.nameHash != nameHash || c.serial != serial || c.record != record ||
            c.bytes.size() > static_cast<std::size_t>(m_end - start) ||
            std::memcmp(c.bytes.data(), start, c.bytes.size()) != 0)
            continue;
        m_pos = start + c.bytes.size();
        for (const std::uint32_t at : c.libraryIds)
        {
            std::int32_t id = 0;
            std::memcpy(&id, start + at, sizeof id);
            LibraryName(id);
        }
        Plan& plan = *s.plans.Take(1);
        plan = c.plan;
        return plan;
    }
    s.libraryIds.clear();
    const std::int32_t count = Fixed<std::int32_t>();
    if (count < 0 || static_cast<std::size_t>(count) > static_cast<std::size_t>(m_end - m_pos))
        Decline();
    s.names.clear();
    for (std::int32_t i = 0; i < count; ++i)
        s.names.push_back(LengthPrefixed());
    Plan& plan = *s.plans.Take(1);
    plan = Plan{};
    plan.count = static_cast<std::uint32_t>(count);
    PlanMember* members = s.members.Take(plan.count);
    plan.members = members;
    for (std::uint32_t i = 0; i < plan.count; ++i)
    {
        const std::uint8_t code = U8();
        if (code > 7)
            Decline();
        members[i] = {nullptr, 0, static_cast<BinaryType>(code), PrimitiveType::None};
    }
    for (std::uint32_t i = 0; i < plan.count; ++i)
    {
        switch (members[i].type)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            members[i].primitive = ReadPrimitiveType();
            break;
        case BinaryType::SystemClass:
            LengthPrefixed();
            break;
        case BinaryType::Class:
            LengthPrefixed();
            s.libraryIds.push_back(static_cast<std::uint32_t>(m_pos - start));
            LibraryName(Fixed<std::int32_t>());
            break;
        default:
            break;
        }
    }
    if (record == ClassWithMembersAndTypes)
    {
        s.libraryIds.push_back(static_cast<std::uint32_t>(m_pos - start));
        LibraryName(Fixed<std::int32_t>());
    }

    auto find = [&](std::string_view member, std::uint32_t guess) -> std::int32_t
    {
        if (guess < plan.count && s.names[guess] == member)
            return static_cast<std::int32_t>(guess);
        for (std::uint32_t j = 0; j < plan.count; ++j)
        {
            if (s.names[j] == member)
                return static_cast<std::int32_t>(j);
        }
        return -1;
    };
    plan.cls = m_binding.Find(name);
    if (plan.cls && plan.cls->isEnum)
    {
        plan.special = find("value__", 0);
        if (plan.special >= 0 && members[plan.special].type == BinaryType::Primitive &&
            IsInteger(members[plan.special].primitive))
        {
            plan.kind = Plan::Kind::Enum;
            plan.enumType = members[plan.special].primitive;
        }
    }
    else if (plan.cls && !name.starts_with(ListPrefix))
    {
        const ClassBinding& cls = *plan.cls;
        plan.kind = Plan::Kind::Bound;
        for (std::uint32_t k = 0; k < cls.flat.size() && plan.kind == Plan::Kind::Bound; ++k)
        {
            // Members usually come in the binding's order.
            const std::int32_t j = find(cls.info->memberNames[k], k);
            const bool primitive = cls.info->memberTypes[k].binaryType == BinaryType::Primitive;
            if (j < 0 || members[j].codec || primitive != (members[j].type == BinaryType::Primitive) ||
                (primitive && members[j].primitive != cls.info->memberTypes[k].primitive))
            {
                plan.kind = Plan::Kind::Other;
            }
            else
            {
                members[j].codec = cls.flat[k].codec;
                members[j].level = static_cast<std::uint8_t>(cls.flat[k].level);
            }
        }
    }
    else if (!plan.cls && name.starts_with(ListPrefix))
    {
        plan.special = find("_items", 0);
        plan.size = find("_size", 1);
        if (plan.special >= 0 && plan.size >= 0 && members[plan.special].type != BinaryType::Primitive &&
            members[plan.size].type == BinaryType::Primitive && members[plan.size].primitive == PrimitiveType::Int32)
            plan.kind = Plan::Kind::List;
    }
    auto cached = std::make_unique<CachedPlan>();
    cached->serial = serial;
    cached->nameHash = nameHash;
    cached->record = record;
    cached->bytes.assign(start, m_pos);
    cached->libraryIds = s.libraryIds;
    cached->members.assign(members, members + plan.count);
    cached->plan = plan;
    cached->plan.members = cached->members.data();
    s.planCache.push_back(std::move(cached));
    return plan;
}

[[gnu::always_inline]] inline const Loader::Plan& Loader::ReadClassHeader(std::uint8_t record, std::uint32_t& key)
{
    const std::int32_t id = Fixed<std::int32_t>();
    if (record == ClassWithId) [[likely]]
    {
        const Plan* plan = Metadata(Fixed<std::int32_t>());
        if (!plan)
            Decline();
        key = DefineAny(id);
        return *plan;
    }
    if (record != SystemClassWithMembersAndTypes && record != ClassWithMembersAndTypes)
        Decline(); // classes without member types
    key = DefineAny(id);
    const Plan& plan = BuildPlan(record);
    AddMetadata(id, plan);
    return plan;
}

// ---------------------------------------------------------------------------------------------------------------
// Members

namespace
{
/// Walks the members of one class record: `primitive(member)` for a value written inline, `record(member, type)`
/// for a value written as a record (ObjectNull for a null one, a null run spread over the members it covers).
template <typename OnPrimitive, typename OnRecord, typename Next>
void WalkMembers(Loader& l, const PlanMember* members, std::uint32_t count, OnPrimitive primitive, OnRecord record,
                 Next next)
{
    const PlanMember* const end = members + count;
    for (const PlanMember* m = members; m != end; ++m)
    {
        if (m->type == BinaryType::Primitive)
        {
            primitive(m);
            continue;
        }
        const std::uint8_t type = next(l);
        if (type == ObjectNullMultiple256 || type == ObjectNullMultiple)
        {
            const std::int64_t n = type == ObjectNullMultiple256 ? l.U8() : l.Fixed<std::int32_t>();
            if (n < 1 || n > end - m)
                Loader::Decline();
            for (const PlanMember* stop = m + n; m != stop; ++m)
            {
                if (m->type == BinaryType::Primitive)
                    Loader::Decline(); // covered by a null run
                record(m, ObjectNull);
            }
            --m;
            continue;
        }
        record(m, type);
    }
}
} // namespace

void Loader::ReadMembers(const Plan& plan, void* object, std::uint32_t depth)
{
    void* levels[16];
    CollectLevels(*plan.cls, object, levels);
    const std::uint32_t outer = m_depth;
    WalkMembers(
        *this, plan.members, plan.count,
        [&](const PlanMember* m)
        {
            if (m->codec)
                m->codec->Load(levels[m->level], *this, 0);
            else
                SkipPrimitive(m->primitive);
        },
        [&](const PlanMember* m, std::uint8_t record)
        {
            if (record == ObjectNull)
            {
                if (m->codec)
                    m->codec->LoadNull(levels[m->level], *this);
                return;
            }
            m_depth = depth;
            if (m->codec)
                m->codec->Load(levels[m->level], *this, record);
            else
                SkipValue(record);
        },
        [](Loader& l) { return l.NextRecord(); });
    m_depth = outer;
}

void Loader::SkipMembers(const Plan& plan, std::uint32_t depth)
{
    const std::uint32_t outer = m_depth;
    WalkMembers(
        *this, plan.members, plan.count, [&](const PlanMember* m) { SkipPrimitive(m->primitive); },
        [&](const PlanMember*, std::uint8_t record)
        {
            m_depth = depth;
            if (record != ObjectNull)
                SkipValue(record);
        },
        [](Loader& l) { return l.NextRecord(); });
    m_depth = outer;
}

std::int64_t Loader::ReadEnum(const Plan& plan, std::uint32_t depth)
{
    std::int64_t value = 0;
    const PlanMember* valueMember = plan.members + plan.special;
    const std::uint32_t outer = m_depth;
    WalkMembers(
        *this, plan.members, plan.count,
        [&](const PlanMember* m)
        {
            if (m == valueMember)
                value = Integer(plan.enumType);
            else
                SkipPrimitive(m->primitive);
        },
        [&](const PlanMember*, std::uint8_t record)
        {
            m_depth = depth;
            if (record != ObjectNull)
                SkipValue(record);
        },
        [](Loader& l) { return l.NextRecord(); });
    m_depth = outer;
    return value;
}

void Loader::SkipValue(std::uint8_t record)
{
    switch (record)
    {
    case MemberReference:
        Reference(Fixed<std::int32_t>());
        return;
    case BinaryObjectString:
        String(record);
        return;
    default:
        ReadObjectRecord(record);
        return;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Records

void Loader::ReadObjectRecord(std::uint8_t record)
{
    if (IsClassRecord(record))
        ReadClassRecord(record);
    else if (IsArrayRecord(record))
        ReadArrayRecord(record);
    else if (record == BinaryObjectString)
        String(record);
    else
        Decline();
}

std::uint32_t Loader::CreateObject(const ClassBinding& cls, std::uint32_t key)
{
    State& s = m_state;
    const auto index = static_cast<std::uint32_t>(s.objects.size());
    std::shared_ptr<void> object = cls.createIn(m_arena);
    void* raw = object.get();
    s.objects.push_back({std::move(object), raw, &cls});
    Entry& e = m_ids[key];
    e.slot = Slot::Object;
    e.index = index;
    for (std::uint32_t w = std::exchange(e.waiters, None); w != None;)
    {
        const Waiter waiter = s.waiters[w];
        if (waiter.kind != WaitObject)
            Decline();
        AssignTo(waiter.slot, static_cast<const ClassBinding*>(waiter.handler), waiter.assign, index,
                 waiter.next == None);
        w = waiter.next;
    }
    return index;
}

[[gnu::always_inline]] inline void Loader::AssignTo(void* slot, const ClassBinding* target, AssignFn assign,
                                                    std::uint32_t object, bool last)
{
    Owned& owned = m_state.objects[object];
    void* p = owned.raw;
    const ClassBinding* c = owned.cls;
    while (c != target)
    {
        if (!c || !c->upcast)
            Decline(); // not a class the member may hold
        p = c->upcast(p);
        c = c->base;
    }
    if (!owned.object)
    {
        // Already handed to a member: share it through that member.
        std::shared_ptr<void> owner;
        owned.assign(owned.slot, owner, nullptr, Assign::Share);
        return assign(slot, owner, p, Assign::Move);
    }
    if (!last)
        return assign(slot, owned.object, p, Assign::Copy);
    assign(slot, owned.object, p, Assign::Move);
    owned.slot = slot;
    owned.assign = assign;
}

void Loader::ReadClassRecord(std::uint8_t record)
{
    CheckDepth();
    std::uint32_t key = 0;
    const Plan& plan = ReadClassHeader(record, key);
    AddValues(plan.count);
    if (plan.kind == Plan::Kind::Bound && !plan.cls->valueType)
    {
        if (key == None)
            Decline(); // an object with a negative id
        const std::uint32_t index = CreateObject(*plan.cls, key);
        ReadMembers(plan, m_state.objects[index].raw, m_depth + 1);
        return;
    }
    // Nothing a member may refer to but a list, and a list only from the one list member that asked for it.
    const std::uint32_t w = key == None ? None : std::exchange(m_ids[key].waiters, None);
    if (w == None)
        return SkipMembers(plan, m_depth + 1);
    const Waiter waiter = m_state.waiters[w];
    if (plan.kind != Plan::Kind::List || waiter.kind != WaitListObject || waiter.next != None)
        Decline();
    ReadList(plan, *static_cast<const ArrayLoader*>(waiter.handler), waiter.slot, m_depth + 1);
}

void Loader::ReadList(const Plan& plan, const ArrayLoader& loader, void* items, std::uint32_t depth)
{
    const std::uint32_t outer = m_depth;
    std::int32_t size = -1;
    std::uint8_t itemsRecord = ObjectNull;
    std::int32_t itemsId = 0;
    const PlanMember* itemsMember = plan.members + plan.special;
    const PlanMember* sizeMember = plan.members + plan.size;
    WalkMembers(
        *this, plan.members, plan.count,
        [&](const PlanMember* m)
        {
            if (m == sizeMember)
                size = Fixed<std::int32_t>();
            else
                SkipPrimitive(m->primitive);
        },
        [&](const PlanMember* m, std::uint8_t record)
        {
            m_depth = depth;
            if (m == itemsMember)
            {
                itemsRecord = record;
                if (record == MemberReference)
                    itemsId = Fixed<std::int32_t>();
                else if (record != ObjectNull)
                    Decline();
            }
            else if (record != ObjectNull)
            {
                SkipValue(record);
            }
        },
        [](Loader& l) { return l.NextRecord(); });
    m_depth = outer;
    if (size < 0)
        Decline();
    if (itemsRecord == ObjectNull)
    {
        if (size != 0)
            Decline();
        return loader.Clear(items);
    }
    const std::uint32_t key = Reference(itemsId);
    if (size == 0)
    {
        // An empty list reads no element, but its items array must still be one of its element type.
        loader.Clear(items);
        if (m_ids[key].slot == Slot::Forward)
            AddWaiter(key, WaitTypeCheck, nullptr, &loader, nullptr, 0);
        else if (m_ids[key].slot != Slot::Array || !Fits(loader, m_ids[key].index))
            Decline();
        return;
    }
    if (m_ids[key].slot != Slot::Forward)
        Decline();
    AddWaiter(key, WaitVector, items, &loader, nullptr, static_cast<std::uint32_t>(size));
}

bool Loader::Fits(const ArrayLoader& loader, std::uint32_t array) const
{
    const ArrayKind* kind = m_binding.Kind(loader);
    if (!kind)
        return false;
    const TypeInfo* expected = &kind->element;
    const ArrayNode& a = m_state.arrays[array];
    if (IsClassType(a.type) && IsClassType(expected->binaryType))
        return a.className == expected->className;
    return a.type == expected->binaryType && a.primitive == expected->primitive;
}

void Loader::ReadArrayRecord(std::uint8_t record)
{
    CheckDepth();
    const std::int32_t id = Fixed<std::int32_t>();
    ArrayNode node{BinaryType::Object, PrimitiveType::None, {}, 0, nullptr, 0};
    auto length = [&]
    {
        const std::int32_t n = Fixed<std::int32_t>();
        if (n < 0)
            Decline();
        return static_cast<std::uint32_t>(n);
    };
    switch (record)
    {
    case ArraySinglePrimitive:
        node.count = length();
        node.type = BinaryType::Primitive;
        node.primitive = ReadPrimitiveType();
        break;
    case ArraySingleObject:
        node.count = length();
        break;
    case ArraySingleString:
        node.count = length();
        node.type = BinaryType::String;
        break;
    default:
    {
        // One dimension from index 0 only: other shapes are left to the graph reader.
        const std::uint8_t shape = U8();
        if (shape != static_cast<std::uint8_t>(ArrayShape::Single) &&
            shape != static_cast<std::uint8_t>(ArrayShape::Jagged))
            Decline();
        if (Fixed<std::int32_t>() != 1)
            Decline();
        node.count = length();
        const std::uint8_t code = U8();
        if (code > 7)
            Decline();
        node.type = static_cast<BinaryType>(code);
        switch (node.type)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            node.primitive = ReadPrimitiveType();
            break;
        case BinaryType::SystemClass:
            node.className = LengthPrefixed();
            break;
        case BinaryType::Class:
            node.className = LengthPrefixed();
            LibraryName(Fixed<std::int32_t>());
            break;
        default:
            break;
        }
        break;
    }
    }
    AddValues(node.count);
    const bool primitive = node.type == BinaryType::Primitive;
    if (primitive && (node.primitive == PrimitiveType::Decimal ||
                      std::uint64_t{node.count} * std::max<std::size_t>(FixedSize(node.primitive), 1) >
                          static_cast<std::uint64_t>(m_end - m_pos)))
        Decline();
    const std::uint32_t key = Define(id);
    State& s = m_state;
    const auto index = static_cast<std::uint32_t>(s.arrays.size());
    s.arrays.push_back(node);
    m_ids[key].slot = Slot::Array;
    m_ids[key].index = index;

    // Who waits for it: one vector to fill, or shared containers of one type, and empty lists' type checks.
    std::uint32_t fill = None;
    const ArrayLoader* shared = nullptr;
    const std::uint32_t waiters = std::exchange(m_ids[key].waiters, None);
    for (std::uint32_t w = waiters; w != None; w = s.waiters[w].next)
    {
        const Waiter& waiter = s.waiters[w];
        const auto* loader = static_cast<const ArrayLoader*>(waiter.handler);
        switch (waiter.kind)
        {
        case WaitVector:
            if (fill != None || shared)
                Decline();
            fill = w;
            break;
        case WaitSharedVector:
            if (fill != None || (shared && shared != loader))
                Decline();
            shared = loader;
            break;
        case WaitTypeCheck:
            break;
        default:
            Decline();
        }
        if (!Fits(*loader, index))
            Decline();
    }
    const std::uint32_t outer = m_depth;
    ElementCursor cursor{node.count, 0, 0, m_depth + 1, primitive ? node.primitive : PrimitiveType::None};
    if (fill != None)
    {
        const Waiter waiter = s.waiters[fill];
        if (waiter.limit != None && waiter.limit > node.count)
            Decline(); // a list's size past its items
        const std::uint32_t limit = waiter.limit == None ? node.count : waiter.limit;
        static_cast<const ArrayLoader*>(waiter.handler)->LoadElements(waiter.slot, *this, cursor, limit);
    }
    else if (shared)
    {
        const auto owned = static_cast<std::uint32_t>(s.objects.size());
        std::shared_ptr<void> container = shared->NewShared();
        void* raw = container.get();
        s.objects.push_back({std::move(container), raw, nullptr});
        s.arrays[index].shared = shared;
        s.arrays[index].owned = owned;
        for (std::uint32_t w = waiters; w != None; w = s.waiters[w].next)
        {
            if (s.waiters[w].kind == WaitSharedVector)
                shared->AssignShared(s.waiters[w].slot, s.objects[owned].object);
        }
        shared->LoadElements(s.objects[owned].raw, *this, cursor, node.count);
    }
    else
    {
        SkipElements(cursor);
    }
    m_depth = outer;
}

// ---------------------------------------------------------------------------------------------------------------
// Values of bound members

std::string_view Loader::String(std::uint8_t record)
{
    State& s = m_state;
    if (record == MemberReference) [[likely]]
    {
        const std::uint32_t key = Key(Fixed<std::int32_t>()); // first: a new key may move the table
        const Entry& e = m_ids[key];
        if (e.slot != Slot::String)
            Decline();
        return s.strings[e.index];
    }
    if (record != BinaryObjectString)
        Decline();
    CheckDepth();
    const std::int32_t id = Fixed<std::int32_t>();
    const std::string_view text = LengthPrefixed();
    const std::uint32_t key = Define(id);
    Entry& e = m_ids[key];
    if (e.waiters != None)
        Decline();
    e.slot = Slot::String;
    e.index = static_cast<std::uint32_t>(s.strings.size());
    s.strings.push_back(text);
    return text;
}

std::int64_t Loader::Enum(std::uint8_t record, const std::type_info& type)
{
    const ClassBinding* cls = Bound(type);
    if (!cls || !IsClassRecord(record))
        Decline();
    CheckDepth();
    // Most enum values are a class-with-id record of a value record (negative id) holding value__ alone.
    if (record == ClassWithId && m_end - m_pos >= 8) [[likely]]
    {
        std::int32_t id = 0;
        std::int32_t metadata = 0;
        std::memcpy(&id, m_pos, 4);
        std::memcpy(&metadata, m_pos + 4, 4);
        const Plan* plan = Metadata(metadata);
        if (id < 0 && plan && plan->cls == cls && plan->kind == Plan::Kind::Enum && plan->count == 1) [[likely]]
        {
            m_pos += 8;
            DefineAny(id);
            AddValues(1);
            return plan->enumType == PrimitiveType::Int32 ? std::int64_t{Fixed<std::int32_t>()}
                                                          : Integer(plan->enumType);
        }
    }
    std::uint32_t key = 0;
    const Plan& plan = ReadClassHeader(record, key);
    if (plan.kind != Plan::Kind::Enum || plan.cls != cls || (key != None && m_ids[key].waiters != None))
        Decline();
    AddValues(plan.count);
    if (plan.count == 1)
        return Integer(plan.enumType);
    return ReadEnum(plan, m_depth + 1);
}

void Loader::Aggregate(std::uint8_t record, const std::type_info& type, void* object)
{
    // A reference class held by value is filled from an object written elsewhere: left to the graph reader.
    const ClassBinding* cls = Bound(type);
    if (!cls || !cls->valueType || !IsClassRecord(record))
        Decline();
    CheckDepth();
    std::uint32_t key = 0;
    const Plan& plan = ReadClassHeader(record, key);
    if (plan.kind != Plan::Kind::Bound || plan.cls != cls || (key != None && m_ids[key].waiters != None))
        Decline();
    AddValues(plan.count);
    ReadMembers(plan, object, m_depth + 1);
}

void Loader::AggregateNull(const std::type_info& type)
{
    const ClassBinding* cls = Bound(type);
    if (!cls || cls->valueType)
        Decline();
}

void Loader::Object(std::uint8_t record, const std::type_info& targetType, void* slot, AssignFn assign)
{
    const ClassBinding* target = Bound(targetType);
    if (!target)
        Decline();
    if (record == MemberReference) [[likely]]
    {
        const std::uint32_t key = Reference(Fixed<std::int32_t>());
        const Slot state = m_ids[key].slot;
        if (state == Slot::Forward)
            AddWaiter(key, WaitObject, slot, target, assign, 0);
        else if (state == Slot::Object)
            AssignTo(slot, target, assign, m_ids[key].index, false);
        else
            Decline();
        return;
    }
    if (!IsClassRecord(record))
        Decline();
    CheckDepth();
    std::uint32_t key = 0;
    const Plan& plan = ReadClassHeader(record, key);
    if (plan.kind != Plan::Kind::Bound || plan.cls->valueType || key == None)
        Decline();
    AddValues(plan.count);
    const std::uint32_t index = CreateObject(*plan.cls, key);
    AssignTo(slot, target, assign, index, true);
    ReadMembers(plan, m_state.objects[index].raw, m_depth + 1);
}

void Loader::Array(std::uint8_t record, const ArrayLoader& loader, void* slot, bool shared)
{
    if (record != MemberReference)
        Decline();
    const std::uint32_t key = Reference(Fixed<std::int32_t>());
    const Entry& e = m_ids[key];
    if (e.slot == Slot::Forward)
        return AddWaiter(key, shared ? WaitSharedVector : WaitVector, slot, &loader, nullptr, None);
    if (!shared || e.slot != Slot::Array || m_state.arrays[e.index].shared != &loader)
        Decline();
    loader.AssignShared(slot, m_state.objects[m_state.arrays[e.index].owned].object);
}

void Loader::List(std::uint8_t record, const ArrayLoader& loader, void* items)
{
    if (record != MemberReference)
        Decline();
    const std::uint32_t key = Reference(Fixed<std::int32_t>());
    if (m_ids[key].slot != Slot::Forward)
        Decline();
    AddWaiter(key, WaitListObject, items, &loader, nullptr, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Elements

std::uint8_t Loader::NextElement(ElementCursor& c)
{
    if (c.nulls > 0)
    {
        --c.nulls;
        ++c.next;
        return ObjectNull;
    }
    const std::uint8_t record = NextRecord();
    if (record == ObjectNullMultiple256 || record == ObjectNullMultiple)
    {
        const std::int64_t n = record == ObjectNullMultiple256 ? U8() : Fixed<std::int32_t>();
        if (n < 1 || n > c.total - c.next)
            Decline();
        c.nulls = static_cast<std::uint32_t>(n - 1);
        ++c.next;
        return ObjectNull;
    }
    ++c.next;
    m_depth = c.depth;
    return record;
}

void Loader::SkipElements(ElementCursor& c)
{
    if (c.primitive != PrimitiveType::None)
    {
        const std::uint32_t left = c.total - c.next;
        if (const std::size_t size = FixedSize(c.primitive))
            Take(std::size_t{left} * size);
        else
            for (std::uint32_t i = 0; i < left; ++i)
                Utf8Char();
        c.next = c.total;
        return;
    }
    while (c.next < c.total)
    {
        if (c.nulls > 0)
        {
            c.next += c.nulls;
            c.nulls = 0;
            continue;
        }
        const std::uint8_t record = NextElement(c);
        if (record != ObjectNull)
            SkipValue(record);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The file

void Loader::Run(const std::type_info& target, std::shared_ptr<void>& root)
{
    if (m_pos == m_end || U8() != 0)
        Decline();
    const std::int32_t rootId = Fixed<std::int32_t>();
    Fixed<std::int32_t>(); // header id
    if (Fixed<std::int32_t>() != 1 || Fixed<std::int32_t>() != 0)
        Decline();
    while (true)
    {
        const std::uint8_t record = U8();
        if (record == MessageEnd)
            break;
        m_depth = 0;
        if (record == BinaryLibrary)
            ReadLibrary();
        else
            ReadObjectRecord(record);
    }
    if (m_unresolved != 0)
        Decline();
    const std::uint32_t key = Key(rootId);
    const Entry& e = m_ids[key];
    if (e.slot != Slot::Object)
        Decline();
    Owned& owned = m_state.objects[e.index];
    const ClassBinding* wanted = nullptr;
    for (const ClassBinding* c = owned.cls; c && !wanted; c = c->base)
    {
        if (c->type == std::type_index(target))
            wanted = c;
    }
    if (!wanted)
    {
        root.reset();
        return;
    }
    void* p = owned.raw;
    for (const ClassBinding* c = owned.cls; c != wanted; c = c->base)
        p = c->upcast(p);
    std::shared_ptr<void> owner = owned.object;
    if (!owner)
        owned.assign(owned.slot, owner, nullptr, Assign::Share);
    root = std::shared_ptr<void>(std::move(owner), p);
}

// ---------------------------------------------------------------------------------------------------------------
// ObjectArena

struct alignas(16) ObjectArena::Block
{
    /// Starts at Bias; each freed object takes one, and closing the block takes Bias less the objects placed.
    std::atomic<std::uint64_t> refs{Bias};
    std::size_t size = 0;
    std::size_t used = 0;
    static constexpr std::uint64_t Bias = std::uint64_t{1} << 62;

    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
    void Drop(std::uint64_t n) noexcept;
    static Block* Make(std::size_t capacity);
    static void Free(Block* block) noexcept
    {
        block->~Block();
        ::operator delete(block);
    }
};

namespace
{
/// Each allocation starts with its block's address, kept in a 16-byte header.
constexpr std::size_t Header = 16;

/// The last block freed, kept for the next read: handing a block of a save file's size back to the allocator
/// and asking again each time lets it shrink and regrow its heap, which costs a read more than the read itself.
std::atomic<ObjectArena::Block*> g_spare{nullptr};
} // namespace

void ObjectArena::Block::Drop(std::uint64_t n) noexcept
{
    if (refs.fetch_sub(n, std::memory_order_acq_rel) != n)
        return;
    if (Block* previous = g_spare.exchange(this, std::memory_order_acq_rel))
        Free(previous);
}

ObjectArena::Block* ObjectArena::Block::Make(std::size_t capacity)
{
    // The spare serves a read of about its size; a much smaller read would keep it whole for a few objects.
    if (Block* spare = g_spare.exchange(nullptr, std::memory_order_acq_rel))
    {
        if (spare->size >= capacity && spare->size <= capacity * 2)
        {
            spare->refs.store(Bias, std::memory_order_relaxed);
            spare->used = 0;
            return spare;
        }
        Free(spare);
    }
    Block* block = new (::operator new(sizeof(Block) + capacity)) Block();
    block->size = capacity;
    return block;
}

void* ObjectArena::Allocate(std::size_t size)
{
    const std::size_t total = Header + (size + 15) / 16 * 16;
    if (!m_block || total > m_block->size - m_block->used) [[unlikely]]
    {
        Close();
        m_block = Block::Make(std::max(m_blockSize, total));
    }
    unsigned char* p = m_block->Data() + m_block->used;
    m_block->used += total;
    ++m_placed;
    Block* owner = m_block;
    std::memcpy(p, &owner, sizeof owner);
    return p + Header;
}

void ObjectArena::Deallocate(void* p) noexcept
{
    Block* owner = nullptr;
    std::memcpy(&owner, static_cast<unsigned char*>(p) - Header, sizeof owner);
    owner->Drop(1);
}

void ObjectArena::Close() noexcept
{
    if (!m_block)
        return;
    m_block->Drop(Block::Bias - m_placed);
    m_block = nullptr;
    m_placed = 0;
}

// ---------------------------------------------------------------------------------------------------------------

bool LoadDirect(const Binding& binding, std::span<const std::uint8_t> bytes, const ReadLimits& limits,
                const std::type_info& target, std::shared_ptr<void>& root)
{
    // The calling thread's tables, kept between reads; a nested read gets tables of its own.
    static thread_local Loader::State t_state;
    static thread_local bool t_busy = false;
    std::unique_ptr<Loader::State> own;
    Loader::State* state = &t_state;
    if (t_busy)
    {
        own = std::make_unique<Loader::State>();
        state = own.get();
    }
    else
    {
        t_busy = true;
    }
    struct Release
    {
        Loader::State& state;
        bool shared;
        ~Release()
        {
            state.End();
            if (shared)
                t_busy = false;
        }
    } release{*state, !own};
    binding.Resolve();
    // Roomy enough that a save file's objects take a block or two.
    ObjectArena arena(std::clamp<std::size_t>(bytes.size() * 2 + 512, 1024, 1u << 18));
    try
    {
        Loader loader(binding, bytes, limits, *state, arena);
        loader.Run(target, root);
        return true;
    }
    catch (const Loader::Declined&)
    {
        root.reset();
        return false;
    }
}
} // namespace engine::nrbf::detail
