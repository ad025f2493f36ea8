#include "engine/ui/Sprite.h"

#include "engine/core/Exception.h"
#include "engine/ui/UIComponent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace engine
{
namespace
{
using Json = nlohmann::json;

std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    // "ui/icons/ok" splits into "ui/icons" and "ok". A path without a slash gets an empty folder,
    // which JoinPath turns back into the bare name.
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at)
{
    // The cast through unsigned char matters where char is signed: a byte of 0x80 would otherwise
    // widen to 0xFFFFFF80 and spoil the other bytes. The caller makes sure that four bytes exist
    // from this offset.
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

/// The size in a PNG's header chunk; none when the bytes are not a PNG.
std::optional<Vector2> PngSize(const std::string& bytes)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // The length is tested first because the later reads rely on it: 8 bytes of signature, 4 of
    // chunk length, 4 of chunk type, then width at 16 and height at 20 make 24.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    return Vector2{static_cast<float>(BigEndian32(bytes, 16)), static_cast<float>(BigEndian32(bytes, 20))};
}

std::optional<Json> ParseObject(const std::string& text)
{
    // Exceptions are turned off, so malformed text gives a discarded value and the caller decides
    // whether that is an error.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

float Number(const Json& object, const char* key, const std::string& file)
{
    auto it = object.find(key);
    // A missing member counts as 0, so an empty "sprite" object describes a sprite of 0 by 0.
    if (it == object.end())
        return 0.0f;
    if (!it->is_number() || it->get<double>() < 0)
        throw FormatError("resources/" + file + ": \"" + key + "\" must be a number of pixels >= 0");
    return it->get<float>();
}

/// The sprite description of a JSON file, if it is one.
std::optional<Vector2> DescribedSize(const std::string& path)
{
    const std::string file = path + ".json";
    std::optional<std::string> text = Assets::ReadText(file);
    if (!text)
        return std::nullopt;
    // Templates are JSON files too: only a file with a "sprite" member describes a sprite.
    std::optional<Json> json = ParseObject(*text);
    if (!json || !json->contains("sprite"))
        return std::nullopt;
    const Json& sprite = (*json)["sprite"];
    if (!sprite.is_object())
        throw FormatError("resources/" + file + ": \"sprite\" must be an object");
    return Vector2{Number(sprite, "width", file), Number(sprite, "height", file)};
}

std::optional<Json> SpriteList(const std::string& folder)
{
    const std::string file = JoinPath(folder, "sprites.json");
    std::optional<std::string> text = Assets::ReadText(file);
    if (!text)
        return std::nullopt;
    std::optional<Json> list = ParseObject(*text);
    // Unlike in DescribedSize, malformed text is an error here, since a file of this name can only
    // be a sprite list.
    if (!list)
        throw FormatError("resources/" + file + ": a sprite list must be a JSON object");
    return list;
}

std::optional<Vector2> ListedSize(const std::string& path)
{
    auto [folder, name] = SplitPath(path);
    std::optional<Json> list = SpriteList(folder);
    if (!list)
        return std::nullopt;
    auto it = list->find(name);
    if (it == list->end())
        return std::nullopt;
    const std::string file = JoinPath(folder, "sprites.json");
    // [64, 32] gives 64 by 32 and [] gives 0 by 0, while [64] throws.
    if (!it->is_array() || (it->size() != 0 && it->size() != 2))
        throw FormatError("resources/" + file + ": \"" + name + "\" must be [width, height] or []");
    if (it->empty())
        return Vector2{};
    for (const Json& v : *it)
        if (!v.is_number() || v.get<double>() < 0)
            throw FormatError("resources/" + file + ": \"" + name + "\" must hold pixel sizes >= 0");
    return Vector2{(*it)[0].get<float>(), (*it)[1].get<float>()};
}

std::string Stem(const std::string& file, const std::string& extension)
{
    // The file name must end with the extension, since its length is cut off unchecked: "ok.png"
    // less 4 characters is "ok".
    return file.substr(0, file.size() - extension.size());
}

std::string NameOf(const std::string& file)
{
    return SplitPath(file).second;
}
} // namespace

void Sprite::SetSize(Vector2 size)
{
    if (size == m_size)
        return;
    m_size = size;
    UIStamp::TouchLayout(); // images size themselves by their sprite
}

std::unique_ptr<Asset> Sprite::Load(const std::string& path)
{
    std::optional<Vector2> size;
    if (std::optional<std::string> png = Assets::ReadText(path + ".png"))
    {
        size = PngSize(*png);
        // An unreadable PNG stops the load instead of falling through to the JSON sources, which
        // would hide the broken file.
        if (!size)
            throw FormatError("resources/" + path + ".png: not a PNG file");
    }
    if (!size)
        size = DescribedSize(path);
    if (!size)
        size = ListedSize(path);
    if (!size)
        return nullptr;
    auto sprite = std::make_unique<Sprite>();
    sprite->SetPath(path);
    sprite->SetSize(*size);
    return sprite;
}

std::vector<std::string> Sprite::List(const std::string& folder)
{
    std::vector<std::string> out;
    for (const std::string& file : Assets::ListFiles(folder, ".png"))
        out.push_back(JoinPath(folder, Stem(NameOf(file), ".png")));
    for (const std::string& file : Assets::ListFiles(folder, ".json"))
    {
        std::string name = Stem(NameOf(file), ".json");
        // The list file is skipped by name, and other JSON files count only if they describe a
        // sprite, which means each one is read and parsed here.
        if (name != "sprites" && DescribedSize(JoinPath(folder, name)))
            out.push_back(JoinPath(folder, name));
    }
    // Only the names are taken, so a bad size in the list does not show until Load reads that
    // entry.
    if (std::optional<Json> list = SpriteList(folder))
        for (const auto& [name, value] : list->items())
            out.push_back(JoinPath(folder, name));
    // A sprite may be named by several sources, and std::unique drops only neighbouring
    // duplicates, so the sort has to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
} // namespace engine
