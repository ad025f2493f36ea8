/*
 * Turns a scene's JSON into bake settings and static collision geometry, without building a Scene.
 * The settings are read first, because the walk over the object tree filters by them. Each object
 * resolves its template, multiplies its transform onto its parent's and hands its colliders to the
 * shared geometry before its children are visited. Shapes are added as they are met, so an
 * exception part-way leaves the earlier ones in the output.
 */
#include "engine/navigation/NavSceneFile.h"

#include "engine/core/Exception.h"
#include "engine/core/JsonCheck.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightFieldCollider.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine
{
namespace
{
using Json = nlohmann::json;

// Bounds a chain of templates whose root is itself a template entry. A scene entry starts at depth
// 0, so depths 0 to 15 expand and 16 throws.
constexpr int kMaxTemplateDepth = 16;

// Only an absent key gives the fallback. A key that is present with another type, null included,
// throws instead of being replaced quietly.
float Number(const Json& j, const char* key, float fallback, const std::string& where)
{
    if (!j.contains(key))
        return fallback;
    if (!j[key].is_number())
        throw FormatError(where + ": \"" + key + "\" must be a number");
    return j[key].get<float>();
}

Vector3 Vec3(const Json& j, const char* key, Vector3 fallback, const std::string& where)
{
    if (!j.contains(key))
        return fallback;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw FormatError(where + ": \"" + key + "\" must be an array of 3 numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Json ReadJson(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw FileNotFoundError(path + ": cannot be opened");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CheckJsonText(text, path);
    try
    {
        return Json::parse(text);
    }
    catch (const Json::parse_error& e)
    {
        throw FormatError(path + ": " + e.what());
    }
}

// Walks the object tree depth first: Objects calls Object for each entry, and Object calls Objects
// for its children. World matrix, activity and the rigid body flag travel down as arguments, so
// one sibling cannot affect the next.
class SceneReader
{
public:
    SceneReader(std::string resourcesDir, const NavBakeSettings& settings, NavBakeGeometry& out)
        : m_resources(std::move(resourcesDir)), m_settings(settings), m_out(out)
    {
    }

    // An empty `parentPath` marks the root list, which changes the wording of the errors. `depth`
    // counts template nesting, not levels of children.
    void Objects(const Json& list, const std::string& file, const Matrix4x4& parent, bool active, bool underBody,
                 const std::string& parentPath, int depth)
    {
        if (!list.is_array())
            throw FormatError(file + ": " + (parentPath.empty() ? "\"objects\"" : parentPath + ": \"children\"") +
                              " must be an array");
        for (const Json& object : list)
            Object(object, file, parent, active, underBody, parentPath, depth);
    }

private:
    void Object(const Json& in, const std::string& file, const Matrix4x4& parent, bool parentActive, bool underBody,
                const std::string& parentPath, int depth)
    {
        if (!in.is_object())
            throw FormatError(file + ": " + (parentPath.empty() ? "a root" : parentPath + ": a child") +
                              " must be an object");
        // A copy, because a template entry is replaced as a whole by the expanded object. From
        // then on `sourceFile` names the file the components and children came from, and errors
        // below point there.
        Json object = in;
        std::string sourceFile = file;
        if (in.contains("template"))
            object = Expand(in, file, parentPath, depth, sourceFile);
        std::string name = object.value("name", std::string("SceneObject"));
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        std::string where = sourceFile + ": " + path;
        // An object is active only if all its ancestors are. Returning here also drops the whole
        // subtree, unless the settings include inactive objects.
        bool active = parentActive && object.value("active", true);
        if (!active && !m_settings.includeInactive)
            return;
        int layer = object.value("layer", 0);
        Quaternion rotation = Quaternion::FromEuler(Vec3(object, "rotation", {}, where));
        // The local matrix goes on the right: a point is placed by this object first and by its
        // ancestors afterwards. Missing fields give no offset, no rotation and a scale of 1.
        Matrix4x4 world = parent * Matrix4x4::Compose(Vec3(object, "position", {}, where), rotation,
                                                      Vec3(object, "scale", {1, 1, 1}, where));
        // Stands in for a missing list so that `components` can bind to either one without a copy.
        // It has to outlive that reference.
        const Json empty = Json::array();
        const Json& components = object.contains("components") ? object["components"] : empty;
        if (!components.is_array())
            throw FormatError(where + ": \"components\" must be an array");
        // This pass must finish before any collider is added, since the RigidBody may be listed
        // after the colliders. The flag is also handed to the children, so colliders anywhere
        // below a body are left out.
        for (const Json& c : components)
            underBody |= c.is_object() && c.value("type", "") == "RigidBody";
        // An obstacle layer counts even when `layers` does not name it. With layers {0} and
        // obstacleLayers {8}, an object on layer 8 is added as an obstacle and one on layer 3 is
        // skipped.
        bool obstacle = Contains(m_settings.obstacleLayers, layer);
        if (!underBody && (obstacle || LayerChosen(layer)))
            for (const Json& c : components)
                Collider(c, world, where, obstacle);
        // Children are visited even when this object's own layer was not chosen, because each
        // object is judged by its own layer.
        if (object.contains("children"))
            Objects(object["children"], sourceFile, world, active, underBody, path, depth);
    }

    /// A template entry: the template's root with the entry's name, transform and activity.
    Json Expand(const Json& entry, const std::string& file, const std::string& parentPath, int depth,
                std::string& sourceFile)
    {
        if (!entry["template"].is_string())
            throw FormatError(file + ": " + parentPath + ": \"template\" must be a path");
        // The name is a path below the resources directory without its extension: "props/crate" is
        // read from "props/crate.json" there.
        std::string name = entry["template"].get<std::string>();
        if (depth >= kMaxTemplateDepth)
            throw FormatError(file + ": template \"" + name + "\" nests more than " +
                              std::to_string(kMaxTemplateDepth) + " deep (a cycle?)");
        sourceFile = (std::filesystem::path(m_resources) / (name + ".json")).string();
        if (!std::filesystem::exists(sourceFile))
            throw FileNotFoundError(file + ": template \"" + name + "\" not found (" + sourceFile + ")");
        Json doc = ReadJson(sourceFile);
        if (!doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
            throw FormatError(sourceFile + ": a template holds exactly one root object");
        Json root = doc["objects"][0];
        // The template's root may be a template entry too. The recursive call returns it fully
        // expanded, and `sourceFile` moves on to the innermost file, which supplied the components
        // and children.
        while (root.contains("template"))
        {
            std::string inner;
            root = Expand(root, sourceFile, parentPath, depth + 1, inner);
            sourceFile = inner;
        }
        // These keys replace the template's values and are not combined with them: a root at x = 5
        // placed by an entry at x = 2 ends at 2. Other keys of the entry, such as "layer" or
        // "components", have no effect.
        for (const char* key : {"name", "position", "rotation", "scale", "active"})
            if (entry.contains(key))
                root[key] = entry[key];
        return root;
    }

    static bool Contains(const std::vector<int>& layers, int layer)
    {
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    }

    // An empty list means that every layer is chosen.
    bool LayerChosen(int layer) const { return m_settings.layers.empty() || Contains(m_settings.layers, layer); }

    // Reads one component and adds it if it is a solid, enabled collider. Component types not
    // named below return early without an error, since a scene object also carries components that
    // have no shape.
    void Collider(const Json& c, const Matrix4x4& world, const std::string& where, bool obstacle)
    {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            throw FormatError(where + ": a component needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        std::string at = where + ": " + type;
        ColliderShape shape;
        if (type == "BoxCollider")
        {
            shape.kind = ColliderShapeKind::Box;
            shape.size = Vec3(c, "size", {1, 1, 1}, at);
        }
        else if (type == "SphereCollider")
        {
            shape.kind = ColliderShapeKind::Sphere;
            shape.radius = Number(c, "radius", 0.5f, at);
        }
        else if (type == "CapsuleCollider")
        {
            shape.kind = ColliderShapeKind::Capsule;
            shape.radius = Number(c, "radius", 0.5f, at);
            shape.height = Number(c, "height", 2.0f, at);
            shape.direction = static_cast<int>(Number(c, "direction", 1, at));
            if (shape.direction < 0 || shape.direction > 2)
                throw FormatError(at + ": \"direction\" must be 0, 1 or 2");
        }
        else if (type == "MeshCollider")
            shape.kind = ColliderShapeKind::Mesh;
        else if (type == "HeightFieldCollider")
            shape.kind = ColliderShapeKind::HeightField;
        else
            return;
        // Comes after the simple shape fields but before mesh and height data. A disabled box with
        // a malformed "size" therefore still throws, while a disabled height field never has its
        // heights read.
        if (c.value("isTrigger", false) || !c.value("enabled", true))
            return;
        shape.center = Vec3(c, "center", {}, at);
        // The shape only points at these buffers and at `heights` below. They are locals, so the
        // pointers hold until this function returns, which covers the AddShape call.
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        if (shape.kind == ColliderShapeKind::Mesh)
        {
            ReadMesh(c, at, vertices, triangles);
            shape.vertices = &vertices;
            shape.triangles = &triangles;
        }
        std::vector<float> heights;
        if (shape.kind == ColliderShapeKind::HeightField)
        {
            ReadGrid(c, at, shape, heights);
            shape.heights = &heights;
        }
        m_out.AddShape(shape, world, obstacle);
    }

    static void ReadGrid(const Json& c, const std::string& at, ColliderShape& shape, std::vector<float>& heights)
    {
        // Unlike Number, this has no fallback: a height field without "columns" or "rows" is an
        // error.
        auto whole = [&](const char* key)
        {
            if (!c.contains(key) || !c[key].is_number_integer())
                throw FormatError(at + ": \"" + key + "\" must be a whole number");
            return c[key].get<int>();
        };
        shape.columns = whole("columns");
        shape.rows = whole("rows");
        shape.cellSize = Number(c, "cellSize", 1, at);
        if (!c.contains("heights") || !c["heights"].is_array())
            throw FormatError(at + ": \"heights\" must be an array of numbers");
        heights.reserve(c["heights"].size());
        for (const Json& h : c["heights"])
        {
            if (!h.is_number())
                throw FormatError(at + ": \"heights\" must be an array of numbers");
            heights.push_back(h.get<float>());
        }
        // The grid is checked by the collider class's own rule, after all values are read, because
        // the rule takes the dimensions and the heights together. An empty string means no
        // problem.
        if (std::string problem = HeightFieldCollider::Problem(shape.columns, shape.rows, shape.cellSize, heights);
            !problem.empty())
            throw FormatError(at + ": " + problem);
    }

    static void ReadMesh(const Json& c, const std::string& at, std::vector<Vector3>& vertices,
                         std::vector<int>& triangles)
    {
        if (c.contains("vertices"))
        {
            if (!c["vertices"].is_array())
                throw FormatError(at + ": \"vertices\" must be an array");
            for (std::size_t i = 0; i < c["vertices"].size(); ++i)
                vertices.push_back(Vec3(c["vertices"], std::to_string(i).c_str(), {}, at));
        }
        if (c.contains("triangles"))
        {
            if (!c["triangles"].is_array())
                throw FormatError(at + ": \"triangles\" must be an array");
            for (const Json& t : c["triangles"])
            {
                // The vertices have to be read before this, as their count is the limit. The index
                // is compared as a 64-bit value because narrowing first could wrap: 4294967296
                // would become 0 and pass.
                if (!t.is_number_integer() || t.get<long long>() < 0 ||
                    static_cast<std::size_t>(t.get<long long>()) >= vertices.size())
                    throw FormatError(at + ": triangle index " + t.dump() + " is outside its " +
                                      std::to_string(vertices.size()) + " vertices");
                triangles.push_back(t.get<int>());
            }
        }
        // Three indices make one triangle, so 7 indices throw. None at all passes and gives a mesh
        // without triangles.
        if (triangles.size() % 3 != 0)
            throw FormatError(at + ": " + std::to_string(triangles.size()) +
                              " triangle indices is not a multiple of 3");
    }

    std::string m_resources;
    // Held by reference, like the output below: both must outlive the reader.
    const NavBakeSettings& m_settings;
    NavBakeGeometry& m_out;
};
} // namespace

// Returns false and leaves `s` untouched unless "bake" is true. Otherwise a key that is absent
// keeps the value `s` came in with, so the caller's values act as the defaults. If a later key
// throws, the earlier ones have already been written.
bool ParseNavBakeSettings(const std::string& navigationJson, const std::string& where, NavBakeSettings& s)
{
    Json j;
    try
    {
        j = Json::parse(navigationJson);
    }
    catch (const Json::parse_error& e)
    {
        throw FormatError(where + ": " + e.what());
    }
    if (!j.is_object())
        throw FormatError(where + ": \"navigation\" must be an object");
    if (!j.value("bake", false))
        return false;
    std::string at = where + ": navigation";
    auto number = [&](const char* key, float& field) { field = Number(j, key, field, at); };
    auto integer = [&](const char* key, int& field)
    {
        // The type is tested first because the JSON library would convert 2.5 to 2 without
        // complaint.
        if (j.contains(key) && !j[key].is_number_integer())
            throw FormatError(at + ": \"" + key + "\" must be a whole number");
        field = j.value(key, field);
    };
    number("cellSize", s.cellSize);
    number("cellHeight", s.cellHeight);
    number("agentRadius", s.agentRadius);
    number("agentHeight", s.agentHeight);
    number("agentClimb", s.agentClimb);
    number("agentSlope", s.agentSlope);
    number("maxEdgeLength", s.maxEdgeLength);
    number("maxSimplificationError", s.maxSimplificationError);
    number("detailSampleDistance", s.detailSampleDistance);
    number("detailSampleMaxError", s.detailSampleMaxError);
    number("waterLevel", s.waterLevel);
    integer("tileSize", s.tileSize);
    integer("minRegionSize", s.minRegionSize);
    integer("mergeRegionSize", s.mergeRegionSize);
    integer("threads", s.threads);
    s.includeInactive = j.value("includeInactive", s.includeInactive);
    auto layers = [&](const char* key, std::vector<int>& out)
    {
        if (!j.contains(key))
            return;
        // A list in the file replaces the incoming one and is not appended to it. An empty
        // "layers" array thus selects every layer.
        out.clear();
        if (!j[key].is_array())
            throw FormatError(at + ": \"" + key + "\" must be an array of layers");
        for (const Json& l : j[key])
        {
            if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
                throw FormatError(at + ": \"" + key + "\": a layer must be a number from 0 to 31, got " + l.dump());
            out.push_back(l.get<int>());
        }
    };
    layers("layers", s.layers);
    layers("obstacleLayers", s.obstacleLayers);
    return true;
}

bool ReadSceneForBaking(const std::string& scenePath, const std::string& resourcesDir, NavBakeSettings& settings,
                        NavBakeGeometry& geometry)
{
    Json doc = ReadJson(scenePath);
    if (!doc.is_object())
        throw FormatError(scenePath + ": a scene file holds an object");
    if (!doc.contains("settings") || !doc["settings"].is_object() || !doc["settings"].contains("navigation"))
        return false;
    if (!ParseNavBakeSettings(doc["settings"]["navigation"].dump(), scenePath, settings))
        return false;
    if (!doc.contains("objects"))
        throw FormatError(scenePath + ": no \"objects\"");
    SceneReader reader(resourcesDir, settings, geometry);
    // Roots start from the identity matrix, active, under no body, with an empty path and at
    // template depth 0.
    reader.Objects(doc["objects"], scenePath, Matrix4x4::Identity(), true, false, "", 0);
    return true;
}
} // namespace engine
