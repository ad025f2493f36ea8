/*
 * Loads bundles, which are folders or zip archives with a manifest of typed assets, and hands out
 * what is built from them. Read checks the manifest and takes in the raw text of the listed files
 * at once. Build turns an entry into an asset or a template object only when a Get or GetAll first
 * asks for it, and the entry owns the result. Close can move built items into a process-wide store
 * that the engine's reset handler empties, so pointers handed out may outlive the bundle. The
 * async calls post requests that later run the same synchronous code.
 */
#include "engine/io/Bundle.h"

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/SceneFile.h"

#include <minizip/unzip.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine
{
namespace
{
constexpr const char* ManifestFile = "bundle.json";

struct ReaderTable
{
    // Keyed by the address of the TypeInfo, so a lookup matches that very object and not an equal
    // name.
    std::unordered_map<const TypeInfo*, Bundle::Reader> readers;
};

// The bundle's own asset classes are registered with their readers on first use.
ReaderTable MakeReaders()
{
    ReaderTable table;
    table.readers[&TypeOf<DataAsset>()] = [](const std::string& data, const std::string&, const std::string&)
    { return std::make_unique<DataAsset>(data); };
    table.readers[&TypeOf<BundleManifest>()] = [](const std::string& data, const std::string&, const std::string& place)
    { return BundleManifest::FromJsonText(data, place); };
    return table;
}

// Filled on the first call, so registering a reader does not depend on the order in which static
// objects are initialised.
ReaderTable& Readers()
{
    static ReaderTable table = MakeReaders();
    return table;
}

// Walks from the class up through its bases and takes the first reader it meets, so a class
// without its own reader uses its nearest ancestor's. Null when the whole chain has none.
const Bundle::Reader* FindReader(const TypeInfo& type)
{
    for (const TypeInfo* t = &type; t; t = t->base)
        if (auto it = Readers().readers.find(t); it != Readers().readers.end())
            return &it->second;
    return nullptr;
}

/// What outlives an unloaded bundle until the engine shuts down.
struct Retired
{
    std::vector<std::unique_ptr<Asset>> assets;
    std::vector<std::unique_ptr<SceneObject>> templates;
};

Retired& RetiredItems()
{
    // Allocated and never deleted, so these assets and objects are not destroyed among the statics
    // at program exit; the reset handler empties the store instead.
    static Retired& retired = *new Retired;
    static bool hooked = false;
    if (!hooked)
    {
        hooked = true;
        Engine::AddResetHandler(
            []
            {
                // Templates go first, while the assets they may refer to still exist.
                RetiredItems().templates.clear();
                RetiredItems().assets.clear();
            });
    }
    return retired;
}

// --- reading the files of a folder or an archive

struct UnzipCloser
{
    // unzClose also closes an entry that is still open, so a throw in the middle of ReadArchive
    // leaves no handle behind.
    void operator()(void* zip) const { unzClose(zip); }
};

// Unpacks the whole archive into memory, keyed by each entry's path inside it. Folder entries,
// whose names end in a slash, are left out, and of two entries with one name the first stays,
// since emplace does not overwrite.
std::map<std::string, std::string> ReadArchive(const std::filesystem::path& path)
{
    std::unique_ptr<void, UnzipCloser> zip(unzOpen64(path.c_str()));
    if (!zip)
        throw FormatError(path.string() + ": not a bundle folder or archive");
    std::map<std::string, std::string> files;
    for (int at = unzGoToFirstFile(zip.get()); at == UNZ_OK; at = unzGoToNextFile(zip.get()))
    {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip.get()) != UNZ_OK)
            throw FormatError(path.string() + ": a damaged archive entry");
        std::string data;
        char buffer[16384];
        int n = 0;
        // Zero ends the entry and a negative count is an error, tested after the close below. An
        // entry of 40000 bytes arrives as 16384, 16384 and 7232.
        while ((n = unzReadCurrentFile(zip.get(), buffer, sizeof buffer)) > 0)
            data.append(buffer, static_cast<std::size_t>(n));
        // Closing checks the entry's CRC.
        if (unzCloseCurrentFile(zip.get()) != UNZ_OK || n < 0)
            throw FormatError(path.string() + ": the archive entry \"" + name + "\" is damaged");
        std::string entry = name;
        if (!entry.empty() && entry.back() != '/')
            files.emplace(std::move(entry), std::move(data));
    }
    return files;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileNotFoundError("cannot open " + path.string());
    std::ostringstream text;
    // For an empty file this sets the fail bit on `text`, but str() still returns the empty string
    // that is wanted.
    text << in.rdbuf();
    return text.str();
}

/// The file `relative` of a folder bundle, refused when it leads out of the folder (also through a link).
std::string ReadFolderFile(const std::filesystem::path& folder, const std::string& relative)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
    const std::filesystem::path file = std::filesystem::weakly_canonical(folder / relative, ec);
    // Both sides have links and dots resolved, so the first component tells where the file lies.
    // With folder /b, "../x" resolves to /x and gives "../x", which is refused; "a/../c" gives "c"
    // and passes.
    const std::filesystem::path inside = file.lexically_relative(base);
    if (ec || relative.empty() || inside.empty() || *inside.begin() == "..")
        throw FormatError(folder.string() + ": the file \"" + relative + "\" lies outside the bundle");
    if (!std::filesystem::is_regular_file(file))
        throw FormatError(folder.string() + ": the listed file \"" + relative + "\" is missing");
    return ReadWhole(file);
}

std::string StringMember(const nlohmann::json& object, const char* key, const std::string& place)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw FormatError(place + ": \"" + key + "\" must be a text");
    return it->get<std::string>();
}

// A missing key gives an empty list, but a key that is present must hold an array: null is
// refused.
std::vector<std::string> StringList(const nlohmann::json& object, const char* key, const std::string& place)
{
    std::vector<std::string> out;
    auto it = object.find(key);
    if (it == object.end())
        return out;
    if (!it->is_array())
        throw FormatError(place + ": \"" + key + "\" must be a list of texts");
    for (const auto& v : *it)
    {
        if (!v.is_string())
            throw FormatError(place + ": \"" + key + "\" must be a list of texts");
        out.push_back(v.get<std::string>());
    }
    return out;
}

// Turns the JSON library's exceptions into FormatError, so callers handle one kind of error and
// its message names the place.
nlohmann::json ParseJson(const std::string& text, const std::string& place)
{
    try
    {
        return nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::exception& e)
    {
        throw FormatError(place + ": " + e.what());
    }
}

std::string LastSegment(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A dot counts only after the last slash, and only the last extension goes: "a.tar.gz" gives
// "a.tar", while "v1.2/readme" stays whole.
std::string StripExtension(const std::string& file)
{
    std::size_t slash = file.rfind('/');
    std::size_t dot = file.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? file : file.substr(0, dot);
}
} // namespace

// --- BundleManifest

std::vector<std::string> BundleManifest::BundleNames() const
{
    std::vector<std::string> out;
    for (const auto& [name, deps] : m_bundles)
        out.push_back(name);
    return out;
}

// Gives the listed dependencies only, without following theirs. An unknown bundle gives the same
// empty list as one that has none.
std::vector<std::string> BundleManifest::DependenciesOf(const std::string& bundle) const
{
    for (const auto& [name, deps] : m_bundles)
        if (name == bundle)
            return deps;
    return {};
}

// One malformed entry fails the whole manifest, with its index in the message, such as bundles[2].
std::unique_ptr<BundleManifest> BundleManifest::FromJsonText(const std::string& text, const std::string& place)
{
    nlohmann::json doc = ParseJson(text, place);
    auto bundles = doc.is_object() ? doc.find("bundles") : doc.end();
    if (!doc.is_object() || bundles == doc.end() || !bundles->is_array())
        throw FormatError(place + ": a bundle manifest holds {\"bundles\": [...]}");
    auto manifest = std::make_unique<BundleManifest>();
    for (std::size_t i = 0; i < bundles->size(); ++i)
    {
        const nlohmann::json& b = (*bundles)[i];
        std::string where = place + ": bundles[" + std::to_string(i) + "]";
        if (!b.is_object())
            throw FormatError(where + " must be an object");
        manifest->m_bundles.emplace_back(StringMember(b, "name", where), StringList(b, "dependencies", where));
    }
    return manifest;
}

// --- Bundle

void Bundle::RegisterReader(const TypeInfo& type, Reader reader)
{
    // Readers() has filled the table before this assignment, so a class's earlier reader, built-in
    // ones included, is replaced.
    Readers().readers[&type] = std::move(reader);
}

// Nulls the shared slot, so a request still waiting finds no bundle instead of a dangling pointer.
// Built items that Close has not moved out are freed with the entries.
Bundle::~Bundle()
{
    *m_life = nullptr;
}

std::unique_ptr<Bundle> Bundle::LoadFromFile(const std::filesystem::path& path)
{
    return Read(path);
}

std::unique_ptr<Bundle> Bundle::Read(const std::filesystem::path& path)
{
    // Registers the bundle's own asset classes, so that TypeRegistry::Find below can know them by
    // name.
    Readers();
    std::error_code ec;
    // With an error code these tests return false for a missing path instead of throwing, which
    // leads to the FileNotFoundError below.
    const bool folder = std::filesystem::is_directory(path, ec);
    if (!folder && !std::filesystem::is_regular_file(path, ec))
        throw FileNotFoundError("file not found: bundle " + path.string());
    std::map<std::string, std::string> archive;
    if (!folder)
        archive = ReadArchive(path);
    // Reads a listed file from either kind of bundle. Archive names must match exactly, while a
    // folder path is resolved first, so "./a" finds "a" only in a folder.
    auto fileText = [&](const std::string& relative) -> std::string
    {
        if (folder)
            return ReadFolderFile(path, relative);
        auto it = archive.find(relative);
        if (it == archive.end())
            throw FormatError(path.string() + ": the listed file \"" + relative + "\" is missing");
        return std::move(it->second);
    };

    const std::string place = path.string() + " (" + ManifestFile + ")";
    nlohmann::json manifest = ParseJson(fileText(ManifestFile), place);
    if (!manifest.is_object())
        throw FormatError(place + ": the manifest must be an object");
    std::unique_ptr<Bundle> bundle(new Bundle());
    bundle->m_file = path;
    bundle->m_name = StringMember(manifest, "bundle", place);
    bundle->m_dependencies = StringList(manifest, "dependencies", place);
    auto assets = manifest.find("assets");
    if (assets != manifest.end() && !assets->is_array())
        throw FormatError(place + ": \"assets\" must be a list");
    // The end test comes before size(), so a manifest without "assets" gives an empty bundle.
    for (std::size_t i = 0; assets != manifest.end() && i < assets->size(); ++i)
    {
        const nlohmann::json& a = (*assets)[i];
        std::string where = place + ": assets[" + std::to_string(i) + "]";
        if (!a.is_object())
            throw FormatError(where + " must be an object");
        Entry e;
        e.file = StringMember(a, "file", where);
        // With only the file "ui/icons/sword.png" given, the path becomes "ui/icons/sword" and the
        // name "sword".
        e.path = a.contains("path") ? StringMember(a, "path", where) : StripExtension(e.file);
        e.name = a.contains("name") ? StringMember(a, "name", where) : LastSegment(e.path);
        std::string typeName = StringMember(a, "type", where);
        // An unknown class fails the load here; a known class without a reader fails only when the
        // asset is built.
        e.type = TypeRegistry::Find(typeName);
        if (!e.type)
            throw FormatError(where + ": no class is named \"" + typeName + "\"");
        // The text is held from now on, so building the asset later does not go back to the disk.
        e.data = fileText(e.file);
        bundle->m_entries.push_back(std::move(e));
    }
    return bundle;
}

std::shared_ptr<BundleLoadRequest> Bundle::LoadFromFileAsync(const std::filesystem::path& path)
{
    auto request = std::make_shared<BundleLoadRequest>(path);
    // The lambda's copy keeps the request alive even if the caller drops its own. Nothing is read
    // before the posted call runs, so load errors end up in the request.
    Engine::Post([request] { request->Complete(); });
    return request;
}

std::vector<std::string> Bundle::AssetNames() const
{
    std::vector<std::string> out;
    for (const Entry& e : m_entries)
        out.push_back(e.name);
    return out;
}

bool Bundle::Contains(const std::string& name) const
{
    // The cast only reaches the non-const Find, which changes nothing. After Close there are no
    // entries, so the answer is false where Get would throw.
    return const_cast<Bundle*>(this)->Find(name) != nullptr;
}

// An entry answers to its short name and its full path, and the first in manifest order wins. If
// "ui/sword" and "icons/sword" are both named "sword", the path tells them apart.
Bundle::Entry* Bundle::Find(const std::string& name)
{
    for (Entry& e : m_entries)
        if (e.name == name || e.path == name)
            return &e;
    return nullptr;
}

std::string Bundle::Place(const Entry& entry) const
{
    return m_file.string() + ": " + entry.file;
}

// Builds the entry on first use and returns the same object afterwards. The item's pointers do not
// own: the entry does, until Close.
BundleItem Bundle::Build(Entry& entry)
{
    BundleItem item{entry.type, nullptr, nullptr};
    if (!entry.built)
    {
        const TypeInfo& sceneObject = TypeOf<SceneObject>();
        // Scene objects are read as scene files and need no registered reader; other classes go
        // through FindReader.
        if (entry.type->IsA(sceneObject))
        {
            SceneFileContent content = SceneFile::Read(Place(entry), entry.data);
            if (content.roots.size() != 1)
                throw FormatError(Place(entry) + ": a template holds exactly one root object, found " +
                                  std::to_string(content.roots.size()));
            ObjectLifecycle::MarkPrototype(*content.roots.front());
            entry.templateRoot = std::move(content.roots.front());
        }
        else
        {
            const Reader* reader = FindReader(*entry.type);
            if (!reader)
                throw FormatError(Place(entry) + ": no reader for bundle assets of class " + entry.type->name);
            entry.asset = (*reader)(entry.data, entry.path, Place(entry));
            if (!entry.asset)
                throw FormatError(Place(entry) + ": not readable as " + entry.type->name);
            entry.asset->SetPath(entry.path);
        }
        // Set only after everything above has succeeded, so an entry that threw keeps its text and
        // the next call tries again.
        entry.built = true;
        entry.data.clear();
        // clear() alone would keep the capacity; this asks for the memory back, as the text is not
        // needed again.
        entry.data.shrink_to_fit();
    }
    item.templateRoot = entry.templateRoot.get();
    item.asset = entry.asset.get();
    return item;
}

BundleItem Bundle::Get(const std::string& name, const TypeInfo& type)
{
    if (m_closed)
        throw InvalidOperationError("the bundle \"" + m_name + "\" has been unloaded");
    Entry* entry = Find(name);
    // A missing name and a class that does not fit both give an empty item, not an error. `type`
    // may be a base of the entry's class.
    if (!entry || !entry->type->IsA(type))
        return {};
    return Build(*entry);
}

// Builds each matching entry on the way. If one fails, the exception ends the call, but those
// already built stay cached in their entries.
std::vector<BundleItem> Bundle::GetAll(const TypeInfo& type)
{
    if (m_closed)
        throw InvalidOperationError("the bundle \"" + m_name + "\" has been unloaded");
    std::vector<BundleItem> out;
    for (Entry& e : m_entries)
        if (e.type->IsA(type))
            out.push_back(Build(e));
    return out;
}

std::vector<BundleItem> Bundle::GetAll()
{
    if (m_closed)
        throw InvalidOperationError("the bundle \"" + m_name + "\" has been unloaded");
    std::vector<BundleItem> out;
    for (Entry& e : m_entries)
        out.push_back(Build(e));
    return out;
}

std::shared_ptr<BundleAssetRequest> Bundle::GetAsync(const std::string& name, const TypeInfo& type)
{
    // An unloaded bundle or a failed build does not throw here; it shows in the request once that
    // has run.
    auto request = std::make_shared<BundleAssetRequest>(*this, name, &type, false);
    Engine::Post([request] { request->Complete(); });
    return request;
}

std::shared_ptr<BundleAssetRequest> Bundle::GetAllAsync(const TypeInfo* type)
{
    // The final true asks for the whole list, so the name stays unused; a null `type` means no
    // filter by class.
    auto request = std::make_shared<BundleAssetRequest>(*this, std::string(), type, true);
    Engine::Post([request] { request->Complete(); });
    return request;
}

// Built assets go to the retired store whatever `dropLoaded` says; it decides only whether built
// templates go there too or are freed. A second call does nothing, even with another argument.
void Bundle::Close(bool dropLoaded)
{
    if (m_closed)
        return;
    m_closed = true;
    Retired& retired = RetiredItems();
    for (Entry& e : m_entries)
    {
        if (e.templateRoot && !dropLoaded)
            retired.templates.push_back(std::move(e.templateRoot));
        if (e.asset)
            retired.assets.push_back(std::move(e.asset));
    }
    // Frees what was not moved out: text never built and, with `dropLoaded`, the templates.
    m_entries.clear();
}

// --- requests

void BundleRequest::Complete()
{
    if (m_done)
        return;
    try
    {
        Run();
    }
    catch (const std::exception& e)
    {
        // The error is kept both as text and as the exception itself, so it can be shown or
        // rethrown later and does not escape into the engine's posted calls.
        m_error = e.what();
        m_failure = std::current_exception();
    }
    // Set before the handlers run, so they see a finished request, and a Complete() called from
    // one returns at once.
    m_done = true;
    m_completed.Invoke(*this);
}

void BundleLoadRequest::Run()
{
    m_bundle = Bundle::LoadFromFile(m_path);
}

void BundleAssetRequest::Run()
{
    // Read through the slot that ~Bundle nulls, so this is null when the bundle has gone.
    Bundle* bundle = *m_bundle;
    if (!bundle)
        throw InvalidOperationError("the bundle of this request was freed before it ran");
    if (!m_all)
        m_allAssets = {bundle->Get(m_name, *m_type)};
    else if (m_type)
        m_allAssets = bundle->GetAll(*m_type);
    else
        m_allAssets = bundle->GetAll();
    // GetAll may find nothing; m_asset then keeps its initial value.
    if (!m_allAssets.empty())
        m_asset = m_allAssets.front();
}
} // namespace engine
