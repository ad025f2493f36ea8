#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{
/// A file of a bundle kept as it is (text or bytes).
class DataAsset : public Asset
{
    ENGINE_TYPE(DataAsset, Asset)
public:
    DataAsset() = default;
    explicit DataAsset(std::string data) : m_data(std::move(data)) {}
    const std::string& Text() const { return m_data; }
    std::span<const std::uint8_t> Bytes() const
    {
        return {reinterpret_cast<const std::uint8_t*>(m_data.data()), m_data.size()};
    }

private:
    std::string m_data;
};

/// The dependency list of a whole bundle build, kept as an asset of its main bundle.
///
/// File format: `{"bundles": [{"name": "guns", "dependencies": ["base", "common"]}, ...]}`, where "dependencies"
/// lists every bundle the bundle needs, directly or through others, in an order in which they can be loaded (each
/// one after the bundles it needs itself).
class BundleManifest : public Asset
{
    ENGINE_TYPE(BundleManifest, Asset)
public:
    /// Every bundle of the build, in file order.
    std::vector<std::string> BundleNames() const;
    /// Every bundle `bundle` needs, directly or not, in load order; empty for a bundle the build does not have.
    std::vector<std::string> DependenciesOf(const std::string& bundle) const;

    /// Reads the manifest; `place` names it in errors (FormatError).
    static std::unique_ptr<BundleManifest> FromJsonText(const std::string& text, const std::string& place);

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> m_bundles;
};

/// What a bundle asset turned into: a template root (a prototype outside every scene) or another asset.
struct BundleItem
{
    const TypeInfo* type = nullptr;
    SceneObject* templateRoot = nullptr;
    Asset* asset = nullptr;

    /// The item as a T (SceneObject: the template root), or null when it is not one.
    template <class T>
    T* As() const
    {
        if constexpr (std::is_same_v<T, SceneObject>)
            return templateRoot;
        else
            return dynamic_cast<T*>(asset);
    }
};

class BundleLoadRequest;
class BundleAssetRequest;

/// A content bundle: a named set of assets packed together, with the names of the bundles it needs loaded before
/// it. A bundle is either a folder or a zip archive (made by tools/bundle) holding the manifest "bundle.json" and
/// the asset files:
///
/// ```
/// {"bundle": "guns", "dependencies": ["common"],
///  "assets": [{"name": "ump", "path": "Gun/ump", "type": "SceneObject", "file": "Gun/ump.json"},
///             {"name": "shot", "path": "Audio/shot", "type": "AudioClip", "file": "Audio/shot.json"}]}
/// ```
/// "type" is a registered class name: SceneObject (a template, in the scene-file format; references to other
/// assets inside it resolve through Assets, i.e. the built-in resources), DataAsset (the file as it is),
/// BundleManifest, or any Asset class with a reader (RegisterReader). Assets are made on first request and kept
/// by the bundle. All file contents are read when the bundle loads, so a loaded bundle never touches the disk.
class Bundle
{
public:
    /// Makes an asset of a class from a bundle file's contents; `path` is the asset's path ("Audio/shot"), `place`
    /// names the bundle and file for errors.
    using Reader = std::function<std::unique_ptr<Asset>(const std::string& data, const std::string& path,
                                                        const std::string& place)>;
    /// Registers the reader of bundle assets of `type` (and of its subclasses that have none of their own).
    static void RegisterReader(const TypeInfo& type, Reader reader);
    template <class T>
    static void RegisterReader(Reader reader)
    {
        RegisterReader(TypeOf<T>(), std::move(reader));
    }

    /// Loads the bundle at `path` (a folder or a zip archive). FileNotFoundError when there is nothing at `path`;
    /// FormatError naming the file for a damaged archive or manifest, or a listed file that is missing.
    static std::unique_ptr<Bundle> LoadFromFile(const std::filesystem::path& path);
    /// Starts a load that completes on the main loop, in the posted-actions step of the frame (never at once).
    static std::shared_ptr<BundleLoadRequest> LoadFromFileAsync(const std::filesystem::path& path);

    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    /// The bundle's name, from its manifest.
    const std::string& Name() const { return m_name; }
    /// The file it was loaded from.
    const std::filesystem::path& File() const { return m_file; }
    /// The bundles it names as needed, as its manifest lists them.
    const std::vector<std::string>& Dependencies() const { return m_dependencies; }
    /// The names of its assets, in manifest order.
    std::vector<std::string> AssetNames() const;
    /// Whether an asset has that name or path.
    bool Contains(const std::string& name) const;

    /// The asset named `name` (its name or its path) when it is a `type` (a SceneObject type: a template); an empty
    /// item when there is none or it is of another class. FormatError naming the bundle and asset when its file
    /// cannot be read as that class; InvalidOperationError after Close.
    BundleItem Get(const std::string& name, const TypeInfo& type);
    template <class T>
    T* Get(const std::string& name)
    {
        return Get(name, TypeOf<T>()).template As<T>();
    }
    /// Every asset that is a `type`, in manifest order.
    std::vector<BundleItem> GetAll(const TypeInfo& type);
    template <class T>
    std::vector<T*> GetAll()
    {
        std::vector<T*> out;
        for (const BundleItem& item : GetAll(TypeOf<T>()))
            out.push_back(item.As<T>());
        return out;
    }
    /// Every asset of the bundle, in manifest order, whatever its class.
    std::vector<BundleItem> GetAll();
    /// Asynchronous forms: complete on the main loop in the posted-actions step. `type` null: every asset.
    std::shared_ptr<BundleAssetRequest> GetAsync(const std::string& name, const TypeInfo& type);
    std::shared_ptr<BundleAssetRequest> GetAllAsync(const TypeInfo* type = nullptr);

    /// Frees the bundle's file contents. With `dropLoaded` its templates are destroyed at once (handles
    /// to them read null) and its other assets are retired: kept alive until the engine shuts down, so pointers to
    /// them held elsewhere stay valid, but no longer reachable through the bundle. Without it, everything loaded
    /// from the bundle lives on until shutdown. Further loads from the bundle fail.
    void Close(bool dropLoaded);
    bool Closed() const { return m_closed; }

private:
    struct Entry
    {
        std::string name;
        std::string path;
        std::string file;
        const TypeInfo* type = nullptr;
        std::string data;
        bool built = false;
        std::unique_ptr<SceneObject> templateRoot;
        std::unique_ptr<Asset> asset;
    };

    Bundle() = default;
    static std::unique_ptr<Bundle> Read(const std::filesystem::path& path);
    Entry* Find(const std::string& name);
    BundleItem Build(Entry& entry);
    std::string Place(const Entry& entry) const;

    std::string m_name;
    std::filesystem::path m_file;
    std::vector<std::string> m_dependencies;
    std::vector<Entry> m_entries;
    bool m_closed = false;
    /// Points at the bundle while it lives; requests hold it to notice a bundle freed before they run.
    std::shared_ptr<Bundle*> m_life = std::make_shared<Bundle*>(this);

    friend class BundleAssetRequest;
};

/// An asynchronous bundle operation. It completes on the main loop: `Completed` is raised once, with the request,
/// in the posted-actions step of a frame; progress goes from 0 to 1 then.
class BundleRequest
{
public:
    virtual ~BundleRequest() = default;
    bool IsDone() const { return m_done; }
    /// 0 until done, then 1.
    float Progress() const { return m_done ? 1.0f : 0.0f; }
    /// The error of a failed request ("file not found: ..."); empty when it succeeded or is not done.
    const std::string& Error() const { return m_error; }
    /// The exception that failed the request (FileNotFoundError, FormatError, ...), or null.
    const std::exception_ptr& Failure() const { return m_failure; }
    Event<BundleRequest&>& Completed() { return m_completed; }

    /// Runs the operation now and raises Completed (the posted action calls it; once only).
    void Complete();

protected:
    virtual void Run() = 0;

private:
    std::string m_error;
    std::exception_ptr m_failure;

    bool m_done = false;
    Event<BundleRequest&> m_completed;
};

/// A bundle load under way. The loaded bundle belongs to the request until taken.
class BundleLoadRequest final : public BundleRequest
{
public:
    explicit BundleLoadRequest(std::filesystem::path path) : m_path(std::move(path)) {}
    /// The bundle (null until done, on failure, or once taken).
    Bundle* GetBundle() const { return m_bundle.get(); }
    std::unique_ptr<Bundle> TakeBundle() { return std::move(m_bundle); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    void Run() override;
    std::filesystem::path m_path;
    std::unique_ptr<Bundle> m_bundle;
};

/// An asset load from a bundle under way. The bundle must stay loaded until the request completes (an unloaded
/// bundle fails the request).
class BundleAssetRequest final : public BundleRequest
{
public:
    /// A request for the asset `name` of `type`, or (`all`) for every asset that is a `type` (null: every one).
    BundleAssetRequest(const Bundle& bundle, std::string name, const TypeInfo* type, bool all)
        : m_bundle(bundle.m_life), m_name(std::move(name)), m_type(type), m_all(all)
    {
    }
    /// The asset asked for (empty until done, when missing or of another class); the first of an all-assets
    /// request.
    const BundleItem& GetAsset() const { return m_asset; }
    /// Every asset loaded, in manifest order (the one asset of a single request).
    const std::vector<BundleItem>& AllAssets() const { return m_allAssets; }

private:
    void Run() override;
    std::shared_ptr<Bundle*> m_bundle;
    std::string m_name;
    const TypeInfo* m_type;
    bool m_all;
    BundleItem m_asset;
    std::vector<BundleItem> m_allAssets;
};
} // namespace engine
