// The binding's direct writer: the same bytes as building the object graph and writing it with nrbf::Write,
// without the graph. It keeps the formatter's numbering exactly as the graph writer does: every id request
// counts, a repeat of the object asked for last does not, value records take negative ids, libraries share the
// counter, and referenced objects follow in first-reference order. Its identity tables are stamped with a
// generation per write, so a write neither clears nor allocates them once they have grown to a file's size.
#include "engine/io/NrbfBinding.h"

#include "engine/core/Exception.h"

#include <deque>

namespace engine::nrbf::detail
{
namespace
{
// Identity keys: an object's address times 8 plus a tag (even), or a text's sequence number (odd).
constexpr std::uintptr_t ObjectTag = 0;
// The tags keep apart things that begin at one address, such as an object and the container that
// is its first member. A list needs two of them, because one C++ container stands for both the
// list object (ListTag) and its backing array (ItemsTag), and each has an id of its own.
constexpr std::uintptr_t ArrayTag = 2;
constexpr std::uintptr_t ListTag = 4;
constexpr std::uintptr_t ItemsTag = 6;

// The factor 8 leaves three low bits free for the tag: address 0x1000 with ListTag gives 0x8004.
std::uintptr_t Key(const void* p, std::uintptr_t tag)
{
    return reinterpret_cast<std::uintptr_t>(p) * 8 + tag;
}

// Follows the same rule as TypeInfo::ClassOf: an empty library or SystemLibrary makes a
// SystemClass with no library, so no library id is spent on it.
TypeView ClassView(std::string_view name, std::string_view library)
{
    if (library.empty() || library == SystemLibrary)
        return {BinaryType::SystemClass, PrimitiveType::None, name, {}};
    return {BinaryType::Class, PrimitiveType::None, name, library};
}

// Copies through memcpy because text bytes carry no alignment guarantee. The caller must have 8
// readable bytes at `p`.
std::uint64_t Load64(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

std::uint32_t Load32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The size is mixed in along with `b`, and the last shift folds high bits into the low ones, which
// matter because TextOf masks the hash down to a table index.
std::uint64_t HashText(const char* p, std::size_t n)
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (n >= 8)
    {
        a = Load64(p);
        b = Load64(p + n - 8);
        // The first and last 8 bytes are already in `a` and `b`, so the loop covers what lies
        // between. A text of 9 to 16 bytes skips it, since the two loads overlap; one of 20 bytes
        // runs it once, for bytes 8 to 15.
        for (std::size_t at = 8; at + 8 < n; at += 8)
            a = (a ^ Load64(p + at)) * 0xBF58476D1CE4E5B9ULL;
    }
    else if (n >= 4)
    {
        a = Load32(p);
        b = Load32(p + n - 4);
    }
    else if (n > 0)
    {
        // For one to three bytes the indexes 0, n / 2 and n - 1 reach the whole text: n = 2 reads
        // 0, 1, 1 and n = 3 reads 0, 1, 2.
        a = static_cast<unsigned char>(p[0]) | static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
            static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
    }
    std::uint64_t h = (a ^ 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
    h ^= (b + n) * 0x94D049BB133111EBULL;
    return h ^ (h >> 31);
}

/// Equal texts of equal size `n` (short ones compared in place of a call).
bool SameText(const char* a, const char* b, std::size_t n)
{
    // The two loads may overlap but together cover the text: with n = 11 they compare bytes 0 to 7
    // and 3 to 10. A size below the load width would read out of bounds, hence the separate
    // ranges.
    if (n >= 8 && n <= 16)
        return Load64(a) == Load64(b) && Load64(a + n - 8) == Load64(b + n - 8);
    if (n >= 4 && n < 8)
        return Load32(a) == Load32(b) && Load32(a + n - 4) == Load32(b + n - 4);
    return std::memcmp(a, b, n) == 0;
}

enum class Kind : std::uint8_t
{
    Class,
    Array,
    List,
};

// An object that has its id and has been referred to, but whose record is still to be written.
// Only its address is kept, so it must stay in place and unchanged until Run reaches it.
struct Pending
{
    Kind kind;
    const void* object;
    const void* handler; ///< ClassBinding for classes, ArrayWriter for arrays and lists
    // For an array, `count` is the number of real elements and `capacity` the length written. For
    // a list both stay 0, because WriteList reads the size itself.
    std::uint32_t count;
    std::uint32_t capacity;
    std::int32_t id;
};

// A slot is taken only when its generation equals the state's, so leftovers of earlier writes read
// as free.
struct IdSlot
{
    std::uintptr_t key;
    std::int32_t id;
    std::uint32_t generation;
};

// `data` points into the caller's string, which must therefore outlive the write. The full hash is
// kept to reject mismatches before comparing bytes and to rehash without reading the text again.
struct TextSlot
{
    std::uint64_t hash;
    const char* data;
    std::uint32_t size;
    std::uint32_t generation;
    std::uint32_t sequence;
    std::int32_t id; ///< 0 until the text is first written
};
} // namespace

// Working storage of one write. Both hash tables probe linearly and wrap with a mask, so their
// sizes must stay powers of two. They grow before passing half full, which guarantees that a probe
// meets a free slot and ends.
struct Emitter::State
{
    std::vector<std::uint8_t> buffer;
    std::uint32_t generation = 0;
    std::vector<IdSlot> ids = std::vector<IdSlot>(1024);
    std::size_t idCount = 0;
    std::vector<TextSlot> texts = std::vector<TextSlot>(512);
    std::size_t textCount = 0;
    std::vector<Pending> queue;
    // Indexed by ClassBinding::slot: the id of the record that first described the class, or 0
    // while there is none. Enums and value types leave a negative id here, so test against 0 and
    // not for a positive number.
    std::vector<std::int32_t> classMeta;
    // Library id by class slot: -1 until looked up, 0 when the class needs no library record.
    std::vector<std::int32_t> classLibrary;
    std::vector<TypeView> views;
    std::vector<std::pair<std::string_view, std::int32_t>> libraries;
    std::vector<std::pair<const ArrayKind*, std::int32_t>> listMetadata;
    // A deque keeps references steady as it grows, which matters because ListMetadata tells kinds
    // apart by address.
    std::deque<ArrayKind> unlisted; ///< kinds of containers no member declares (not met in practice)

    void Begin(std::size_t classes)
    {
        // When the counter wraps to 0, old stamps could match again, so the slots are reset and
        // counting restarts at 1. That leaves 0 to mean a slot never used.
        if (++generation == 0)
        {
            for (IdSlot& s : ids)
                s.generation = 0;
            for (TextSlot& s : texts)
                s.generation = 0;
            generation = 1;
        }
        idCount = 0;
        textCount = 0;
        queue.clear();
        classMeta.assign(classes, 0);
        classLibrary.assign(classes, -1);
        libraries.clear();
        listMetadata.clear();
        unlisted.clear();
        if (buffer.size() < 4096)
            buffer.resize(4096);
    }

    void End()
    {
        // Tables grown past a save file's size are released after use.
        constexpr std::size_t Keep = 1u << 16;
        // The limits are 4 MiB of buffer and 65536 slots or queue entries. Past one of them the
        // whole state is replaced, generation included, which fits because the new tables hold no
        // old stamps.
        if (buffer.size() > (std::size_t{1} << 22) || ids.size() > Keep || texts.size() > Keep ||
            queue.capacity() > Keep)
            *this = State{};
    }

    /// The id slot of `key`: a slot of this write holding it, or a free slot to fill.
    IdSlot& IdOf(std::uintptr_t key)
    {
        // Growth comes before the probe, since it moves the slots and would leave a reference
        // found earlier dangling. For the same reason a returned slot is good only until the next
        // call.
        if ((idCount + 1) * 2 > ids.size()) [[unlikely]]
            GrowIds();
        const std::size_t mask = ids.size() - 1;
        std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
        while (ids[i].generation == generation && ids[i].key != key)
            i = (i + 1) & mask;
        return ids[i];
    }

    void GrowIds()
    {
        std::vector<IdSlot> old(ids.size() * 2);
        old.swap(ids);
        const std::size_t mask = ids.size() - 1;
        for (const IdSlot& s : old)
        {
            // Dropping slots of other generations keeps stale keys from filling the new table. The
            // keys left are distinct, so the probe below looks only for a free slot.
            if (s.generation != generation)
                continue;
            std::size_t i = static_cast<std::size_t>((s.key * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
            while (ids[i].generation == generation)
                i = (i + 1) & mask;
            ids[i] = s;
        }
    }

    /// The slot of `text`, made when it is new (sequence numbers follow first appearance).
    TextSlot& TextOf(std::string_view text)
    {
        if ((textCount + 1) * 2 > texts.size()) [[unlikely]]
            GrowTexts();
        const std::uint64_t hash = HashText(text.data(), text.size());
        const std::size_t mask = texts.size() - 1;
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (texts[i].generation == generation)
        {
            const TextSlot& s = texts[i];
            if (s.hash == hash && s.size == text.size() && SameText(s.data, text.data(), text.size()))
                return texts[i];
            i = (i + 1) & mask;
        }
        TextSlot& s = texts[i];
        s = {hash,
             text.data(),
             static_cast<std::uint32_t>(text.size()),
             generation,
             static_cast<std::uint32_t>(textCount),
             0};
        ++textCount;
        return s;
    }

    void GrowTexts()
    {
        std::vector<TextSlot> old(texts.size() * 2);
        old.swap(texts);
        const std::size_t mask = texts.size() - 1;
        for (const TextSlot& s : old)
        {
            if (s.generation != generation)
                continue;
            std::size_t i = static_cast<std::size_t>(s.hash) & mask;
            while (texts[i].generation == generation)
                i = (i + 1) & mask;
            texts[i] = s;
        }
    }
};

namespace
{
thread_local Emitter::State t_state;
thread_local bool t_busy = false;
} // namespace

// Borrows the thread's state, or allocates one when a write is already running on this thread,
// because Begin would wipe the ids of that outer write.
Emitter::Emitter(const Binding& binding, std::vector<std::uint8_t>& out) : m_binding(binding), m_out(out)
{
    binding.Resolve();
    // A write started from inside another (none does so today) gets tables of its own.
    m_ownState = t_busy;
    m_state = m_ownState ? new State() : &t_state;
    try
    {
        m_state->Begin(binding.ClassCount());
    }
    catch (...)
    {
        if (m_ownState)
            delete m_state;
        throw;
    }
    // Set only after Begin has succeeded: a constructor that throws runs no destructor, so an
    // earlier flag would stay set and send later writes on this thread to states of their own.
    if (!m_ownState)
        t_busy = true;
    m_data = m_state->buffer.data();
    m_capacity = m_state->buffer.size();
}

Emitter::~Emitter()
{
    if (m_ownState)
    {
        delete m_state;
        return;
    }
    m_state->End();
    t_busy = false;
}

// Doubling keeps repeated growth cheap, and m_size + n covers one request larger than that. The
// buffer may move, so m_data is refreshed here and pointers into the old buffer are no longer
// usable.
void Emitter::Reserve(std::size_t n)
{
    std::vector<std::uint8_t>& buffer = m_state->buffer;
    buffer.resize(std::max(buffer.size() * 2, m_size + n));
    m_data = buffer.data();
    m_capacity = buffer.size();
}

// Writes the header, the root, then the queue until it runs dry. The root takes its id through
// GetId, so a member that points back to it becomes a reference and not a second record.
void Emitter::Run(const std::type_info& rootType, const void* root)
{
    const ClassBinding& cls = Bound(rootType);
    if (cls.valueType)
        throw InvalidOperationError("NRBF binding: the root " + cls.name + " is a value type");
    bool isNew = false;
    const std::int32_t rootId = GetId(Key(root, ObjectTag), isNew);
    Byte(0x00);
    Fixed<std::int32_t>(rootId);
    // After the root id come the header id, -1, and the major and minor format version, 1 and 0.
    Fixed<std::int32_t>(-1);
    Fixed<std::int32_t>(1);
    Fixed<std::int32_t>(0);
    WriteClass(cls, root, rootId);
    std::vector<Pending>& queue = m_state->queue;
    // Writing an object may append to the queue, so the loop goes by index, rereads the size and
    // copies the entry; push_back could move the storage under a reference.
    for (std::size_t head = 0; head < queue.size(); ++head)
    {
        const Pending p = queue[head];
        switch (p.kind)
        {
        case Kind::Class:
            WriteClass(*static_cast<const ClassBinding*>(p.handler), p.object, p.id);
            break;
        case Kind::Array:
            WriteArray(*static_cast<const ArrayWriter*>(p.handler), p.object, p.count, p.capacity, p.id);
            break;
        case Kind::List:
            WriteList(*static_cast<const ArrayWriter*>(p.handler), p.object, p.id);
            break;
        }
    }
    Byte(0x0B);
    // The bytes are handed over in one step after the end record, so an exception from the loop
    // above skips this.
    m_out.insert(m_out.end(), m_data, m_data + m_size);
}

// Apart from an immediate repeat, a request spends a number even when the object is known. With
// the counter at 5, asking for an object whose id is 2 returns 2 and leaves the counter at 6, so
// the next new object becomes 6 and the file has no 5.
[[gnu::always_inline]] inline std::int32_t Emitter::GetId(std::uintptr_t key, bool& isNew)
{
    isNew = false;
    if (key == m_previous)
        return m_previousId;
    std::int32_t id = m_currentId++;
    IdSlot& slot = m_state->IdOf(key);
    if (slot.generation != m_state->generation)
    {
        slot = {key, id, m_state->generation};
        ++m_state->idCount;
        isNew = true;
    }
    else
    {
        id = slot.id;
    }
    m_previous = key;
    m_previousId = id;
    return id;
}

std::int32_t Emitter::LibraryId(std::string_view library)
{
    if (library.empty())
        return 0;
    // Library names come from a few strings of the binding: remember answers by the text's address.
    CachedLibrary& cached =
        m_libraryCache[(reinterpret_cast<std::uintptr_t>(library.data()) >> 3) % m_libraryCache.size()];
    // Address and size must both match. An equal name stored elsewhere misses here and is then
    // found by content in LookUpLibrary, so it still gets the same id.
    if (cached.data == library.data() && cached.size == library.size())
        return cached.id;
    const std::int32_t id = LookUpLibrary(library);
    cached = {library.data(), library.size(), id};
    return id;
}

std::int32_t Emitter::LookUpLibrary(std::string_view library)
{
    if (library == SystemLibrary)
        return 0;
    for (const auto& [known, id] : m_state->libraries)
    {
        if (known == library)
            return id;
    }
    // Clearing m_previous ends the repeat rule: the next request for the object asked for last
    // spends a number again. The library record goes out at once, so a caller must not be halfway
    // through another record.
    const std::int32_t id = m_currentId++;
    m_previous = 0;
    m_state->libraries.emplace_back(library, id);
    Byte(0x0C);
    Fixed<std::int32_t>(id);
    LengthPrefixed(library);
    return id;
}

// Call this before writing a class record, because the first call for a class may emit a library
// record.
std::int32_t Emitter::ClassLibrary(const ClassBinding& cls)
{
    std::int32_t& id = m_state->classLibrary[cls.slot];
    if (id < 0)
        id = LibraryId(cls.library);
    return id;
}

// A small direct-mapped cache in front of Binding::Find, indexed by the address of the type_info.
// An unbound type throws before its entry is filled, so a failed lookup is not remembered.
[[gnu::always_inline]] inline const ClassBinding& Emitter::Bound(const std::type_info& type)
{
    auto& cached = m_bound[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % m_bound.size()];
    if (cached.first != &type) [[unlikely]]
    {
        const ClassBinding* cls = m_binding.Find(type);
        if (!cls)
            throw InvalidOperationError(std::string("NRBF binding: C++ type ") + type.name() + " is not bound");
        cached = {&type, cls};
    }
    return *cached.second;
}

TypeView Emitter::ObjectView(const std::type_info& type)
{
    const ClassBinding& cls = Bound(type);
    return ClassView(cls.name, cls.library);
}

// A kind the binding does not hold is built once per write and found again by its writer's
// address, so ListMetadata sees the same kind object each time.
const ArrayKind& Emitter::KindOf(const ArrayWriter& writer)
{
    if (const ArrayKind* kind = m_binding.Kind(writer)) [[likely]]
        return *kind;
    for (const ArrayKind& kind : m_state->unlisted)
    {
        if (kind.writer == &writer)
            return kind;
    }
    ArrayKind& kind = m_state->unlisted.emplace_back();
    kind.writer = &writer;
    kind.element = writer.Element(m_binding);
    kind.items = ArrayMemberType(kind.element);
    kind.listName = "System.Collections.Generic.List`1[[" + QualifiedName(kind.element) + "]]";
    const TypeInfo& t = kind.element;
    // An element type is itself an array when it has an array type tag or a class name ending in a
    // bracket, such as "Cell[]". The backtick test excludes generic names like List`1[[...]],
    // which end in a bracket too.
    kind.jagged = t.binaryType == BinaryType::PrimitiveArray || t.binaryType == BinaryType::StringArray ||
                  t.binaryType == BinaryType::ObjectArray ||
                  ((t.binaryType == BinaryType::Class || t.binaryType == BinaryType::SystemClass) &&
                   !t.className.empty() && t.className.back() == ']' && t.className.find('`') == std::string::npos);
    return kind;
}

// Gives 0 until the first record of this list type is written. The reference points into a vector,
// so it holds only until another kind is added.
std::int32_t& Emitter::ListMetadata(const ArrayKind& kind)
{
    for (auto& [known, metadata] : m_state->listMetadata)
    {
        if (known == &kind)
            return metadata;
    }
    return m_state->listMetadata.emplace_back(&kind, 0).second;
}

// The length goes out in groups of 7 bits, lowest first, with the high bit set while more follow:
// 300 becomes AC 02. Room for the longest prefix is taken first so that one Grow call serves
// prefix and text.
void Emitter::LengthPrefixed(std::string_view s)
{
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    std::uint8_t* p = Grow(5 + s.size());
    std::size_t used = 0;
    while (n >= 0x80)
    {
        p[used++] = static_cast<std::uint8_t>(n | 0x80);
        n >>= 7;
    }
    p[used++] = static_cast<std::uint8_t>(n);
    if (!s.empty())
        std::memcpy(p + used, s.data(), s.size());
    m_size -= 5 - used; // the prefix took fewer than the 5 bytes set aside
}

// Encodes in one to three bytes, enough for code points below 0x10000: 0xE9 gives C3 A9 and 0x20AC
// gives E2 82 AC.
void Emitter::Utf8(char32_t c)
{
    if (c < 0x80)
        return Byte(static_cast<std::uint8_t>(c));
    if (c < 0x800)
    {
        Byte(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
        return Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
    Byte(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
    Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
    Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
}

// Ends a run of nulls with the shortest record that fits: one byte for a single null, two bytes up
// to 255, five from 256 on. A count of 0 writes nothing, and the caller's counter is reset.
void Emitter::FlushNulls(std::uint32_t& nulls)
{
    if (nulls == 1)
        Byte(0x0A);
    else if (nulls > 1 && nulls < 256)
        Byte(0x0D), Byte(static_cast<std::uint8_t>(nulls));
    else if (nulls >= 256)
        Byte(0x0E), Fixed(static_cast<std::int32_t>(nulls));
    nulls = 0;
}

// Texts are matched by content, so equal strings at different addresses share one id. Unlike an
// object, a new text is written in place and not queued; later uses become 0x09 references.
void Emitter::String(const std::string& text)
{
    TextSlot& slot = m_state->TextOf(text);
    const std::uintptr_t key = std::uintptr_t{slot.sequence} * 2 + 1;
    // The id rules of GetId, with the text's id kept in its slot.
    std::int32_t id = m_previousId;
    bool isNew = false;
    if (key != m_previous)
    {
        id = m_currentId++;
        if (slot.id == 0)
        {
            slot.id = id;
            isNew = true;
        }
        else
        {
            id = slot.id;
        }
        m_previous = key;
        m_previousId = id;
    }
    std::uint8_t* p = Grow(5);
    p[0] = isNew ? 0x06 : 0x09;
    std::memcpy(p + 1, &id, 4);
    if (isNew)
        LengthPrefixed(text);
}

// Writes a reference and queues the object when it is first seen, which keeps long pointer chains
// and cycles off the call stack. Identity is the address, so one object passed through two
// differing base addresses would get two ids.
void Emitter::Object(const std::type_info& type, const void* mostDerived)
{
    const ClassBinding& cls = Bound(type);
    if (cls.valueType)
        throw InvalidOperationError("NRBF binding: value type " + cls.name + " held by pointer");
    bool isNew = false;
    const std::int32_t id = GetId(Key(mostDerived, ObjectTag), isNew);
    if (isNew)
        m_state->queue.push_back({Kind::Class, mostDerived, &cls, 0, 0, id});
    std::uint8_t* p = Grow(5);
    p[0] = 0x09;
    std::memcpy(p + 1, &id, 4);
}

void Emitter::Aggregate(const std::type_info& type, const void* object)
{
    const ClassBinding& cls = Bound(type);
    if (!cls.valueType)
        return Object(type, object);
    // The number is not entered in the id table: a value has no identity, so it is written in full
    // wherever it occurs. With the counter at 7 the record is -7 and the next id is 8.
    WriteClass(cls, object, -(m_currentId++));
}

void Emitter::Enum(const std::type_info& type, std::int64_t value)
{
    const ClassBinding& cls = Bound(type);
    // The id is taken before ClassLibrary, which may take the next number for a new library.
    // Swapping the two lines would change the numbering.
    const std::int32_t id = -(m_currentId++);
    const std::int32_t libraryId = ClassLibrary(cls);
    std::int32_t& metadata = m_state->classMeta[cls.slot];
    if (metadata != 0 && cls.enumType == PrimitiveType::Int32) [[likely]]
    {
        std::uint8_t* p = Grow(13);
        p[0] = 0x01;
        std::memcpy(p + 1, &id, 4);
        std::memcpy(p + 5, &metadata, 4);
        const auto v = static_cast<std::uint32_t>(value);
        std::memcpy(p + 9, &v, 4);
        return;
    }
    if (metadata != 0)
    {
        std::uint8_t* p = Grow(9);
        p[0] = 0x01;
        std::memcpy(p + 1, &id, 4);
        std::memcpy(p + 5, &metadata, 4);
    }
    else
    {
        Byte(libraryId == 0 ? 0x04 : 0x05);
        Fixed(id);
        LengthPrefixed(cls.name);
        Fixed<std::int32_t>(1);
        LengthPrefixed("value__");
        Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
        Byte(static_cast<std::uint8_t>(cls.enumType));
        if (libraryId != 0)
            Fixed(libraryId);
        metadata = id;
    }
    // Narrowing through unsigned types keeps the low bits, so -1 in an Int16 enum is written as FF
    // FF. The default case serves both Int32 and UInt32.
    switch (cls.enumType)
    {
    case PrimitiveType::SByte:
    case PrimitiveType::Byte:
        return Byte(static_cast<std::uint8_t>(value));
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return Fixed(static_cast<std::uint16_t>(value));
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
        return Fixed(static_cast<std::uint64_t>(value));
    default:
        return Fixed(static_cast<std::uint32_t>(value));
    }
}

void Emitter::Array(const ArrayWriter& writer, const void* items)
{
    bool isNew = false;
    const std::int32_t id = GetId(Key(items, ArrayTag), isNew);
    if (isNew)
    {
        // A plain array has no spare room, so its capacity equals its count; only the items of a
        // list differ.
        const auto count = static_cast<std::uint32_t>(writer.Size(items));
        m_state->queue.push_back({Kind::Array, items, &writer, count, count, id});
    }
    std::uint8_t* p = Grow(5);
    p[0] = 0x09;
    std::memcpy(p + 1, &id, 4);
}

void Emitter::List(const ArrayWriter& writer, const void* items)
{
    bool isNew = false;
    const std::int32_t id = GetId(Key(items, ListTag), isNew);
    if (isNew)
        m_state->queue.push_back({Kind::List, items, &writer, 0, 0, id});
    std::uint8_t* p = Grow(5);
    p[0] = 0x09;
    std::memcpy(p + 1, &id, 4);
}

// A class type's library must be registered before the enclosing record begins. Otherwise
// LibraryId would emit a library record here, in the middle of that record.
void Emitter::WriteTypeInfo(const TypeView& type)
{
    switch (type.binaryType)
    {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        return Byte(static_cast<std::uint8_t>(type.primitive));
    case BinaryType::SystemClass:
        return LengthPrefixed(type.className);
    case BinaryType::Class:
        LengthPrefixed(type.className);
        return Fixed(LibraryId(type.library));
    default:
        return;
    }
}

void Emitter::WriteClass(const ClassBinding& cls, const void* object, std::int32_t id)
{
    const std::int32_t libraryId = ClassLibrary(cls);
    void* levels[16];
    levels[0] = const_cast<void*>(object);
    std::size_t depth = 0;
    // levels[0] is the object as its own class and each further entry is one upcast closer to the
    // topmost base. A codec gets the pointer for the class its member belongs to, since a base may
    // sit at another address.
    for (const ClassBinding* c = &cls; c->base; c = c->base, ++depth)
        levels[depth + 1] = c->upcast(levels[depth]);
    const std::int32_t metadata = m_state->classMeta[cls.slot];
    if (metadata != 0) [[likely]]
    {
        // After the first object of a class only the types that follow the value can bring a new library.
        const ClassInfo& info = *cls.info;
        for (const std::uint32_t k : cls.dynamicMembers)
        {
            const ClassBinding::FlatMember& f = cls.flat[k];
            const TypeView view = f.codec->Runtime(levels[f.level], *this, info.memberTypes[k]);
            if (view.binaryType == BinaryType::Class)
                LibraryId(view.library);
        }
        std::uint8_t* p = Grow(9);
        p[0] = 0x01;
        std::memcpy(p + 1, &id, 4);
        std::memcpy(p + 5, &metadata, 4);
    }
    else
    {
        WriteFirstClass(cls, levels, id, libraryId);
    }
    for (const ClassBinding::FlatMember& f : cls.flat)
        f.codec->Emit(levels[f.level], *this);
}

void Emitter::WriteFirstClass(const ClassBinding& cls, void* const* levels, std::int32_t id, std::int32_t libraryId)
{
    const ClassInfo& info = *cls.info;
    // Members register the libraries of their types before the record that names them.
    std::vector<TypeView>& views = m_state->views;
    views.clear();
    for (std::size_t k = 0; k < cls.flat.size(); ++k)
    {
        const TypeInfo& declared = info.memberTypes[k];
        TypeView view = TypeView::Of(declared);
        if (declared.binaryType != BinaryType::Primitive && declared.binaryType != BinaryType::String)
        {
            if (cls.flat[k].dynamic)
                view = cls.flat[k].codec->Runtime(levels[cls.flat[k].level], *this, declared);
            if (view.binaryType == BinaryType::Class)
                LibraryId(view.library);
        }
        views.push_back(view);
    }
    Byte(libraryId == 0 ? 0x04 : 0x05);
    Fixed(id);
    LengthPrefixed(info.name);
    Fixed(static_cast<std::int32_t>(info.memberNames.size()));
    for (const std::string& name : info.memberNames)
        LengthPrefixed(name);
    // The format puts the type tags of all members ahead of the extra type information, hence two
    // passes over the views.
    for (const TypeView& view : views)
        Byte(static_cast<std::uint8_t>(view.binaryType));
    for (const TypeView& view : views)
        WriteTypeInfo(view);
    if (libraryId != 0)
        Fixed(libraryId);
    m_state->classMeta[cls.slot] = id;
}

void Emitter::WriteArray(const ArrayWriter& writer, const void* items, std::uint32_t count, std::uint32_t capacity,
                         std::int32_t id)
{
    const ArrayKind& kind = KindOf(writer);
    const TypeInfo& element = kind.element;
    if (element.binaryType == BinaryType::Class)
        LibraryId(element.library);
    // One-dimensional arrays of primitives, strings and objects have compact records of their own.
    // The rest, arrays of arrays included, take the general record 0x07 with shape, rank and
    // element type.
    if (!kind.jagged && element.binaryType == BinaryType::Primitive)
    {
        std::uint8_t* p = Grow(10);
        p[0] = 0x0F;
        std::memcpy(p + 1, &id, 4);
        const auto length = static_cast<std::int32_t>(capacity);
        std::memcpy(p + 5, &length, 4);
        p[9] = static_cast<std::uint8_t>(element.primitive);
    }
    else if (!kind.jagged && (element.binaryType == BinaryType::String || element.binaryType == BinaryType::Object))
    {
        Byte(element.binaryType == BinaryType::Object ? 0x10 : 0x11);
        Fixed(id);
        Fixed(static_cast<std::int32_t>(capacity));
    }
    else
    {
        Byte(0x07);
        Fixed(id);
        Byte(static_cast<std::uint8_t>(kind.jagged ? ArrayShape::Jagged : ArrayShape::Single));
        Fixed<std::int32_t>(1);
        Fixed(static_cast<std::int32_t>(capacity));
        Byte(static_cast<std::uint8_t>(element.binaryType));
        WriteTypeInfo(TypeView::Of(element));
    }
    // Both numbers are passed on because the length already written is `capacity`: a list of 5
    // items announces 8 elements.
    writer.WriteElements(items, count, capacity, *this);
}

void Emitter::WriteList(const ArrayWriter& writer, const void* items, std::int32_t id)
{
    const ArrayKind& kind = KindOf(writer);
    const std::uint32_t size = static_cast<std::uint32_t>(writer.Size(items));
    // As a list filled by appending: capacity 0, then 4, doubling; an empty list shares the one empty array.
    std::uint32_t capacity = 0;
    if (size > 0)
    {
        capacity = 4;
        while (capacity < size)
            capacity *= 2;
    }
    if (kind.items.binaryType == BinaryType::Class)
        LibraryId(kind.items.library);
    std::int32_t& metadata = ListMetadata(kind);
    if (metadata != 0)
    {
        Byte(0x01);
        Fixed(id);
        Fixed(metadata);
    }
    else
    {
        Byte(0x04);
        Fixed(id);
        LengthPrefixed(kind.listName);
        Fixed<std::int32_t>(3);
        LengthPrefixed("_items");
        LengthPrefixed("_size");
        LengthPrefixed("_version");
        Byte(static_cast<std::uint8_t>(kind.items.binaryType));
        Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
        Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
        WriteTypeInfo(TypeView::Of(kind.items));
        Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
        Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
        metadata = id;
    }
    // An empty list keys its items by the writer's address, so empty lists with the same writer
    // refer to a single array of length 0.
    const void* itemsKey = size > 0 ? items : static_cast<const void*>(&writer);
    bool isNew = false;
    const std::int32_t itemsId = GetId(Key(itemsKey, ItemsTag), isNew);
    if (isNew)
        m_state->queue.push_back({Kind::Array, items, &writer, size, capacity, itemsId});
    Byte(0x09);
    Fixed(itemsId);
    // The size is written for _size and again for _version: appending raises the version by one
    // per item, so the two are equal.
    Fixed(static_cast<std::int32_t>(size));
    Fixed(static_cast<std::int32_t>(size));
}
} // namespace engine::nrbf::detail
