/*
 * Turns the JSON text of a material file into a Material and answers lookups of its properties by
 * name. FromJson checks the text, then reads the shader name and the three property groups into
 * separate maps, throwing a FormatError that names the source and the offending member at the
 * first wrong value. The getters fall back to a fixed value when a name is not set, so a caller
 * who must tell unset from zero asks HasProperty.
 */
#include "engine/render/Material.h"

#include "engine/core/Exception.h"
#include "engine/core/JsonCheck.h"

#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what)
{
    throw FormatError(source + ": " + where + ": " + what);
}

// Null means the group is absent, which FromJson takes as no properties; a group that is not an
// object fails. The pointer refers into root and holds while root lives unchanged.
const Json* Member(const Json& root, const char* name, const std::string& source)
{
    auto it = root.find(name);
    if (it == root.end())
        return nullptr;
    if (!it->is_object())
        Fail(source, name, "expected an object of properties");
    return &*it;
}

Color ParseColor(const Json& v, const std::string& source, const std::string& where)
{
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        Fail(source, where, "expected a colour [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so [1, 0, 0] becomes opaque red; the size check above keeps i within the
    // four slots.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        if (!v[i].is_number())
            Fail(source, where, "colour channels must be numbers");
        c[i] = v[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}
} // namespace

std::unique_ptr<Material> Material::FromJson(const std::string& text, const std::string& source)
{
    CheckJsonText(text, source + ": file: not valid JSON");
    Json root = Json::parse(text);
    if (!root.is_object())
        Fail(source, "file", "expected an object");
    // The material is filled behind a unique_ptr, so a throw further down frees it and the caller
    // gets no half-read one.
    auto material = std::make_unique<Material>();
    if (auto it = root.find("shader"); it != root.end())
    {
        if (!it->is_string())
            Fail(source, "shader", "expected a string");
        material->m_shader = it->get<std::string>();
    }
    if (const Json* floats = Member(root, "floats", source))
        for (const auto& [name, v] : floats->items())
        {
            if (!v.is_number())
                Fail(source, "floats." + name, "expected a number");
            material->m_floats[name] = v.get<float>();
        }
    if (const Json* colors = Member(root, "colors", source))
        for (const auto& [name, v] : colors->items())
            material->m_colors[name] = ParseColor(v, source, "colors." + name);
    if (const Json* textures = Member(root, "textures", source))
        for (const auto& [name, v] : textures->items())
        {
            if (!v.is_string())
                Fail(source, "textures." + name, "expected a resource path");
            material->m_textures[name] = v.get<std::string>();
        }
    return material;
}

bool Material::HasProperty(const std::string& name) const
{
    return m_floats.contains(name) || m_colors.contains(name) || m_textures.contains(name);
}

float Material::GetFloat(const std::string& name) const
{
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const
{
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Color::White() : it->second;
}

std::string Material::GetTexture(const std::string& name) const
{
    auto it = m_textures.find(name);
    return it == m_textures.end() ? std::string{} : it->second;
}
} // namespace engine
