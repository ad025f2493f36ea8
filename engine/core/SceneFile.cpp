/*
 * Turns the JSON text of a scene file into detached object trees, in two passes. CreateRoots
 * builds objects, transforms and components and records each component with its JSON entry; Finish
 * then sets the components' fields, when every object and id of the file exists and references can
 * point in any direction. Parse has to come first, and the parsed document must stay unchanged
 * until Finish, since the records point into it. A format error is thrown as a FormatError that
 * starts with the file name.
 */
#include "engine/core/SceneFile.h"

#include "engine/core/Assets.h"
#include "engine/core/Exception.h"
#include "engine/core/FloatText.h"
#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectCopy.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace engine
{
namespace
{
using Json = nlohmann::ordered_json;

// One handler for the whole process, empty until SetRectHandler is called. Being a function-local
// static, it exists from its first use, whatever the order in which other statics are set up.
std::function<void(SceneObject&, const SceneFileRect&)>& RectHandler()
{
    static std::function<void(SceneObject&, const SceneFileRect&)> handler;
    return handler;
}

/// Where in the file a value sits, for error messages.
struct Place
{
    // Names joined by slashes; an entry without a name appears as its index, as in "Room/#2".
    std::string objectPath;
    std::string componentType;
    std::string fieldPath;

    // Empty parts are left out, so the same type serves for an object, a component or a single
    // field: object "Room/Lamp", component Light, field "color".
    std::string Text() const
    {
        std::string text = "object \"" + objectPath + "\"";
        if (!componentType.empty())
            text += ", component " + componentType;
        if (!fieldPath.empty())
            text += ", field \"" + fieldPath + "\"";
        return text;
    }
    // Returns an extended copy, so a reader can pass it down and still use its own place for the
    // next field. Field("size") on "box" gives "box.size", and Element(2) on "items" gives
    // "items[2]".
    Place Field(const std::string& name) const
    {
        Place p = *this;
        p.fieldPath = fieldPath.empty() ? name : fieldPath + "." + name;
        return p;
    }
    Place Element(std::size_t index) const
    {
        Place p = *this;
        p.fieldPath += '[';
        p.fieldPath += std::to_string(index);
        p.fieldPath += ']';
        return p;
    }
};

// Carries a component from the first pass to the second. The component belongs to its object and
// the entry to the parsed document, so both must outlive the record's use in SetFields.
struct ComponentRecord
{
    Component* component;
    const Json* entry;
    Place place;
};

const char* JsonTypeName(const Json& v)
{
    return v.type_name();
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == k)
            return true;
    return false;
}

std::string JoinPath(const std::string& parent, const std::string& name)
{
    return parent.empty() ? name : parent + "/" + name;
}

std::string ShortNumber(double value)
{
    return FloatText(value);
}

// A lone root has 1 object and depth 1.
struct TreeSize
{
    std::size_t objects = 0;
    std::size_t depth = 0;
};

/// Walks with its own stack: a prototype's tree may be deeper than any one file (templates inside templates).
TreeSize MeasureTree(const SceneObject& root)
{
    TreeSize size;
    std::vector<std::pair<const SceneObject*, std::size_t>> pending{{&root, 1}};
    while (!pending.empty())
    {
        // Copied out before the pop, which destroys the element. A root with two children, one of
        // which has a child, ends with 4 objects and depth 3.
        auto [object, depth] = pending.back();
        pending.pop_back();
        ++size.objects;
        size.depth = std::max(size.depth, depth);
        for (std::size_t i = 0; i < object->ChildCount(); ++i)
            pending.emplace_back(object->Child(i), depth + 1);
    }
    return size;
}
} // namespace

// What the reader keeps between its calls. The root trees own the objects and components; the
// component records, ids and rects hold plain pointers to them, which stay valid when the vector
// of roots grows because only the owning pointers move.
struct SceneFileReader::State
{
    std::string fileName;
    std::string text;
    Json doc;
    // Points into doc and is null until Parse has accepted the file, which is why RootCount gives
    // 0 before that.
    const Json* objects = nullptr;
    bool parsed = false;
    bool finished = false;
    // Index of the first root entry not yet built, kept so that each CreateRoots call goes on
    // where the last one ended.
    std::size_t nextRoot = 0;
    std::vector<std::unique_ptr<SceneObject>> roots;
    // Runs over all roots of the file and counts the objects inside template copies too.
    std::size_t objectCount = 0;
    std::vector<ComponentRecord> components;
    // Keys are written without the leading "#" that references use. Components that come with a
    // template copy are not entered here.
    std::unordered_map<std::string, Component*> ids;
    std::vector<std::pair<SceneObject*, SceneFileRect>> rects; // handed over once their root's tree is whole

    // The noreturn mark lets functions with a result, such as ReadEnum or TargetOn, end in a
    // failure without a return statement.
    [[noreturn]] void Fail(const Place& place, const std::string& message) const
    {
        throw FormatError(fileName + ": " + place.Text() + ": " + message);
    }
    [[noreturn]] void FailFile(const std::string& message) const { throw FormatError(fileName + ": " + message); }

    // Plain values ------------------------------------------------------------------------------------------------
    float ReadNumber(const Json& v, const Place& place) const
    {
        if (!v.is_number())
            Fail(place, std::string("expected a number, found ") + JsonTypeName(v));
        return ToFloat(v, place);
    }

    float ToFloat(const Json& v, const Place& place) const
    {
        // Tested on the double before the cast, because converting a value outside the range of
        // float is undefined behaviour; 1e39, for one, is above the largest float, about 3.4e38.
        if (!FitsFloat(v.get<double>()))
            Fail(place, "the number " + v.dump() + " is out of range for a 32-bit float");
        return static_cast<float>(v.get<double>());
    }

    void ReadFloats(const Json& v, float* out, std::size_t count, const Place& place, const char* what) const
    {
        // The length must match exactly: two numbers for a vector of 3 are refused, not filled up
        // with zeros.
        if (!v.is_array() || v.size() != count)
            Fail(place, std::string("expected ") + what + " (an array of " + std::to_string(count) + " numbers)");
        for (std::size_t i = 0; i < count; ++i)
        {
            if (!v[i].is_number())
                Fail(place, std::string("expected ") + what + " (an array of " + std::to_string(count) + " numbers)");
            out[i] = ToFloat(v[i], place);
        }
    }

    Vector2 ReadVector2(const Json& v, const Place& place) const
    {
        float f[2];
        ReadFloats(v, f, 2, place, "a vector of 2");
        return {f[0], f[1]};
    }

    Vector3 ReadVector3(const Json& v, const Place& place) const
    {
        float f[3];
        ReadFloats(v, f, 3, place, "a vector of 3");
        return {f[0], f[1], f[2]};
    }

    long long ReadInteger(const Json& v, const FieldInfo& field, const Place& place) const
    {
        long long value = 0;
        // The library keeps non-negative integers as unsigned 64-bit values, and reading one above
        // 9223372036854775807 as long long would turn it negative. An unsigned 64-bit field
        // therefore takes only the lower half of its range.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > std::numeric_limits<long long>::max())
            Fail(place, "integer out of range");
        // A float that holds a whole number counts as an integer, so 3.0 reads as 3 while 2.5
        // fails. The bound 9.0e18 lies below 2^63, about 9.22e18, which keeps the cast defined.
        if (v.is_number_integer())
            value = v.get<long long>();
        else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>() &&
                 std::abs(v.get<double>()) < 9.0e18)
            value = static_cast<long long>(v.get<double>());
        else
            Fail(place, std::string("expected an integer, found ") + JsonTypeName(v) + " " + v.dump());
        CheckIntegerRange(value, field, place);
        return value;
    }

    void CheckIntegerRange(long long value, const FieldInfo& field, const Place& place) const
    {
        // The limits below are built by shifts that would overflow for 64 bits, so this size is
        // handled apart: a long long fits a signed field as it is, and an unsigned one refuses
        // only negative values.
        if (field.size >= sizeof(long long))
        {
            if (!field.isSigned && value < 0)
                Fail(place, "integer " + std::to_string(value) + " out of range");
            return;
        }
        int bits = static_cast<int>(field.size * 8);
        // One byte gives 8 bits, so -128 to 127 when signed and 0 to 255 when unsigned.
        long long low = field.isSigned ? -(1LL << (bits - 1)) : 0;
        long long high = field.isSigned ? (1LL << (bits - 1)) - 1 : (1LL << bits) - 1;
        if (value < low || value > high)
            Fail(place, "integer " + std::to_string(value) + " out of range [" + std::to_string(low) + ", " +
                            std::to_string(high) + "]");
    }

    long long ReadEnum(const Json& v, const FieldInfo& field, const Place& place) const
    {
        // A name must be one the enum's table knows, and the error lists the known names. A number
        // below is checked only against the size of the field, not against the values in the
        // table.
        if (v.is_string())
        {
            long long value = 0;
            if (field.enumInfo && field.enumInfo->FindValue(v.get<std::string>(), value))
                return value;
            std::string names;
            if (field.enumInfo)
                for (const auto& [name, number] : field.enumInfo->values)
                    names += (names.empty() ? "" : ", ") + name;
            Fail(place, "unknown enum value \"" + v.get<std::string>() + "\"" +
                            (names.empty() ? std::string() : " (one of " + names + ")"));
        }
        if (v.is_number_integer())
            return ReadInteger(v, field, place);
        Fail(place, std::string("expected an enum name or number, found ") + JsonTypeName(v));
    }

    // References ------------------------------------------------------------------------------------------------
    SceneObject* FindInFile(const std::string& path) const
    {
        // For "Room/Lamp/Bulb" the root Room is looked up first, then Lamp among its children,
        // then Bulb among Lamp's. Among equal names the first one wins and there is no way back:
        // if the first Room has no Lamp, a second Room is not tried. An object whose own name
        // contains a slash cannot be reached.
        std::size_t start = 0;
        std::size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        SceneObject* current = nullptr;
        for (const auto& root : roots)
            if (root->Name() == first)
            {
                current = root.get();
                break;
            }
        while (current && slash != std::string::npos)
        {
            start = slash + 1;
            slash = path.find('/', start);
            std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            SceneObject* next = nullptr;
            for (std::size_t i = 0; i < current->ChildCount() && !next; ++i)
                if (current->Child(i)->Name() == name)
                    next = current->Child(i);
            current = next;
        }
        return current;
    }

    // The test is by IsA, so a component of a derived class satisfies a reference to its base;
    // with several matches the first in the object's list is taken.
    static Component* FirstComponentOf(const SceneObject& object, const TypeInfo& type)
    {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
            if (object.ComponentAt(i)->Type().IsA(type))
                return object.ComponentAt(i);
        return nullptr;
    }

    /// The object or component that a field of `field.refType` takes from `object`.
    Object* TargetOn(SceneObject& object, const FieldInfo& field, const std::string& ref, const Place& place) const
    {
        // A field that does not take a component gets the object itself; whether that type suits
        // the field is tested by setRef in ReadObjectRef.
        if (!field.refType->IsA(Component::StaticType()))
            return &object;
        if (Component* c = FirstComponentOf(object, *field.refType))
            return c;
        Fail(place, "reference \"" + ref + "\" has no " + field.refType->name + " component");
    }

    Object* ResolveReference(const Json& v, const FieldInfo& field, const Place& place) const
    {
        // Accepts three forms: a path alone, a path with a component type, and "#" followed by a
        // component id. The caller has already made sure that "ref" is present, which the lookups
        // below need because indexing a const JSON object by a missing key is undefined.
        for (const auto& [key, value] : v.items())
            if (!IsOneOf(key, {"ref", "component"}))
                Fail(place, "unknown member \"" + key + "\" in a reference");
        if (!v["ref"].is_string())
            Fail(place, "\"ref\" must be a string");
        std::string ref = v["ref"].get<std::string>();
        // The "#" decides before any path lookup, so a root whose name starts with "#" cannot be
        // referenced by path.
        if (!ref.empty() && ref[0] == '#')
            return ResolveId(v, field, ref, place);
        SceneObject* object = FindInFile(ref);
        if (!object)
            Fail(place, "dangling reference \"" + ref + "\": no object at that path in this file");
        if (!v.contains("component"))
            return TargetOn(*object, field, ref, place);
        if (!v["component"].is_string())
            Fail(place, "\"component\" must be a string");
        std::string typeName = v["component"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->IsA(Component::StaticType()))
            Fail(place, "unknown component type \"" + typeName + "\" in a reference");
        // The type named in the file picks the component, not the type of the field. This can
        // single out one component when the field's own type would match several.
        if (Component* c = FirstComponentOf(*object, *type))
            return c;
        Fail(place, "dangling reference \"" + ref + "\": it has no " + typeName + " component");
    }

    Object* ResolveId(const Json& v, const FieldInfo& field, const std::string& ref, const Place& place) const
    {
        if (v.contains("component"))
            Fail(place, "\"component\" does not go with a reference by id");
        // Drops the "#", so "#door" looks up "door". The map is complete only after the first
        // pass, which is why references wait for the second.
        auto it = ids.find(ref.substr(1));
        if (it == ids.end())
            Fail(place, "dangling reference \"" + ref + "\": no component with that id in this file");
        Component* c = it->second;
        // The component is returned without a test against the exact type of the field;
        // ReadObjectRef reports a mismatch when setRef refuses it. A field for an object gets the
        // one the component sits on.
        if (field.refType->IsA(Component::StaticType()))
            return c;
        return c->GetSceneObject();
    }

    void ReadObjectRef(const Json& v, const FieldInfo& field, void* member, const Place& place) const
    {
        if (v.is_null())
        {
            field.setRef(member, nullptr);
            return;
        }
        if (!v.is_object() || (!v.contains("ref") && !v.contains("asset")))
            Fail(place, std::string("expected a reference {\"ref\": ...} or null, found ") + JsonTypeName(v));
        // The asset form is tested first, so from here on "ref" is known to exist. An entry with
        // both members ends in ReadAsset, which refuses "ref" as unknown.
        if (v.contains("asset"))
        {
            if (!field.setAsset)
                Fail(place, "this field takes a reference to an object in the file, not an asset");
            ReadAsset(v, field, member, place);
            return;
        }
        Object* target = ResolveReference(v, field, place);
        // setRef returns false when the target is not of the type the field takes, and the message
        // names both types.
        if (!field.setRef(member, target))
            Fail(place, "reference \"" + v["ref"].get<std::string>() + "\" is a " + target->Type().name +
                            ", the field takes a " + field.refType->name);
    }

    void ReadAsset(const Json& v, const FieldInfo& field, void* member, const Place& place) const
    {
        // Both callers have checked that "asset" exists; this loop refuses anything beside it,
        // such as a misspelt second member.
        for (const auto& [key, value] : v.items())
            if (key != "asset")
                Fail(place, "unknown member \"" + key + "\" in an asset reference");
        if (!v["asset"].is_string())
            Fail(place, "\"asset\" must be a string");
        std::string error;
        if (!field.setAsset(member, v["asset"].get<std::string>(), error))
            Fail(place,
                 "missing asset \"" + v["asset"].get<std::string>() + "\"" + (error.empty() ? "" : ": " + error));
    }

    void ReadAssetRef(const Json& v, const FieldInfo& field, void* member, const Place& place) const
    {
        if (v.is_null())
        {
            // copy reads its source through an address, so clearing the field means passing the
            // address of a null pointer, not null itself.
            const void* none = nullptr;
            field.copy(member, &none);
            return;
        }
        if (!v.is_object() || !v.contains("asset"))
            Fail(place, std::string("expected an asset {\"asset\": path} or null, found ") + JsonTypeName(v));
        ReadAsset(v, field, member, place);
    }

    // Any field ---------------------------------------------------------------------------------------------------
    void ReadValue(const Json& v, const FieldInfo& field, void* member, const Place& place) const
    {
        // The value is written first and its lower bound checked afterwards, so the check can use
        // the value as stored. A failed check throws, and the half-filled object is not handed
        // out. A bound of minus infinity means that the field has none.
        ReadValueOfKind(v, field, member, place);
        if (field.lowest > -std::numeric_limits<double>::infinity())
            CheckLowest(v, field, member, place);
    }

    void CheckLowest(const Json& v, const FieldInfo& field, const void* member, const Place& place) const
    {
        double values[4];
        std::size_t count = 1;
        switch (field.kind)
        {
        case FieldKind::Int:
            values[0] = static_cast<double>(field.getInt(member));
            break;
        case FieldKind::Float:
            values[0] = *static_cast<const float*>(member);
            break;
        case FieldKind::Double:
            values[0] = *static_cast<const double*>(member);
            break;
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4:
            count = field.kind == FieldKind::Vector2 ? 2 : field.kind == FieldKind::Vector3 ? 3 : 4;
            // Read from the JSON again, which cannot fail at this point: ReadFloats has already
            // proved that there are this many elements and that each is a number.
            for (std::size_t i = 0; i < count; ++i)
                values[i] = v[i].get<double>();
            break;
        default:
            // Other kinds, enums among them, are not checked, even if the field has a bound.
            return;
        }
        // One component below the bound fails the whole value. With a lowest of 0, a stored 0
        // passes normally but fails when the bound itself is excluded, while 0.5 passes both ways.
        for (std::size_t i = 0; i < count; ++i)
            if (values[i] < field.lowest || (field.lowestExcluded && values[i] == field.lowest))
                Fail(place, std::string("expected ") + (count > 1 ? "components " : "a value ") +
                                (field.lowestExcluded ? "above " : "of at least ") + ShortNumber(field.lowest) +
                                ", found " + v.dump());
    }

    // Handles the single values and leaves the rest to ReadCompound, whose own default case
    // refuses the kinds that neither of them reads.
    void ReadValueOfKind(const Json& v, const FieldInfo& field, void* member, const Place& place) const
    {
        switch (field.kind)
        {
        case FieldKind::Bool:
            if (!v.is_boolean())
                Fail(place, std::string("expected true or false, found ") + JsonTypeName(v));
            *static_cast<bool*>(member) = v.get<bool>();
            break;
        case FieldKind::Int:
            field.setInt(member, ReadInteger(v, field, place));
            break;
        case FieldKind::Enum:
            field.setInt(member, ReadEnum(v, field, place));
            break;
        case FieldKind::Float:
            *static_cast<float*>(member) = ReadNumber(v, place);
            break;
        case FieldKind::Double:
            if (!v.is_number())
                Fail(place, std::string("expected a number, found ") + JsonTypeName(v));
            *static_cast<double*>(member) = v.get<double>();
            break;
        case FieldKind::String:
            if (!v.is_string())
                Fail(place, std::string("expected a string, found ") + JsonTypeName(v));
            *static_cast<std::string*>(member) = v.get<std::string>();
            break;
        default:
            ReadCompound(v, field, member, place);
            break;
        }
    }

    void ReadCompound(const Json& v, const FieldInfo& field, void* member, const Place& place) const
    {
        switch (field.kind)
        {
        case FieldKind::Vector2:
            *static_cast<Vector2*>(member) = ReadVector2(v, place);
            break;
        case FieldKind::Vector3:
            *static_cast<Vector3*>(member) = ReadVector3(v, place);
            break;
        case FieldKind::Vector4:
        {
            float f[4];
            ReadFloats(v, f, 4, place, "a vector of 4");
            *static_cast<Vector4*>(member) = Vector4{f[0], f[1], f[2], f[3]};
            break;
        }
        // Written in the file as three Euler angles, not as the four numbers of a quaternion; an
        // array of four fails here.
        case FieldKind::Quaternion:
            *static_cast<Quaternion*>(member) = Quaternion::FromEuler(ReadVector3(v, place));
            break;
        case FieldKind::Color:
        {
            float f[4];
            ReadFloats(v, f, 4, place, "a colour [r, g, b, a]");
            *static_cast<Color*>(member) = Color{f[0], f[1], f[2], f[3]};
            break;
        }
        case FieldKind::Rect:
        {
            float f[4];
            ReadFloats(v, f, 4, place, "a rectangle [x, y, width, height]");
            *static_cast<Rect*>(member) = Rect{f[0], f[1], f[2], f[3]};
            break;
        }
        case FieldKind::ObjectRef:
            ReadObjectRef(v, field, member, place);
            break;
        case FieldKind::AssetRef:
            ReadAssetRef(v, field, member, place);
            break;
        case FieldKind::List:
            ReadList(v, field, member, place);
            break;
        case FieldKind::Struct:
            ReadStruct(v, *field.structInfo, member, place);
            break;
        default:
            Fail(place, "this field cannot be read from a file");
        }
    }

    void ReadList(const Json& v, const FieldInfo& field, void* member, const Place& place) const
    {
        if (!v.is_array())
            Fail(place, std::string("expected a list (an array), found ") + JsonTypeName(v));
        // The list takes the length of the array, so elements a constructor put there beyond it
        // are dropped. The resize comes before the loop, which writes each element in its place.
        // Each element goes through ReadValue and so is held to the lower bound of the element
        // type.
        field.listResize(member, v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            ReadValue(v[i], *field.element, field.listAt(member, i), place.Element(i));
    }

    void ReadStruct(const Json& v, const StructInfo& info, void* member, const Place& place) const
    {
        if (!v.is_object())
            Fail(place, std::string("expected an object, found ") + JsonTypeName(v));
        // Walks the members in the file, not the fields of the struct, so a field that the file
        // does not name keeps the value it had.
        for (const auto& [key, value] : v.items())
        {
            const FieldInfo* found = nullptr;
            for (const FieldInfo& f : info.fields)
                if (f.name == key)
                    found = &f;
            if (!found)
                Fail(place.Field(key), "unknown field");
            // A run-time field is passed over silently here, while SetFields logs a warning for
            // one directly in a component.
            if (!found->runtimeOnly)
                ReadValue(value, *found, found->address(member), place.Field(key));
        }
    }

    // First pass ----------------------------------------------------------------------------------------------
    std::unique_ptr<SceneObject> CreateEntry(const Json& entry, const std::string& parentPath, std::size_t index,
                                             std::size_t depth)
    {
        // Until the name is known the entry goes by its index, so an error in the third entry
        // below Room reads "Room/#2". Once the name is checked it replaces the index, also in the
        // paths of the children.
        Place place{JoinPath(parentPath, "#" + std::to_string(index)), {}, {}};
        if (!entry.is_object())
            Fail(place, std::string("an object entry must be a JSON object, found ") + JsonTypeName(entry));
        if (entry.contains("name"))
        {
            if (!entry["name"].is_string())
                Fail(place, "\"name\" must be a string");
            place.objectPath = JoinPath(parentPath, entry["name"].get<std::string>());
        }
        // Branches off before the count, since CreateTemplateCopy counts the whole copied tree by
        // itself and accepts a different set of members.
        if (entry.contains("template"))
            return CreateTemplateCopy(entry, place, depth);
        // Counted before the object is made. As each level of children passes through here with a
        // depth one higher, the depth limit also bounds the recursion.
        Count({1, depth}, place);
        for (const auto& [key, value] : entry.items())
            if (!IsOneOf(key, {"name", "tag", "layer", "active", "position", "rotation", "scale", "rect", "components",
                               "children"}))
                Fail(place, "unknown member \"" + key + "\"");
        auto object = ObjectLifecycle::NewDetached(entry.value("name", std::string("SceneObject")));
        ReadObjectHeader(entry, *object, place);
        ReadTransform(entry, *object->GetTransform(), place);
        CreateComponents(entry, *object, place);
        ApplyRect(entry, *object, place);
        if (entry.contains("children"))
        {
            const Json& children = entry["children"];
            if (!children.is_array())
                Fail(place, "\"children\" must be an array");
            // Children are built completely and then attached in file order. If one of them fails,
            // the exception frees the part of the tree built so far through its owning pointers.
            for (std::size_t i = 0; i < children.size(); ++i)
                ObjectLifecycle::AddChildDetached(*object, CreateEntry(children[i], place.objectPath, i, depth + 1));
        }
        return object;
    }

    void ReadObjectHeader(const Json& entry, SceneObject& object, const Place& place) const
    {
        if (entry.contains("tag"))
        {
            if (!entry["tag"].is_string())
                Fail(place, "\"tag\" must be a string");
            object.SetTag(entry["tag"].get<std::string>());
        }
        if (entry.contains("layer"))
        {
            const Json& layer = entry["layer"];
            // The integer test comes first, so that 3.5 is refused and not cut to 3. Here 4.0 is
            // refused as well, unlike in integer fields of components.
            if (!layer.is_number_integer() || layer.get<long long>() < 0 || layer.get<long long>() > 31)
                Fail(place, "\"layer\" must be an integer in 0..31, found " + layer.dump());
            object.SetLayer(layer.get<int>());
        }
        ReadActive(entry, object, place);
    }

    // Kept apart from the rest of the header because a template entry may override this member but
    // not the tag or the layer.
    void ReadActive(const Json& entry, SceneObject& object, const Place& place) const
    {
        if (!entry.contains("active"))
            return;
        if (!entry["active"].is_boolean())
            Fail(place, "\"active\" must be true or false");
        ObjectLifecycle::SetActiveSelfDetached(object, entry["active"].get<bool>());
    }

    void ReadTransform(const Json& entry, Transform& transform, const Place& place) const
    {
        // A missing member leaves the transform as it is: the defaults for a new object, the
        // prototype's values for a template copy.
        if (entry.contains("position"))
            transform.SetLocalPosition(ReadVector3(entry["position"], place.Field("position")));
        if (entry.contains("rotation"))
            transform.SetLocalRotation(Quaternion::FromEuler(ReadVector3(entry["rotation"], place.Field("rotation"))));
        if (entry.contains("scale"))
        {
            Vector3 scale = ReadVector3(entry["scale"], place.Field("scale"));
            if (scale.x == 0 || scale.y == 0 || scale.z == 0)
                Fail(place.Field("scale"),
                     "no component of a scale may be 0 (the object's transform would have no inverse)");
            transform.SetLocalScale(scale);
        }
    }

    void CreateComponents(const Json& entry, SceneObject& object, const Place& place)
    {
        if (!entry.contains("components"))
            return;
        const Json& list = entry["components"];
        if (!list.is_array())
            Fail(place, "\"components\" must be an array");
        // Tested on the length of the array, before the first component is created.
        if (list.size() > SceneFile::MaxComponents)
            Fail(place, "an object lists " + std::to_string(list.size()) + " components, more than the " +
                            std::to_string(SceneFile::MaxComponents) + " an object may have");
        for (const Json& c : list)
            CreateComponent(c, object, place);
    }

    void CreateComponent(const Json& c, SceneObject& object, const Place& place)
    {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(place, "a component entry must be an object with a \"type\" string");
        std::string typeName = c["type"].get<std::string>();
        Place here = place;
        here.componentType = typeName;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->IsA(Component::StaticType()))
            Fail(here, "unknown component type \"" + typeName + "\"");
        // The object already has its Transform, which ReadTransform has filled by now; an entry of
        // this type would add another one.
        if (type->IsA(Transform::StaticType()))
            Fail(here, "the Transform is set by \"position\", \"rotation\" and \"scale\", not listed");
        // The new object stays owned by its base pointer until the cast has succeeded, so a failed
        // cast frees it. Only then is it released and taken over as a Component, with nothing that
        // can throw between the two steps except the wrapping itself.
        std::unique_ptr<Object> made = TypeRegistry::Create<Object>(*type);
        auto* component = dynamic_cast<Component*>(made.get());
        if (!component)
            Fail(here, "the class " + typeName + " cannot be created (abstract or without a default constructor)");
        made.release();
        ObjectLifecycle::AddComponentDetached(object, std::unique_ptr<Component>(component));
        ReadComponentHeader(c, *component, here);
        // Only the header has been read so far. The other members may refer to objects that do not
        // exist yet, so the entry's address is kept for SetFields; a copy of the JSON is not
        // needed while the document stays in place.
        components.push_back({component, &c, here});
    }

    void ReadComponentHeader(const Json& c, Component& component, const Place& place)
    {
        if (c.contains("id"))
        {
            if (!c["id"].is_string() || c["id"].get<std::string>().empty())
                Fail(place, "\"id\" must be a non-empty string");
            // emplace leaves an existing key alone and reports it, which catches a repeated id.
            // The map spans the file, so two components on different objects may not share one
            // either.
            if (!ids.emplace(c["id"].get<std::string>(), &component).second)
                Fail(place, "the id \"" + c["id"].get<std::string>() + "\" is used twice in this file");
        }
        if (c.contains("enabled"))
        {
            if (!c["enabled"].is_boolean())
                Fail(place, "\"enabled\" must be true or false");
            component.SetEnabled(c["enabled"].get<bool>());
        }
    }

    void ApplyRect(const Json& entry, SceneObject& object, const Place& place)
    {
        if (!entry.contains("rect"))
            return;
        const Json& v = entry["rect"];
        if (!v.is_object())
            Fail(place.Field("rect"), "expected an object");
        SceneFileRect rect;
        // Members that the file leaves out keep the defaults of SceneFileRect. Each value must be
        // a vector of 2.
        for (const auto& [key, value] : v.items())
        {
            Vector2 read = ReadVector2(value, place.Field("rect." + key));
            if (key == "anchorMin")
                rect.anchorMin = read;
            else if (key == "anchorMax")
                rect.anchorMax = read;
            else if (key == "pivot")
                rect.pivot = read;
            else if (key == "anchorOffset")
                rect.anchorOffset = read;
            else if (key == "sizeOffset")
                rect.sizeOffset = read;
            else
                Fail(place.Field("rect"), "unknown member \"" + key + "\"");
        }
        // Only queued here. CreateEntry does this before it builds the children, so a parent's
        // rect comes ahead of those of its children in the queue.
        rects.emplace_back(&object, rect);
    }

    void HandOverRects()
    {
        // Without a handler the rects are still checked while reading but then dropped. The list
        // is emptied either way, so the next root does not hand over the same objects again.
        if (RectHandler())
            for (auto& [object, rect] : rects)
                RectHandler()(*object, rect);
        rects.clear();
    }

    /// Counts `made` more objects, the deepest of them at `made.depth`.
    void Count(TreeSize made, const Place& place)
    {
        // The depth is tested before the total is raised, and the total keeps growing over all
        // roots, so the object limit holds for the file as a whole and not for each root.
        if (made.depth > SceneFile::MaxDepth)
            Fail(place, "objects nested more than " + std::to_string(SceneFile::MaxDepth) +
                            " deep (template copies included)");
        objectCount += made.objects;
        if (objectCount > SceneFile::MaxObjects)
            Fail(place, "the file makes more than " + std::to_string(SceneFile::MaxObjects) +
                            " objects (template copies included)");
    }

    std::unique_ptr<SceneObject> CreateTemplateCopy(const Json& entry, const Place& place, std::size_t depth)
    {
        // The allowed members are the ones applied below. Tag, layer, components and children come
        // from the prototype and cannot be changed by the entry.
        for (const auto& [key, value] : entry.items())
            if (!IsOneOf(key, {"template", "name", "position", "rotation", "scale", "active", "rect"}))
                Fail(place, "a template entry overrides only name, position, rotation, scale, rect and active, not \"" +
                                key + "\"");
        if (!entry["template"].is_string())
            Fail(place, "\"template\" must be a string");
        std::string path = entry["template"].get<std::string>();
        std::string error;
        SceneObject* prototype = Assets::LoadTemplate(path, &error);
        if (!prototype)
            Fail(place, "missing template \"" + path + "\"" + (error.empty() ? "" : ": " + error));
        // The prototype is measured before it is copied, so a copy that breaks a limit is refused
        // before memory is spent on it.
        TreeSize size = MeasureTree(*prototype);
        // The copy's root takes the entry's own level, hence the minus 1: a prototype 3 levels
        // deep placed at depth 5 reaches depth 7.
        Count({size.objects, depth - 1 + size.depth}, place);
        auto copy = detail::CopyTreeDetached(*prototype);
        // CreateEntry has already checked that the name is a string. The overrides follow the copy
        // because they replace values taken from the prototype. No component records are made, so
        // the second pass does not touch the copy's fields.
        if (entry.contains("name"))
            copy->SetName(entry["name"].get<std::string>());
        ReadTransform(entry, *copy->GetTransform(), place);
        ReadActive(entry, *copy, place);
        ApplyRect(entry, *copy, place);
        return copy;
    }

    // Second pass ---------------------------------------------------------------------------------------------
    void SetFields(const ComponentRecord& record) const
    {
        auto* root = static_cast<Object*>(record.component);
        for (const auto& [key, value] : record.entry->items())
        {
            // These members were dealt with in the first pass and are not fields of the component.
            if (IsOneOf(key, {"type", "id", "enabled"}))
                continue;
            const FieldInfo* field = nullptr;
            void* self = nullptr;
            // Searches from the component's own class up through its bases, so a field of a
            // derived class hides one of the same name further up.
            for (const TypeInfo* type = &record.component->Type(); type && !field; type = type->base)
                for (const FieldInfo& f : type->fields)
                    if (f.name == key)
                    {
                        field = &f;
                        // The field's address is relative to the class that declares it, so the
                        // pointer is first converted from Object to that class. Using the root
                        // pointer directly could miss the member when a base does not start at the
                        // same address.
                        self = type->fromRoot(root);
                        break;
                    }
            if (!field)
                Fail(record.place.Field(key), "unknown field");
            // Does not fail the load: the member is reported in the log and the field keeps its
            // value.
            if (field->runtimeOnly)
                Log::Warning(fileName + ": " + record.place.Field(key).Text() + ": a run-time field, not read");
            else
                ReadValue(value, *field, field->address(self), record.place.Field(key));
        }
    }
};

// Only stores the two strings; errors in the text appear when Parse is called.
SceneFileReader::SceneFileReader(std::string fileName, std::string text) : m_state(std::make_unique<State>())
{
    m_state->fileName = std::move(fileName);
    m_state->text = std::move(text);
}

// Defined here because destroying the unique pointer needs the complete State, which is known only
// from this point on.
SceneFileReader::~SceneFileReader() = default;

void SceneFileReader::Parse()
{
    State& s = *m_state;
    // Runs on the raw text ahead of the library's parser, with the start of its error messages
    // passed in.
    CheckJsonText(s.text, s.fileName + ": bad JSON");
    try
    {
        s.doc = Json::parse(s.text);
    }
    catch (const Json::parse_error& e)
    {
        // The library's messages begin with a tag in square brackets, such as
        // "[json.exception.parse_error.101] ". The text after the first "] " is kept, or the whole
        // message if there is none.
        std::string message = e.what();
        std::size_t bracket = message.find("] ");
        s.FailFile("bad JSON: " + (bracket == std::string::npos ? message : message.substr(bracket + 2)));
    }
    s.text.clear();
    if (!s.doc.is_object())
        s.FailFile("the file must hold a JSON object");
    for (const auto& [key, value] : s.doc.items())
        if (!IsOneOf(key, {"format", "settings", "objects"}))
            s.FailFile("unknown member \"" + key + "\"");
    // A file without a format number is accepted and read as format 1.
    if (s.doc.contains("format") && s.doc["format"] != 1)
        s.FailFile("unsupported format " + s.doc["format"].dump() + " (this engine reads format 1)");
    if (s.doc.contains("settings") && !s.doc["settings"].is_object())
        s.FailFile("\"settings\" must be an object");
    if (!s.doc.contains("objects") || !s.doc["objects"].is_array())
        s.FailFile("\"objects\" must be an array of root objects");
    // Set only after all checks, together with the parsed flag, so a file that failed in between
    // leaves the reader unable to create roots.
    s.objects = &s.doc["objects"];
    s.parsed = true;
}

std::size_t SceneFileReader::RootCount() const
{
    return m_state->objects ? m_state->objects->size() : 0;
}

bool SceneFileReader::CreateRoots(std::size_t count)
{
    State& s = *m_state;
    if (!s.parsed)
        throw InvalidOperationError("SceneFileReader::CreateRoots before Parse");
    try
    {
        // Stops after count roots or at the end of the list, so a load can be spread over several
        // calls: 5 roots at 2 per call return false, false and then true. An empty list gives true
        // at once.
        for (; count > 0 && s.nextRoot < s.objects->size(); --count, ++s.nextRoot)
        {
            s.roots.push_back(s.CreateEntry((*s.objects)[s.nextRoot], {}, s.nextRoot, 1));
            // Called after each whole root, so the handler sees an object with its parents,
            // children and components in place.
            s.HandOverRects();
        }
    }
    catch (const Json::exception& e)
    {
        // Errors thrown by the JSON library itself are turned into the same FormatError as the
        // rest; they carry the file name but no place in it.
        s.FailFile(e.what());
    }
    return s.nextRoot == s.objects->size();
}

SceneFileContent SceneFileReader::Finish()
{
    State& s = *m_state;
    if (s.finished)
        throw InvalidOperationError("SceneFileReader::Finish called twice");
    // Builds whatever roots are left, so calling CreateRoots beforehand is optional. It also
    // throws if Parse has not succeeded.
    CreateRoots(SIZE_MAX);
    try
    {
        // Starts only when every root exists, so a field in the first root can refer to a
        // component in the last one.
        for (const ComponentRecord& record : s.components)
            s.SetFields(record);
    }
    catch (const Json::exception& e)
    {
        s.FailFile(e.what());
    }
    s.finished = true;
    SceneFileContent content;
    // Ownership of the trees passes to the caller. The component records still point into them but
    // are not used again, because the finished flag blocks a second run.
    content.roots = std::move(s.roots);
    // Without settings in the file the content keeps its own default text.
    if (s.doc.contains("settings"))
        content.settingsJson = s.doc["settings"].dump();
    return content;
}

SceneFileContent SceneFile::Read(const std::string& fileName, const std::string& text)
{
    // Does the whole load in one call; the reader and its parsed document are gone on return, and
    // only the content remains.
    SceneFileReader reader(fileName, text);
    reader.Parse();
    return reader.Finish();
}

void SceneFile::SetRectHandler(std::function<void(SceneObject&, const SceneFileRect&)> handler)
{
    // Replaces any earlier handler. The handler is looked up at each hand-over, so a change also
    // reaches readers that are halfway through their roots.
    RectHandler() = std::move(handler);
}
} // namespace engine
