#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{
struct TypeInfo;
struct FieldInfo;
class Object;
class Asset;
class RefBase;
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
struct Rect;

/// What a serialised field holds; the scene loader and Instantiate switch on it.
enum class FieldKind
{
    Bool,
    Int, ///< any integer type (its size is in FieldInfo::size)
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion, ///< written in files as Euler degrees
    Color,
    Rect,
    Enum,      ///< by name or by number
    ObjectRef, ///< Ref<T> to a scene object, a Transform or a component; or a template's root
    AssetRef,  ///< T* to a loaded asset (clip, sprite, controller, material)
    List,      ///< std::vector of any kind above
    Struct,    ///< a plain struct with its own field list
};

struct EnumInfo
{
    std::vector<std::pair<std::string, long long>> values;
    bool FindValue(const std::string& name, long long& value) const;
    const char* FindName(long long value) const;
};

struct StructInfo
{
    std::string name;
    std::vector<FieldInfo> fields;
};

/// One serialised field of a class, reached through its member's address in an object of the declaring class.
struct FieldInfo
{
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool runtimeOnly = false; ///< not read from files and not copied by Instantiate
    std::size_t size = 0;     ///< size of the member in bytes (integers and enums)
    bool isSigned = true;
    /// The least value a file may give a number, or each component of a vector (FieldList::AtLeast, Above).
    double lowest = -std::numeric_limits<double>::infinity();
    bool lowestExcluded = false; ///< the value must be above `lowest`

    void* (*address)(void* self) = nullptr;

    // Integers and enums, whatever their width.
    long long (*getInt)(const void* member) = nullptr;
    void (*setInt)(void* member, long long value) = nullptr;
    const EnumInfo* enumInfo = nullptr;

    // ObjectRef: the target's type (SceneObject, Transform or a component class); set from an Object.
    const TypeInfo* refType = nullptr;
    bool (*setRef)(void* member, Object* target) = nullptr;
    Object* (*getRef)(const void* member) = nullptr;
    // AssetRef (and ObjectRef fields that accept a template by path).
    bool (*setAsset)(void* member, const std::string& path, std::string& error) = nullptr;
    const Asset* (*getAsset)(const void* member) = nullptr; ///< AssetRef only

    // Plain copy of the whole member (everything but ObjectRef, List and Struct).
    void (*copy)(void* dst, const void* src) = nullptr;

    // List: element description and vector operations.
    std::shared_ptr<FieldInfo> element;
    std::size_t (*listSize)(const void* member) = nullptr;
    void (*listResize)(void* member, std::size_t size) = nullptr;
    void* (*listAt)(void* member, std::size_t index) = nullptr;

    // Struct
    const StructInfo* structInfo = nullptr;
};

/// A registered class: simple name, base, factory, fields.
struct TypeInfo
{
    std::string name;
    const TypeInfo* base = nullptr;
    const TypeInfo* root = nullptr;
    /// Creates an instance, returned as a pointer to the root class (null for abstract classes).
    void* (*create)() = nullptr;
    /// Converts a pointer to the root class into a pointer to this class, as `address` of its fields expects.
    void* (*fromRoot)(void* rootPointer) = nullptr;
    std::vector<FieldInfo> fields;
    int order = 0; ///< registration order

    bool IsA(const TypeInfo& other) const
    {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other)
                return true;
        return false;
    }
};

/// The process-wide list of registered classes.
class TypeRegistry
{
public:
    /// Registers T (its base must be registered first, or is registered now). Two classes of one simple name are an
    /// error (DuplicateKeyError). Registering the same class twice is harmless.
    template <class T>
    static const TypeInfo& Register();

    /// The class of that simple name, or null.
    static const TypeInfo* Find(const std::string& name);
    /// Every registered class derived from `base` (at any depth, `base` itself excluded), in registration order.
    static std::vector<const TypeInfo*> DerivedFrom(const TypeInfo& base);
    /// Creates an instance of `type` as a `Root` (null if abstract or not a Root).
    template <class Root>
    static std::unique_ptr<Root> Create(const TypeInfo& type);

    static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

namespace detail
{
template <class T>
struct TypeSlot
{
    static inline TypeInfo* info = nullptr;
};
} // namespace detail

/// The registered TypeInfo of T (registers it on first use).
template <class T>
const TypeInfo& TypeOf()
{
    if (!detail::TypeSlot<T>::info)
        TypeRegistry::Register<T>();
    return *detail::TypeSlot<T>::info;
}

/// Collects the fields of one class; classes declare `static void DeclareFields(engine::FieldList<Self>&)`.
template <class Owner>
class FieldList;

/// Collects the fields of a plain struct for StructInfo.
template <class S>
const StructInfo& StructOf();
} // namespace engine

/// Root of a family of registered classes (no base in the registry).
#define ENGINE_ROOT_TYPE(Class)                                                                                        \
public:                                                                                                                \
    using ThisType = Class;                                                                                            \
    using RootType = Class;                                                                                            \
    static constexpr const char* StaticTypeName()                                                                      \
    {                                                                                                                  \
        return #Class;                                                                                                 \
    }                                                                                                                  \
    static const ::engine::TypeInfo& StaticType()                                                                      \
    {                                                                                                                  \
        return ::engine::TypeOf<Class>();                                                                              \
    }                                                                                                                  \
    virtual const ::engine::TypeInfo& Type() const                                                                     \
    {                                                                                                                  \
        return StaticType();                                                                                           \
    }                                                                                                                  \
                                                                                                                       \
private:

/// Declares a registered class derived from `Base`: its simple name, its base, and its dynamic type.
#define ENGINE_TYPE(Class, Base)                                                                                       \
public:                                                                                                                \
    using ThisType = Class;                                                                                            \
    using BaseType = Base;                                                                                             \
    static constexpr const char* StaticTypeName()                                                                      \
    {                                                                                                                  \
        return #Class;                                                                                                 \
    }                                                                                                                  \
    static const ::engine::TypeInfo& StaticType()                                                                      \
    {                                                                                                                  \
        return ::engine::TypeOf<Class>();                                                                              \
    }                                                                                                                  \
    const ::engine::TypeInfo& Type() const override                                                                    \
    {                                                                                                                  \
        return StaticType();                                                                                           \
    }                                                                                                                  \
                                                                                                                       \
private:

/// A scene component class (engine or game).
#define ENGINE_COMPONENT(Class, Base) ENGINE_TYPE(Class, Base)

#include "engine/core/TypeRegistry.inl"
