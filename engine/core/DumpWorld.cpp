/*
 * Writes objects as text by walking their registered type information. DumpWorld goes through the
 * scenes, DumpTree through the objects below each root, and ComponentLine through a component's
 * fields. Value formats one field by its kind and recurses for lists and structs, so nested data
 * needs no code of its own. References are printed as paths and not followed, so objects that
 * point at each other cannot make the dump loop. The text is appended to one string passed down
 * the calls.
 */
#include "engine/core/DumpWorld.h"

#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

#include "engine/core/FloatText.h"
#include <initializer_list>
#include <vector>

namespace engine
{
namespace
{
template <class F>
std::string Number(F v)
{
    // Negative zero compares equal to 0, so this replaces it too.
    if (v == 0)
        v = 0; // no "-0"
    return FloatText(v);
}

std::string Numbers(std::initializer_list<float> values)
{
    std::string out = "[";
    // The opening bracket is one character, so a longer string already holds a value and needs a
    // comma before the next.
    for (float v : values)
        out += (out.size() > 1 ? ", " : "") + Number(v);
    return out + "]";
}

// A newline is written as a backslash and an n, so it cannot split the component's line. Quotes
// and backslashes get a backslash in front, which keeps the closing quote recognisable.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '\n')
            out += "\\n";
        else
        {
            if (c == '"' || c == '\\')
                out.push_back('\\');
            out.push_back(c);
        }
    }
    return out + "\"";
}

std::string PlaceOf(const SceneObject& object)
{
    return (object.IsPrototype() ? "template " : "") + object.Path();
}

// The absence test comes first because everything after it uses the target. A component without an
// owner has no path, so it falls through to the last form, its type name alone.
std::string Reference(const Object* target)
{
    if (IsAbsent(target))
        return "null";
    if (auto* object = dynamic_cast<const SceneObject*>(target))
        return std::string("<").append(PlaceOf(*object)).append(">");
    if (auto* component = dynamic_cast<const Component*>(target); component && component->GetSceneObject())
        return std::string("<")
            .append(PlaceOf(*component->GetSceneObject()))
            .append(" ")
            .append(component->Type().name)
            .append(">");
    return "<" + target->Type().name + ">";
}

// Declared ahead because StructValue and Value call each other.
std::string Value(const FieldInfo& field, const void* member);

std::string StructValue(const StructInfo& info, const void* self)
{
    std::string out = "{";
    // The accessor takes a mutable pointer, hence the const_cast; the member is only read.
    for (const FieldInfo& f : info.fields)
        out += (out.size() > 1 ? ", " : "") + f.name + "=" + Value(f, f.address(const_cast<void*>(self)));
    return out + "}";
}

std::string Value(const FieldInfo& field, const void* member)
{
    switch (field.kind)
    {
    case FieldKind::Bool:
        return *static_cast<const bool*>(member) ? "true" : "false";
    case FieldKind::Int:
        // The cast makes an unsigned field print as unsigned: a 64-bit maximum that arrives as -1
        // comes out as 18446744073709551615.
        return field.isSigned ? std::to_string(field.getInt(member))
                              : std::to_string(static_cast<unsigned long long>(field.getInt(member)));
    case FieldKind::Float:
        return Number(*static_cast<const float*>(member));
    case FieldKind::Double:
        return Number(*static_cast<const double*>(member));
    case FieldKind::String:
        return Quoted(*static_cast<const std::string*>(member));
    case FieldKind::Vector2:
    {
        const auto& v = *static_cast<const Vector2*>(member);
        return Numbers({v.x, v.y});
    }
    case FieldKind::Vector3:
    {
        const auto& v = *static_cast<const Vector3*>(member);
        return Numbers({v.x, v.y, v.z});
    }
    case FieldKind::Vector4:
    {
        const auto& v = *static_cast<const Vector4*>(member);
        return Numbers({v.x, v.y, v.z, v.w});
    }
    case FieldKind::Quaternion:
    {
        // Printed as three Euler angles, not as the four stored components.
        Vector3 e = static_cast<const Quaternion*>(member)->ToEuler();
        return Numbers({e.x, e.y, e.z});
    }
    case FieldKind::Color:
    {
        const auto& c = *static_cast<const Color*>(member);
        return Numbers({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Rect:
    {
        const auto& r = *static_cast<const Rect*>(member);
        return Numbers({r.x, r.y, r.width, r.height});
    }
    case FieldKind::Enum:
    {
        long long v = field.getInt(member);
        // A value with no name, or an enum field without name information, is printed as its
        // number.
        const char* name = field.enumInfo ? field.enumInfo->FindName(v) : nullptr;
        return name ? name : std::to_string(v);
    }
    case FieldKind::ObjectRef:
        return Reference(field.getRef(member));
    case FieldKind::AssetRef:
    {
        // A field without an asset accessor prints as null, just like an empty reference.
        const Asset* asset = field.getAsset ? field.getAsset(member) : nullptr;
        return asset ? "<asset " + asset->Path() + ">" : "null";
    }
    case FieldKind::List:
    {
        auto* list = const_cast<void*>(member);
        std::string out = "[";
        // Every item is formatted with the list's element description, which may itself be a
        // struct or another list.
        for (std::size_t i = 0, n = field.listSize(member); i < n; ++i)
            out += (i ? ", " : "") + Value(*field.element, field.listAt(list, i));
        return out + "]";
    }
    case FieldKind::Struct:
        return StructValue(*field.structInfo, member);
    }
    // Reached only by a kind that the switch does not handle.
    return "?";
}

std::string ComponentLine(const Component& component)
{
    std::string line = "  " + component.Type().name + " enabled=" + (component.Enabled() ? "true" : "false");
    std::vector<const TypeInfo*> chain;
    // The walk runs from the component's own type up to the root, and inserting at the front
    // reverses it: a VirtualCamera gives Object, Component, VirtualCamera. That puts base fields
    // first on the line.
    for (const TypeInfo* t = &component.Type(); t; t = t->base)
        chain.insert(chain.begin(), t);
    // Converted to Object before the pointer becomes untyped, because fromRoot starts from the
    // root type. Each type in the chain then gets a pointer to its own part of the component,
    // which its field accessors expect.
    auto* root = const_cast<Object*>(static_cast<const Object*>(&component));
    for (const TypeInfo* type : chain)
    {
        void* self = type->fromRoot(root);
        for (const FieldInfo& field : type->fields)
            line += " " + field.name + "=" + Value(field, field.address(self));
    }
    return line + "\n";
}

void DumpTree(const SceneObject& object, std::string& out)
{
    // Returning here leaves out the whole subtree, since the children are visited only further
    // down.
    if (object.IsDestroyed())
        return;
    const Transform& t = *object.GetTransform();
    Vector3 p = t.Position();
    Vector3 e = t.Rotation().ToEuler();
    out += object.Path() + " active=" + (object.OwnActive() ? "true" : "false") +
           " inTree=" + (object.ActiveInTree() ? "true" : "false") + " position=" + Numbers({p.x, p.y, p.z}) +
           " rotation=" + Numbers({e.x, e.y, e.z}) + "\n";
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (const Component* c = object.ComponentAt(i); !c->IsDestroyed())
            out += ComponentLine(*c);
    // Children follow their parent's component lines, depth first, so an object's block ends where
    // the next path begins.
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        DumpTree(*object.Child(i), out);
}

void DumpScene(const Scene* scene, const std::string& title, std::string& out)
{
    if (!scene)
        return;
    out += "scene " + title + "\n";
    for (std::size_t i = 0; i < scene->RootCount(); ++i)
        DumpTree(*scene->Root(i), out);
}
} // namespace

std::string DumpObjectTree(const SceneObject& object)
{
    std::string out;
    DumpTree(object, out);
    return out;
}

std::string DumpWorld()
{
    std::string out;
    Scene* active = SceneManager::ActiveScene();
    DumpScene(active, active ? active->Name() : "", out);
    Scene* kept = SceneManager::KeptScene();
    // A kept scene that is also the active one has been written already, and an empty one gets no
    // title line. With no active scene the kept one is still written.
    if (kept && kept != active && kept->RootCount() > 0)
        DumpScene(kept, "(kept)", out);
    return out;
}
} // namespace engine
