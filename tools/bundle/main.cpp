// bundlebuild SPEC.json OUTDIR
//
// Packs content bundles. SPEC lists the bundles of one build:
//
//   {"main": "Android",
//    "bundles": [{"name": "common", "root": "common"},
//                {"name": "guns", "root": "guns", "dependencies": ["common"],
//                 "assets": [{"file": "Gun/ump.json"}, {"file": "Audio/shot.json", "type": "AudioClip"}]}]}
//
// "root" is a folder relative to SPEC; "assets" lists files under it (all its files when left out). An asset's
// type is a class name of the engine (SceneObject for templates, the default for .json files; DataAsset, the
// default for other files; AudioClip, AnimationClip, AnimatorGraph, Sprite), its path the file's path without
// extension and its name the last segment of the path, unless the entry gives "type", "path" or "name".
// Each bundle becomes the zip archive OUTDIR/<name> holding "bundle.json" and the files; the main bundle
// OUTDIR/<main> holds the asset "AssetBundleManifest" listing every bundle with all the bundles it needs, directly
// or not, in load order.
#include <minizip/zip.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace
{
// Raised for faults in the build description and in file access. It is a std::exception through
// runtime_error, so the handler in main prints its message and ends with exit code 1.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// One file of a bundle. `file` is relative to the bundle's root, with forward slashes, and serves
// both to read the file and as its entry name in the archive.
struct AssetSpec
{
    std::string file;
    std::string type;
    std::string path;
    std::string name;
};

struct BundleSpec
{
    std::string name;
    fs::path root;
    // The direct needs as SPEC gives them; Closure adds the indirect ones.
    std::vector<std::string> dependencies;
    std::vector<AssetSpec> assets;
};

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps the bytes as they are, since they go into the archive unchanged. An empty
    // file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only a missing key takes the fallback; a key that is present with an empty or non-text value is
// an error. The fallback itself is not checked, so callers pass "" to find out that a required key
// is missing.
std::string Text(const ordered_json& object, const char* key, const std::string& place, const std::string& fallback)
{
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_string() || it->get<std::string>().empty())
        throw Failure(place + ": \"" + key + "\" must be a non-empty text");
    return it->get<std::string>();
}

std::string StripExtension(const std::string& file)
{
    fs::path p(file);
    return (p.parent_path() / p.stem()).generic_string();
}

AssetSpec MakeAsset(const std::string& file, const ordered_json& entry, const std::string& place)
{
    AssetSpec a;
    a.file = file;
    a.type = Text(entry, "type", place, fs::path(file).extension() == ".json" ? "SceneObject" : "DataAsset");
    a.path = Text(entry, "path", place, StripExtension(file));
    // The name is taken from the final path and so comes after it: Gun/ump.json alone gives the
    // path Gun/ump and the name ump, while an entry with the path Weapons/smg gets the name smg.
    a.name = Text(entry, "name", place, fs::path(a.path).filename().string());
    return a;
}

// Without "assets" the whole folder is taken, subfolders included; with it just the listed files,
// in their listed order. An empty list is allowed and gives a bundle without assets.
std::vector<AssetSpec> ListAssets(const BundleSpec& b, const ordered_json& entry, const std::string& place)
{
    std::vector<AssetSpec> out;
    if (!fs::is_directory(b.root))
        throw Failure(place + ": the folder " + b.root.string() + " does not exist");
    auto assets = entry.find("assets");
    if (assets == entry.end())
    {
        std::vector<std::string> files;
        for (const auto& f : fs::recursive_directory_iterator(b.root))
            if (f.is_regular_file())
                files.push_back(fs::relative(f.path(), b.root).generic_string());
        // The directory iterator promises no order; sorting gives the manifest and the archive the
        // same order on each run.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files)
            out.push_back(MakeAsset(f, ordered_json::object(), place));
        return out;
    }
    if (!assets->is_array())
        throw Failure(place + ": \"assets\" must be a list");
    for (std::size_t i = 0; i < assets->size(); ++i)
    {
        std::string where = place + ": assets[" + std::to_string(i) + "]";
        const ordered_json& a = (*assets)[i];
        if (!a.is_object())
            throw Failure(where + " must be an object");
        std::string file = Text(a, "file", where, "");
        if (file.empty())
            throw Failure(where + ": \"file\" is missing");
        // Normalising resolves the dots: with the root guns, "../x.json" becomes x.json, whose
        // path relative to guns begins with "..", so it is refused, while "Gun/../a.json" stays
        // inside. An absolute path is tested apart, because joining it to the root replaces the
        // root.
        fs::path full = (b.root / file).lexically_normal();
        fs::path inside = full.lexically_relative(b.root);
        if (fs::path(file).is_absolute() || inside.empty() || *inside.begin() == ".." || !fs::is_regular_file(full))
            throw Failure(where + ": no file " + full.string() + " inside the bundle's folder");
        out.push_back(MakeAsset(fs::path(file).lexically_normal().generic_string(), a, where));
    }
    return out;
}

// On return the bundle names are unique and differ from mainName, each dependency names another
// bundle in the list, and asset names are unique within their bundle. Closure and the writers rely
// on this.
std::vector<BundleSpec> ReadSpec(const fs::path& specPath, std::string& mainName)
{
    const std::string place = specPath.string();
    ordered_json spec;
    // Catches just the JSON library's errors, to put the file's name before them; a Failure from
    // ReadFile passes through with its own message.
    try
    {
        spec = ordered_json::parse(ReadFile(specPath));
    }
    catch (const ordered_json::exception& e)
    {
        throw Failure(place + ": " + e.what());
    }
    if (!spec.is_object() || !spec.contains("bundles") || !spec["bundles"].is_array())
        throw Failure(place + ": a build description holds {\"main\": ..., \"bundles\": [...]}");
    mainName = Text(spec, "main", place, "Android");
    std::vector<BundleSpec> out;
    // The main bundle is a file in the same folder as the others, so its name counts as taken from
    // the start.
    std::set<std::string> names{mainName};
    for (std::size_t i = 0; i < spec["bundles"].size(); ++i)
    {
        const ordered_json& entry = spec["bundles"][i];
        std::string where = place + ": bundles[" + std::to_string(i) + "]";
        if (!entry.is_object())
            throw Failure(where + " must be an object");
        BundleSpec b;
        b.name = Text(entry, "name", where, "");
        if (b.name.empty() || b.name.find_first_of("/\\") != std::string::npos)
            throw Failure(where + ": \"name\" must be a file name");
        where += " (\"" + b.name + "\")";
        if (!names.insert(b.name).second)
            throw Failure(where + ": a second bundle of that name (or the main bundle's)");
        b.root = (specPath.parent_path() / Text(entry, "root", where, b.name)).lexically_normal();
        if (entry.contains("dependencies"))
        {
            if (!entry["dependencies"].is_array())
                throw Failure(where + ": \"dependencies\" must be a list of bundle names");
            for (const auto& d : entry["dependencies"])
            {
                if (!d.is_string())
                    throw Failure(where + ": \"dependencies\" must be a list of bundle names");
                b.dependencies.push_back(d.get<std::string>());
            }
        }
        b.assets = ListAssets(b, entry, where);
        // Names are compared, not paths: Gun/ump.json and Audio/ump.json would both be called ump,
        // and one of them needs a "name" of its own.
        std::set<std::string> assetNames;
        for (const AssetSpec& a : b.assets)
            if (!assetNames.insert(a.name).second)
                throw Failure(where + ": two assets are named \"" + a.name + "\"");
        out.push_back(std::move(b));
    }
    // Runs once all bundles are read, so a bundle may need one that is listed after it.
    for (const BundleSpec& b : out)
        for (const std::string& d : b.dependencies)
            if (d == b.name || std::none_of(out.begin(), out.end(), [&](const BundleSpec& o) { return o.name == d; }))
                throw Failure(place + ": the bundle \"" + b.name + "\" needs \"" + d + "\", which is not built here");
    return out;
}

/// Every bundle `name` needs, each after the bundles it needs itself; a cycle is an error.
void Closure(const std::map<std::string, const BundleSpec*>& byName, const std::string& name,
             std::vector<std::string>& path, std::vector<std::string>& out)
{
    for (const std::string& d : byName.at(name)->dependencies)
    {
        // `path` is the chain being followed. If a needs b and b needs a, it holds a and b when a
        // comes up again, and the message reads a -> b -> a. Without this test the recursion would
        // not end.
        if (std::find(path.begin(), path.end(), d) != path.end())
        {
            std::string cycle;
            for (const std::string& p : path)
                cycle += p + " -> ";
            throw Failure("the bundles need each other: " + cycle + d);
        }
        if (std::find(out.begin(), out.end(), d) != out.end())
            continue;
        path.push_back(d);
        Closure(byName, d, path, out);
        path.pop_back();
        // Added after the recursion, so what d needs stands before it: if c needs b and b needs a,
        // the list for c is a, b.
        out.push_back(d);
    }
}

void WriteArchive(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw Failure("cannot write " + file.string());
    for (const auto& [name, data] : entries)
    {
        // The zeroed fields give midnight and month 0, which is January; days count from 1, so the
        // day has to be set.
        zip_fileinfo info{};
        info.tmz_date.tm_year = 1980; // a fixed date: the same input gives the same archive
        info.tmz_date.tm_mday = 1;
        bool ok = zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
                  zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
        {
            // Releases the handle before the throw; the failed entry is what gets reported, so the
            // result of this close is ignored.
            zipClose(zip, nullptr);
            throw Failure("cannot write " + name + " into " + file.string());
        }
    }
    // Closing writes the archive's directory of entries, so the file is complete only if this
    // succeeds.
    if (zipClose(zip, nullptr) != ZIP_OK)
        throw Failure("cannot finish " + file.string());
}

void WriteBundle(const BundleSpec& b, const fs::path& out)
{
    // Lists the direct dependencies, unlike the main bundle, whose list has the indirect ones too.
    ordered_json manifest = {{"bundle", b.name}, {"dependencies", b.dependencies}, {"assets", ordered_json::array()}};
    std::vector<std::pair<std::string, std::string>> entries;
    for (const AssetSpec& a : b.assets)
    {
        manifest["assets"].push_back({{"name", a.name}, {"path", a.path}, {"type", a.type}, {"file", a.file}});
        entries.emplace_back(a.file, ReadFile(b.root / a.file));
    }
    entries.insert(entries.begin(), {"bundle.json", manifest.dump(2) + "\n"});
    WriteArchive(out / b.name, entries);
}

void WriteMain(const std::string& mainName, const std::vector<BundleSpec>& bundles, const fs::path& out)
{
    // The pointers lead into `bundles`, which must not change while the map is in use.
    std::map<std::string, const BundleSpec*> byName;
    for (const BundleSpec& b : bundles)
        byName[b.name] = &b;
    ordered_json list = ordered_json::array();
    for (const BundleSpec& b : bundles)
    {
        // The chain starts with the bundle itself, so that a way back to it is seen as a cycle.
        std::vector<std::string> path{b.name};
        std::vector<std::string> all;
        Closure(byName, b.name, path, all);
        list.push_back({{"name", b.name}, {"dependencies", all}});
    }
    // The additional braces around the object make "assets" a list with one element, the same
    // shape as in the other bundles.
    ordered_json manifest = {{"bundle", mainName},
                             {"assets",
                              {{{"name", "AssetBundleManifest"},
                                {"path", "AssetBundleManifest"},
                                {"type", "BundleManifest"},
                                {"file", "AssetBundleManifest.json"}}}}};
    WriteArchive(out / mainName, {{"bundle.json", manifest.dump(2) + "\n"},
                                  {"AssetBundleManifest.json", ordered_json{{"bundles", list}}.dump(2) + "\n"}});
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: bundlebuild SPEC.json OUTDIR\n";
        return 2;
    }
    try
    {
        std::string mainName;
        std::vector<BundleSpec> bundles = ReadSpec(argv[1], mainName);
        fs::path out = argv[2];
        fs::create_directories(out);
        // Comes first because it finds the cycles: bundles that need each other end the run before
        // any archive of this build is written.
        WriteMain(mainName, bundles, out);
        for (const BundleSpec& b : bundles)
            WriteBundle(b, out);
        std::cout << "bundlebuild: " << bundles.size() << " bundles and " << mainName << " in " << out.string() << "\n";
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "bundlebuild: " << e.what() << "\n";
        return 1;
    }
}
