// Template part of TypeRegistry.h: field descriptions built from member types.
#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{
class Asset;
class SceneObject;

template <class T>
class Ref;

namespace detail
{
/// Loads an asset of `type` by path (through Assets); null with `error` set when it cannot.
Asset* LoadAssetUntyped(const TypeInfo& type, const std::string& path, std::string& error);
/// Loads a template by path and returns its root object; null with `error` set when it cannot.
Object* LoadTemplateUntyped(const std::string& path, std::string& error);

template <class M>
struct IsVector : std::false_type
{
};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type
{
    using Element = E;
};

template <class M>
struct IsRef : std::false_type
{
};
template <class T>
struct IsRef<Ref<T>> : std::true_type
{
    using Target = T;
};

template <class S>
concept PlainStruct = requires(FieldList<S>& list)
{
    S::DeclareFields(list);
}
&&!requires
{
    typename S::RootType;
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e)
{
    {
        DescribeEnum(e)
        } -> std::convertible_to<const EnumInfo&>;
};

template <class M>
void Copy(void* dst, const void* src)
{
    *static_cast<M*>(dst) = *static_cast<const M*>(src);
}

/// Fills `f` with the kind and operations of a member of type M (everything but its address and name).
template <class M>
void DescribeMember(FieldInfo& f)
{
    f.size = sizeof(M);
    if constexpr (std::is_same_v<M, bool>)
    {
        f.kind = FieldKind::Bool;
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_integral_v<M>)
    {
        f.kind = FieldKind::Int;
        f.isSigned = std::is_signed_v<M>;
        f.getInt = [](const void* m) -> long long { return static_cast<long long>(*static_cast<const M*>(m)); };
        f.setInt = [](void* m, long long v) { *static_cast<M*>(m) = static_cast<M>(v); };
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_enum_v<M>)
    {
        f.kind = FieldKind::Enum;
        f.getInt = [](const void* m) -> long long { return static_cast<long long>(*static_cast<const M*>(m)); };
        f.setInt = [](void* m, long long v) { *static_cast<M*>(m) = static_cast<M>(v); };
        f.copy = &Copy<M>;
        if constexpr (DescribedEnum<M>)
            f.enumInfo = &DescribeEnum(M{});
    }
    else if constexpr (std::is_same_v<M, float>)
    {
        f.kind = FieldKind::Float;
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_same_v<M, double>)
    {
        f.kind = FieldKind::Double;
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_same_v<M, std::string>)
    {
        f.kind = FieldKind::String;
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_same_v<M, Vector2>)
    {
        f.kind = FieldKind::Vector2;
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_same_v<M, Vector3>)
    {
        f.kind = FieldKind::Vector3;
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_same_v<M, Vector4>)
    {
        f.kind = FieldKind::Vector4;
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_same_v<M, Quaternion>)
    {
        f.kind = FieldKind::Quaternion;
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_same_v<M, Color>)
    {
        f.kind = FieldKind::Color;
        f.copy = &Copy<M>;
    }
    else if constexpr (std::is_same_v<M, Rect>)
    {
        f.kind = FieldKind::Rect;
        f.copy = &Copy<M>;
    }
    else if constexpr (IsRef<M>::value)
    {
        using T = typename IsRef<M>::Target;
        f.kind = FieldKind::ObjectRef;
        f.refType = &TypeOf<T>();
        f.setRef = [](void* m, Object* target) -> bool
        {
            T* t = target ? dynamic_cast<T*>(target) : nullptr;
            *static_cast<M*>(m) = t;
            return t != nullptr || target == nullptr;
        };
        f.getRef = [](const void* m) -> Object* { return static_cast<const M*>(m)->GetObject(); };
        if constexpr (std::is_same_v<T, SceneObject>)
        {
            f.setAsset = [](void* m, const std::string& path, std::string& error) -> bool
            {
                Object* root = LoadTemplateUntyped(path, error);
                *static_cast<M*>(m) = dynamic_cast<T*>(root);
                return root != nullptr;
            };
        }
    }
    else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Asset, std::remove_const_t<std::remove_pointer_t<M>>>)
    {
        using T = std::remove_const_t<std::remove_pointer_t<M>>;
        f.kind = FieldKind::AssetRef;
        f.refType = &TypeOf<T>();
        f.copy = &Copy<M>;
        f.setAsset = [](void* m, const std::string& path, std::string& error) -> bool
        {
            Asset* a = LoadAssetUntyped(TypeOf<T>(), path, error);
            T* t = dynamic_cast<T*>(a);
            if (a && !t)
                error = "asset \"" + path + "\" is not a " + TypeOf<T>().name;
            *static_cast<M*>(m) = t;
            return t != nullptr;
        };
        f.getAsset = [](const void* m) -> const Asset* { return *static_cast<const M*>(m); };
    }
    else if constexpr (IsVector<M>::value)
    {
        using E = typename IsVector<M>::Element;
        f.kind = FieldKind::List;
        f.element = std::make_shared<FieldInfo>();
        DescribeMember<E>(*f.element);
        f.listSize = [](const void* m) -> std::size_t { return static_cast<const M*>(m)->size(); };
        f.listResize = [](void* m, std::size_t n) { static_cast<M*>(m)->resize(n); };
        f.listAt = [](void* m, std::size_t i) -> void* { return &(*static_cast<M*>(m))[i]; };
    }
    else if constexpr (PlainStruct<M>)
    {
        f.kind = FieldKind::Struct;
        f.structInfo = &StructOf<M>();
    }
    else
    {
        static_assert(sizeof(M) == 0, "this member type cannot be a serialised field");
    }
}
} // namespace detail

enum class FieldFlags
{
    None = 0,
    RuntimeOnly = 1, ///< listed for inspection, but neither read from files nor copied by Instantiate
};

template <class Owner>
class FieldList
{
public:
    explicit FieldList(std::vector<FieldInfo>& out) : m_out(out) {}

    /// Adds the member `Member` under the file name `name`.
    template <auto Member>
    FieldList& Add(const char* name, FieldFlags flags = FieldFlags::None)
    {
        using M = std::remove_cvref_t<decltype(std::declval<Owner&>().*Member)>;
        FieldInfo f;
        f.name = name;
        f.runtimeOnly = flags == FieldFlags::RuntimeOnly;
        f.address = [](void* self) -> void* { return &(static_cast<Owner*>(self)->*Member); };
        detail::DescribeMember<M>(f);
        m_out.push_back(std::move(f));
        return *this;
    }

    /// Files may give the field last added (a number, or each component of a vector) no value below `lowest`.
    FieldList& AtLeast(double lowest)
    {
        m_out.back().lowest = lowest;
        m_out.back().lowestExcluded = false;
        return *this;
    }
    /// Files may give the field last added only values above `lowest`.
    FieldList& Above(double lowest)
    {
        m_out.back().lowest = lowest;
        m_out.back().lowestExcluded = true;
        return *this;
    }

private:
    std::vector<FieldInfo>& m_out;
};

template <class S>
const StructInfo& StructOf()
{
    static const StructInfo info = []
    {
        StructInfo s;
        FieldList<S> list(s.fields);
        S::DeclareFields(list);
        return s;
    }();
    return info;
}

template <class T>
const TypeInfo& TypeRegistry::Register()
{
    auto& slot = detail::TypeSlot<T>::info;
    if (slot)
        return *slot;
    static_assert(std::is_same_v<typename T::ThisType, T>,
                  "a registered class must declare itself with ENGINE_TYPE or ENGINE_COMPONENT");
    using Root = typename T::RootType;
    auto info = std::make_unique<TypeInfo>();
    info->name = T::StaticTypeName();
    if constexpr (!std::is_same_v<Root, T>)
        info->base = &TypeOf<typename T::BaseType>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = []() -> void* { return static_cast<Root*>(new T()); };
    info->fromRoot = [](void* p) -> void* { return static_cast<T*>(static_cast<Root*>(p)); };
    // The slot is set before the fields are declared: a field may refer to its own class.
    TypeInfo& added = Add(std::move(info));
    added.root = added.base ? added.base->root : &added;
    slot = &added;
    if constexpr (requires { &T::DeclareFields; })
    {
        if constexpr (std::is_same_v<decltype(&T::DeclareFields), void (*)(FieldList<T>&)>)
        {
            FieldList<T> list(added.fields);
            T::DeclareFields(list);
        }
    }
    return added;
}

template <class Root>
std::unique_ptr<Root> TypeRegistry::Create(const TypeInfo& type)
{
    if (!type.create || type.root != &TypeOf<Root>())
        return nullptr;
    return std::unique_ptr<Root>(static_cast<Root*>(type.create()));
}
} // namespace engine
