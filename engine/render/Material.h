#pragma once

#include "engine/core/Assets.h"
#include "engine/math/Color.h"

#include <map>
#include <memory>
#include <string>

namespace engine
{
/// Named shader properties: floats, colours and textures (a texture is named by its resource path). No shader runs;
/// the values are kept for the code that reads them back.
///
/// A material asset is a JSON file "<path>.material" under assets/resources/:
/// `{"shader": "Distortion", "floats": {"_Degree": 0}, "colors": {"_Color": [1, 1, 1, 1]},
///   "textures": {"_MainTex": "Textures/noise"}}` (every member optional).
class Material : public Asset
{
    ENGINE_TYPE(Material, Asset)
public:
    Material() = default;
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    /// Parses a material file's text; `source` names the file in errors (FormatError).
    static std::unique_ptr<Material> FromJson(const std::string& text, const std::string& source);

    const std::string& Shader() const { return m_shader; }
    void SetShader(std::string shader) { m_shader = std::move(shader); }

    /// True when any kind of property of that name is set.
    bool HasProperty(const std::string& name) const;

    /// The float property, or 0 when it is not set.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    /// The colour property, or opaque white when it is not set.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value) { m_colors[name] = value; }
    /// The texture's resource path, or empty when it is not set.
    std::string GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::string path) { m_textures[name] = std::move(path); }

    const std::map<std::string, float>& Floats() const { return m_floats; }
    const std::map<std::string, Color>& Colors() const { return m_colors; }
    const std::map<std::string, std::string>& Textures() const { return m_textures; }

    /// The file extension of material assets.
    static constexpr const char* Extension = ".material";

private:
    std::string m_shader;
    std::map<std::string, float> m_floats;
    std::map<std::string, Color> m_colors;
    std::map<std::string, std::string> m_textures;
};
} // namespace engine
