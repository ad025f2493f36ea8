/*
 * Turns the clip list of a folder into AudioClip assets. Loading and listing both go through
 * ReadList, which reads and checks the list file again on each call and keeps nothing between
 * calls. LoadListed splits a path into folder and name, and ListFolder joins them back, so each
 * listed path can be loaded again.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Exception.h"
#include "engine/core/JsonCheck.h"

#include <nlohmann/json.hpp>

#include <set>

namespace engine
{
// The comparison also turns a NaN length into 0, since NaN > 0 is false.
AudioClip::AudioClip(const std::string& name, float length) : m_length(length > 0 ? length : 0.0f)
{
    SetPath(name);
}

std::string AudioClip::ListFile(const std::string& folder)
{
    return folder.empty() ? "clips.json" : folder + "/clips.json";
}

namespace
{
using Json = nlohmann::json;

struct Listed
{
    std::string name;
    float length;
};

// The list of a folder, checked whole: a damaged entry anywhere is reported with its place.
std::vector<Listed> ReadList(const std::string& folder)
{
    const std::string file = AudioClip::ListFile(folder);
    auto text = Assets::ReadText(file);
    // A folder without a list file simply has no clips; only a file that exists but is malformed
    // throws.
    if (!text)
        return {};
    Json list;
    CheckJsonText(*text, file + ": malformed JSON");
    try
    {
        list = Json::parse(*text);
    }
    catch (const Json::parse_error& e)
    {
        throw FormatError(file + ": malformed JSON (" + e.what() + ")");
    }
    if (!list.is_array())
        throw FormatError(file + ": a clip list must be a list of {\"name\", \"length\"}");
    std::vector<Listed> out;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const std::string place = file + ", entry " + std::to_string(i);
        const Json& e = list[i];
        // The order of the tests matters: indexing a const Json object with an absent key is not
        // allowed, so contains has to pass first.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
            throw FormatError(place + ": \"name\" must be a text");
        const std::string name = e["name"].get<std::string>();
        // LoadListed cuts a path at its last '/', so a clip "a/b" in "Audio" would be searched for
        // in "Audio/a" and never found.
        if (name.empty() || name.find('/') != std::string::npos)
            throw FormatError(place + ": a clip name must be non-empty and without '/'");
        if (!e.contains("length") || !e["length"].is_number() || !(e["length"].get<float>() >= 0))
            throw FormatError(place + ": clip \"" + name + "\" needs a \"length\" of 0 or more seconds");
        // LoadListed takes the first match, so a second entry of the same name could never be
        // reached.
        if (!names.insert(name).second)
            throw FormatError(place + ": a second clip named \"" + name + "\"");
        out.push_back({name, e["length"].get<float>()});
    }
    return out;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}
} // namespace

std::unique_ptr<Asset> AudioClip::LoadListed(const std::string& path)
{
    // "Audio/Gun/shot" gives folder "Audio/Gun" and name "shot"; a path without '/' gives an empty
    // folder, whose list is "clips.json".
    auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const Listed& l : ReadList(folder))
        if (l.name == name)
        {
            auto clip = std::make_unique<AudioClip>(l.name, l.length);
            // The constructor stored the bare name as the path; the full path replaces it here.
            clip->SetPath(path);
            return clip;
        }
    return nullptr;
}

std::vector<std::string> AudioClip::ListFolder(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const Listed& l : ReadList(folder))
        paths.push_back(Join(folder, l.name));
    return paths;
}
} // namespace engine
