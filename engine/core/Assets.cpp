/*
 * Loads assets and templates by path and caches them in one store, so repeated requests return the
 * same pointer until Clear. Load asks the loader registered for the type or its nearest base,
 * while LoadTemplate gets JSON through ReadText and builds a prototype tree from it. Both trim the
 * path first and use the result as the cache key. The store owns what it loads and callers hold
 * plain pointers. Reported failures give null, with the message going to the caller's error string
 * or, in some cases, to the log.
 */
#include "engine/core/Assets.h"

#include "engine/core/App.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace engine
{
namespace
{
struct LoaderEntry
{
    Assets::Loader loader;
    Assets::Lister lister;
};

struct AssetStore
{
    std::map<std::string, std::string> texts; // by path under resources/, with extension
    std::unordered_map<std::string, std::unique_ptr<SceneObject>> templates;
    std::set<std::string> templatesLoading; // to refuse a template that contains itself
    // Clear leaves this map alone, so registered types stay loadable after it.
    std::unordered_map<const TypeInfo*, LoaderEntry> loaders;
    // The key holds the requested type, so one path asked for as a base and as a derived type
    // makes two entries.
    std::map<std::pair<const TypeInfo*, std::string>, std::unique_ptr<Asset>> assets;
};

// Never destroyed: prototypes must not outlive the handle table at process exit; Clear frees them at shutdown.
AssetStore& Store()
{
    static AssetStore& store = *new AssetStore;
    return store;
}

// Only the ends are trimmed: "/Gun/ump/" becomes "Gun/ump", and "/" becomes empty, which stands
// for the resources folder itself.
std::string TrimSlashes(std::string path)
{
    while (!path.empty() && path.front() == '/')
        path.erase(path.begin());
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

// A name for messages and for SceneFile::Read, which gets the text beside it. Files are opened
// through App::ResourcesPath instead.
std::string FileNameOf(const std::string& relativePath)
{
    return "assets/resources/" + relativePath;
}

// Walks from the type up through its bases and takes the first entry, so a base's loader serves
// derived types that have none of their own. An entry with an empty loader or lister still ends
// the search.
const LoaderEntry* FindLoader(const TypeInfo& type)
{
    auto& loaders = Store().loaders;
    for (const TypeInfo* t = &type; t; t = t->base)
    {
        auto it = loaders.find(t);
        if (it != loaders.end())
            return &it->second;
    }
    return nullptr;
}

// With an error string the message goes there and nothing is logged. Without one, logWhenUnasked
// decides: callers pass true for broken data or a missing loader, and false for something that
// simply is not there.
void Report(const std::string& message, std::string* error, bool logWhenUnasked)
{
    if (error)
        *error = message;
    else if (logWhenUnasked)
        Log::Error(message);
}

// Throws when the file does not hold exactly one root; LoadTemplate catches that and reports it.
// The root is marked as a prototype before it is handed on.
std::unique_ptr<SceneObject> BuildTemplate(const std::string& path, const std::string& text)
{
    std::string fileName = FileNameOf(path + ".json");
    SceneFileContent content = SceneFile::Read(fileName, text);
    if (content.roots.size() != 1)
        throw FormatError(fileName + ": a template file holds exactly one root object, found " +
                          std::to_string(content.roots.size()));
    ObjectLifecycle::MarkPrototype(*content.roots.front());
    return std::move(content.roots.front());
}
} // namespace

std::string Asset::Name() const
{
    std::size_t slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

void Assets::RegisterLoader(const TypeInfo& type, Loader loader, Lister lister)
{
    Store().loaders[&type] = LoaderEntry{std::move(loader), std::move(lister)};
}

Asset* Assets::Load(const TypeInfo& type, const std::string& path, std::string* error)
{
    AssetStore& store = Store();
    auto key = std::make_pair(&type, TrimSlashes(path));
    if (auto it = store.assets.find(key); it != store.assets.end())
        return it->second.get();
    const LoaderEntry* entry = FindLoader(type);
    if (!entry || !entry->loader)
    {
        Report("no loader for assets of type " + type.name + " (asked for \"" + path + "\")", error, true);
        return nullptr;
    }
    std::unique_ptr<Asset> asset;
    try
    {
        asset = entry->loader(key.second);
    }
    catch (const std::exception& e)
    {
        Report(e.what(), error, true);
        return nullptr;
    }
    // A miss is not cached, so a later request asks the loader again.
    if (!asset)
    {
        Report("no " + type.name + " asset \"" + key.second + "\" under assets/resources", error, false);
        return nullptr;
    }
    // A path the loader has set itself is kept.
    if (asset->Path().empty())
        asset->SetPath(key.second);
    // Taken before the move below, which leaves the unique_ptr empty.
    Asset* loaded = asset.get();
    store.assets.emplace(key, std::move(asset));
    return loaded;
}

std::vector<Asset*> Assets::LoadFolder(const TypeInfo& type, const std::string& folder)
{
    std::vector<Asset*> out;
    const LoaderEntry* entry = FindLoader(type);
    if (!entry || !entry->lister)
    {
        Log::Error("no folder listing for assets of type " + type.name + " (asked for \"" + folder + "\")");
        return out;
    }
    std::vector<std::string> paths = entry->lister(TrimSlashes(folder));
    // The sort gives name order and also puts duplicates side by side, which std::unique needs to
    // drop them.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    // No error string is passed, so an asset that fails to load is logged and skipped, and a
    // missing one is skipped silently. The rest of the folder still loads.
    for (const std::string& path : paths)
        if (Asset* asset = Load(type, path))
            out.push_back(asset);
    return out;
}

SceneObject* Assets::LoadTemplate(const std::string& requested, std::string* error)
{
    AssetStore& store = Store();
    std::string path = TrimSlashes(requested);
    if (auto it = store.templates.find(path); it != store.templates.end())
        return it->second.get();
    // A path in this set is still being built further up the call stack. If a holds b and b holds
    // a, the second request for a stops here, because a is not in the cache yet.
    if (store.templatesLoading.count(path))
    {
        Report("the template \"" + path + "\" contains itself", error, true);
        return nullptr;
    }
    // Paths are in the set only while they are being built, so its size is the current depth. With
    // 16 under way a 17th is refused, but a template already cached has returned above and never
    // counts.
    if (store.templatesLoading.size() >= MaxTemplateNesting)
    {
        // Each template inside another is read while the outer one is half built: the chain needs stack.
        Report("the template \"" + path + "\" is placed inside " + std::to_string(MaxTemplateNesting) +
                   " templates, each inside the next (the most there may be)",
               error, true);
        return nullptr;
    }
    std::optional<std::string> text = ReadText(path + ".json");
    if (!text)
    {
        Report("no template \"" + path + "\" (" + FileNameOf(path + ".json") + ")", error, false);
        return nullptr;
    }
    // Added before the build so that nested requests see it, and erased on both the failing and
    // the normal way out. A path left behind would make later requests fail as if the template
    // contained itself.
    store.templatesLoading.insert(path);
    std::unique_ptr<SceneObject> root;
    try
    {
        root = BuildTemplate(path, *text);
    }
    catch (const std::exception& e)
    {
        store.templatesLoading.erase(path);
        Report(e.what(), error, true);
        return nullptr;
    }
    store.templatesLoading.erase(path);
    SceneObject* prototype = root.get();
    store.templates.emplace(path, std::move(root));
    return prototype;
}

std::vector<SceneObject*> Assets::LoadTemplateFolder(const std::string& folder)
{
    std::vector<SceneObject*> out;
    // Listed names end in ".json" and are longer than it, so cutting 5 characters leaves the
    // template path: "Gun/ump.json" becomes "Gun/ump".
    for (const std::string& file : ListFiles(folder, ".json"))
        if (SceneObject* prototype = LoadTemplate(file.substr(0, file.size() - 5)))
            out.push_back(prototype);
    return out;
}

std::optional<std::string> Assets::ReadText(const std::string& relativePath)
{
    std::string path = TrimSlashes(relativePath);
    auto& texts = Store().texts;
    if (auto it = texts.find(path); it != texts.end())
        return it->second;
    std::filesystem::path file = std::filesystem::path(App::ResourcesPath()) / path;
    // With an error code the check answers false on a file system error instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    // Binary mode keeps the bytes as stored, without line-ending translation on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> Assets::ListFiles(const std::string& folder, const std::string& extension)
{
    std::string dir = TrimSlashes(folder);
    // "json" and ".json" mean the same. An empty extension matches every name.
    std::string ext = extension.empty() || extension.front() == '.' ? extension : "." + extension;
    std::string prefix = dir.empty() ? std::string() : dir + "/";
    // The name must be longer than the extension, so a file called just ".json" is left out.
    auto matches = [&](const std::string& name)
    { return name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0; };
    // The set sorts the names and merges a file that exists both in memory and on disk.
    std::set<std::string> names;
    // Only direct children pass: for the prefix "Gun/", "Gun/ump.json" is taken, while
    // "Gun/old/ump.json" has a further slash and is not.
    for (const auto& [path, text] : Store().texts)
        if (path.compare(0, prefix.size(), prefix) == 0 && path.find('/', prefix.size()) == std::string::npos &&
            matches(path.substr(prefix.size())))
            names.insert(path.substr(prefix.size()));
    std::error_code ec;
    // A folder missing on disk sets the error code and ends the loop at once, leaving the names
    // found in memory.
    for (std::filesystem::directory_iterator it(std::filesystem::path(App::ResourcesPath()) / dir, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && matches(it->path().filename().string()))
            names.insert(it->path().filename().string());
    std::vector<std::string> out;
    for (const std::string& name : names)
        out.push_back(prefix + name);
    return out;
}

void Assets::RegisterText(const std::string& relativePath, const std::string& text)
{
    Store().texts[TrimSlashes(relativePath)] = text;
}

// Frees the prototypes and assets, so pointers returned earlier by Load and LoadTemplate must not
// be used afterwards.
void Assets::Clear()
{
    AssetStore& store = Store();
    store.templates.clear();
    store.templatesLoading.clear();
    store.assets.clear();
    store.texts.clear();
}

namespace detail
{
// Passing the error string keeps Load from logging, so reporting a failure is left to the caller.
Asset* LoadAssetUntyped(const TypeInfo& type, const std::string& path, std::string& error)
{
    return Assets::Load(type, path, &error);
}

Object* LoadTemplateUntyped(const std::string& path, std::string& error)
{
    return Assets::LoadTemplate(path, &error);
}
} // namespace detail
} // namespace engine
