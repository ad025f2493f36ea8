// The binding's direct writer: the same bytes as building the object graph and writing it with nrbf::Write,
// without the graph. It keeps the formatter's numbering exactly as the graph writer does: every id request
// counts, a repeat of the object asked for last does not, value records take negative ids, libraries share the
// counter, and referenced objects follow in first-reference order.
#include "engine/io/NrbfBinding.h"

#include "engine/core/Exception.h"

namespace engine::nrbf::detail
{
namespace
{
// Identity keys: an object's address times 8 plus a tag (even), or a text's sequence number (odd).
constexpr std::uintptr_t ObjectTag = 0;
constexpr std::uintptr_t ArrayTag = 2;
constexpr std::uintptr_t ListTag = 4;
constexpr std::uintptr_t ItemsTag = 6;

std::uintptr_t Key(const void* p, std::uintptr_t tag)
{
    return reinterpret_cast<std::uintptr_t>(p) * 8 + tag;
}

bool IsArrayTypeInfo(const TypeInfo& t)
{
    if (t.binaryType == BinaryType::PrimitiveArray || t.binaryType == BinaryType::StringArray ||
        t.binaryType == BinaryType::ObjectArray)
        return true;
    return (t.binaryType == BinaryType::Class || t.binaryType == BinaryType::SystemClass) && !t.className.empty() &&
           t.className.back() == ']' && t.className.find('`') == std::string::npos;
}

TypeView ClassView(std::string_view name, std::string_view library)
{
    if (library.empty() || library == SystemLibrary)
        return {BinaryType::SystemClass, PrimitiveType::None, name, {}};
    return {BinaryType::Class, PrimitiveType::None, name, library};
}
} // namespace

Emitter::Emitter(const Binding& binding, std::vector<std::uint8_t>& out) : m_binding(binding), m_out(out)
{
    binding.Resolve();
    // Written into a buffer kept by the thread, so a save does not zero and regrow its output each time.
    static thread_local std::vector<std::uint8_t> scratch;
    m_buffer = &scratch;
    if (m_buffer->size() < 4096)
        m_buffer->resize(4096);
    m_classMeta.assign(binding.ClassCount(), 0);
    m_classLibrary.assign(binding.ClassCount(), -1);
    m_staticLibraries.assign(binding.ClassCount(), false);
    m_ids.Reserve(512);
    m_texts.Reserve(256);
    m_queue.reserve(1024);
}

void Emitter::Run(const std::type_info& rootType, const void* root)
{
    const ClassBinding& cls = Bound(rootType);
    if (cls.valueType)
        throw InvalidOperationError("NRBF binding: the root " + cls.name + " is a value type");
    bool isNew = false;
    const std::int32_t rootId = GetId(Key(root, ObjectTag), isNew);
    Byte(0x00);
    Fixed<std::int32_t>(rootId);
    Fixed<std::int32_t>(-1);
    Fixed<std::int32_t>(1);
    Fixed<std::int32_t>(0);
    WriteClass(cls, root, rootId);
    for (std::size_t head = 0; head < m_queue.size(); ++head)
    {
        const Pending p = m_queue[head];
        switch (p.kind)
        {
        case Kind::Class:
            WriteClass(*static_cast<const ClassBinding*>(p.handler), p.object, p.id);
            break;
        case Kind::Array:
            WriteArray(*static_cast<const ArrayWriter*>(p.handler), p.object, p.count, p.capacity, p.id);
            break;
        case Kind::List:
            WriteList(ListOf(*static_cast<const ArrayWriter*>(p.handler)), p.object, p.id);
            break;
        }
    }
    Byte(0x0B);
    m_out.insert(m_out.end(), m_buffer->begin(), m_buffer->begin() + static_cast<std::ptrdiff_t>(m_size));
}

std::int32_t Emitter::GetId(std::uintptr_t key, bool& isNew)
{
    isNew = false;
    if (key == m_previous)
        return m_previousId;
    std::int32_t id = m_currentId++;
    const void* k = reinterpret_cast<const void*>(key);
    const NodeIndex known = m_ids.Find(k);
    if (known == NoNode)
    {
        m_ids.Insert(k, static_cast<NodeIndex>(id));
        isNew = true;
    }
    else
    {
        id = static_cast<std::int32_t>(known);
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
    CachedLibrary& cached = m_libraryCache[(reinterpret_cast<std::uintptr_t>(library.data()) >> 3) % 32];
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
    for (std::size_t i = 0; i < m_libraries.size(); ++i)
    {
        if (m_libraries[i].first == library)
        {
            const std::int32_t id = m_libraries[i].second; // copied: the table grows below
            m_libraries.emplace_back(library, id);
            return id;
        }
    }
    const std::int32_t id = m_currentId++;
    m_previous = 0;
    m_libraries.emplace_back(library, id);
    Byte(0x0C);
    Fixed<std::int32_t>(id);
    LengthPrefixed(library);
    return id;
}

std::int32_t Emitter::ClassLibrary(const ClassBinding& cls)
{
    std::int32_t& id = m_classLibrary[cls.slot];
    if (id < 0)
        id = LibraryId(cls.library);
    return id;
}

const ClassBinding& Emitter::Bound(const std::type_info& type) const
{
    const ClassBinding* cls = m_binding.Find(type);
    if (!cls)
        throw InvalidOperationError(std::string("NRBF binding: C++ type ") + type.name() + " is not bound");
    return *cls;
}

TypeView Emitter::ObjectView(const std::type_info& type)
{
    const ClassBinding& cls = Bound(type);
    return ClassView(cls.name, cls.library);
}

void Emitter::LengthPrefixed(std::string_view s)
{
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80)
    {
        Byte(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    Byte(static_cast<std::uint8_t>(n));
    if (!s.empty())
        std::memcpy(Grow(s.size()), s.data(), s.size());
}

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

void Emitter::String(const std::string& text)
{
    NodeIndex& sequence = m_texts.At(text);
    if (sequence == NoNode)
        sequence = m_textCount++;
    bool isNew = false;
    const std::int32_t id = GetId(static_cast<std::uintptr_t>(sequence) * 2 + 1, isNew);
    Byte(isNew ? 0x06 : 0x09);
    Fixed(id);
    if (isNew)
        LengthPrefixed(text);
}

void Emitter::Object(const std::type_info& type, const void* mostDerived)
{
    const ClassBinding& cls = Bound(type);
    if (cls.valueType)
        throw InvalidOperationError("NRBF binding: value type " + cls.name + " held by pointer");
    bool isNew = false;
    const std::int32_t id = GetId(Key(mostDerived, ObjectTag), isNew);
    if (isNew)
        m_queue.push_back({Kind::Class, mostDerived, &cls, 0, 0, id});
    Byte(0x09);
    Fixed(id);
}

void Emitter::Aggregate(const std::type_info& type, const void* object)
{
    const ClassBinding& cls = Bound(type);
    if (!cls.valueType)
        return Object(type, object);
    WriteClass(cls, object, -(m_currentId++));
}

void Emitter::Enum(const std::type_info& type, std::int64_t value)
{
    const ClassBinding& cls = Bound(type);
    const std::int32_t id = -(m_currentId++);
    const std::int32_t libraryId = ClassLibrary(cls);
    std::int32_t& metadata = m_classMeta[cls.slot];
    if (metadata != 0)
    {
        Byte(0x01);
        Fixed(id);
        Fixed(metadata);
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
        const auto count = static_cast<std::uint32_t>(writer.Size(items));
        m_queue.push_back({Kind::Array, items, &writer, count, count, id});
    }
    Byte(0x09);
    Fixed(id);
}

void Emitter::List(const ArrayWriter& writer, const void* items)
{
    bool isNew = false;
    const std::int32_t id = GetId(Key(items, ListTag), isNew);
    if (isNew)
        m_queue.push_back({Kind::List, items, &writer, 0, 0, id});
    Byte(0x09);
    Fixed(id);
}

Emitter::ListInfo& Emitter::ListOf(const ArrayWriter& writer)
{
    for (const auto& list : m_lists)
    {
        if (list->writer == &writer)
            return *list;
    }
    auto list = std::make_unique<ListInfo>();
    list->writer = &writer;
    list->element = writer.Element(m_binding);
    list->items = ArrayMemberType(list->element);
    list->name = "System.Collections.Generic.List`1[[" + QualifiedName(list->element) + "]]";
    list->metadata = 0;
    m_lists.push_back(std::move(list));
    return *m_lists.back();
}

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
    const ClassInfo& info = *cls.info;
    const std::int32_t libraryId = ClassLibrary(cls);
    void* levels[16];
    levels[0] = const_cast<void*>(object);
    std::size_t depth = 0;
    for (const ClassBinding* c = &cls; c->base; c = c->base, ++depth)
        levels[depth + 1] = c->upcast(levels[depth]);
    std::int32_t& metadata = m_classMeta[cls.slot];
    // Members register the libraries of their types; after the first object of a class only the types that
    // follow the value can bring a new one.
    std::vector<TypeView> views;
    if (metadata == 0)
        views.reserve(cls.flat.size());
    const bool staticKnown = m_staticLibraries[cls.slot];
    for (std::size_t k = 0; k < cls.flat.size(); ++k)
    {
        if (staticKnown && !cls.flat[k].dynamic && metadata != 0)
            continue;
        const TypeInfo& declared = info.memberTypes[k];
        TypeView view = TypeView::Of(declared);
        if (declared.binaryType != BinaryType::Primitive && declared.binaryType != BinaryType::String)
        {
            if (cls.flat[k].dynamic)
                view = cls.flat[k].codec->Runtime(levels[cls.flat[k].level], *this, declared);
            if (view.binaryType == BinaryType::Class)
                LibraryId(view.library);
        }
        if (metadata == 0)
            views.push_back(view);
    }
    m_staticLibraries[cls.slot] = true;
    if (metadata != 0)
    {
        Byte(0x01);
        Fixed(id);
        Fixed(metadata);
    }
    else
    {
        Byte(libraryId == 0 ? 0x04 : 0x05);
        Fixed(id);
        LengthPrefixed(info.name);
        Fixed(static_cast<std::int32_t>(info.memberNames.size()));
        for (const std::string& name : info.memberNames)
            LengthPrefixed(name);
        for (const TypeView& view : views)
            Byte(static_cast<std::uint8_t>(view.binaryType));
        for (const TypeView& view : views)
            WriteTypeInfo(view);
        if (libraryId != 0)
            Fixed(libraryId);
        metadata = id;
    }
    for (std::size_t k = 0; k < cls.flat.size(); ++k)
        cls.flat[k].codec->Emit(levels[cls.flat[k].level], *this);
}

void Emitter::WriteArray(const ArrayWriter& writer, const void* items, std::uint32_t count, std::uint32_t capacity,
                         std::int32_t id)
{
    // The element type of one container type is the same throughout a write: lists cache it.
    const TypeInfo& element = ListOf(writer).element;
    if (element.binaryType == BinaryType::Class)
        LibraryId(element.library);
    const bool jagged = IsArrayTypeInfo(element);
    if (!jagged && element.binaryType == BinaryType::Primitive)
    {
        Byte(0x0F);
        Fixed(id);
        Fixed(static_cast<std::int32_t>(capacity));
        Byte(static_cast<std::uint8_t>(element.primitive));
    }
    else if (!jagged && (element.binaryType == BinaryType::String || element.binaryType == BinaryType::Object))
    {
        Byte(element.binaryType == BinaryType::Object ? 0x10 : 0x11);
        Fixed(id);
        Fixed(static_cast<std::int32_t>(capacity));
    }
    else
    {
        Byte(0x07);
        Fixed(id);
        Byte(static_cast<std::uint8_t>(jagged ? ArrayShape::Jagged : ArrayShape::Single));
        Fixed<std::int32_t>(1);
        Fixed(static_cast<std::int32_t>(capacity));
        Byte(static_cast<std::uint8_t>(element.binaryType));
        WriteTypeInfo(TypeView::Of(element));
    }
    writer.WriteElements(items, count, capacity, *this);
}

void Emitter::WriteList(ListInfo& list, const void* items, std::int32_t id)
{
    const std::uint32_t size = static_cast<std::uint32_t>(list.writer->Size(items));
    // As a list filled by appending: capacity 0, then 4, doubling; an empty list shares the one empty array.
    std::uint32_t capacity = 0;
    if (size > 0)
    {
        capacity = 4;
        while (capacity < size)
            capacity *= 2;
    }
    if (list.items.binaryType == BinaryType::Class)
        LibraryId(list.items.library);
    if (list.metadata != 0)
    {
        Byte(0x01);
        Fixed(id);
        Fixed(list.metadata);
    }
    else
    {
        Byte(0x04);
        Fixed(id);
        LengthPrefixed(list.name);
        Fixed<std::int32_t>(3);
        LengthPrefixed("_items");
        LengthPrefixed("_size");
        LengthPrefixed("_version");
        Byte(static_cast<std::uint8_t>(list.items.binaryType));
        Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
        Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
        WriteTypeInfo(TypeView::Of(list.items));
        Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
        Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
        list.metadata = id;
    }
    const void* itemsKey = size > 0 ? items : static_cast<const void*>(list.writer);
    bool isNew = false;
    const std::int32_t itemsId = GetId(Key(itemsKey, ItemsTag), isNew);
    if (isNew)
        m_queue.push_back({Kind::Array, items, list.writer, size, capacity, itemsId});
    Byte(0x09);
    Fixed(itemsId);
    Fixed(static_cast<std::int32_t>(size));
    Fixed(static_cast<std::int32_t>(size));
}
} // namespace engine::nrbf::detail
