#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Exception.h"
#include "engine/core/Ref.h"
#include "engine/io/Bundle.h"
#include "framework/managers/AsyncExtend.h"
#include "framework/util/Task.h"
#include "framework/world/SingletonManager.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/// The framework's one place for loading content: the built-in resources by path (what the game uses), and
/// content bundles of the application package, synchronously or as tasks, together with the bundles they need,
/// kept in a cache until unloaded.
///
/// Bundles lie in the packaged data folder (`_basePath`); the main bundle `_mainABName` holds the manifest asset
/// "AssetBundleManifest" that lists every bundle's dependencies. A bundle file that is missing or damaged raises
/// FileNotFoundError or FormatError naming the file (the task fails with it).
class AssetManager : public SingletonManager<AssetManager>
{
    ENGINE_COMPONENT(AssetManager, ManagerBase)
public:
    /// Loaded bundles by name.
    std::unordered_map<std::string, std::unique_ptr<engine::Bundle>> _abCache;
    /// The main bundle, loaded on first need and kept for the process.
    std::unique_ptr<engine::Bundle> _mianAB;
    /// The main bundle's manifest (owned by the main bundle).
    engine::BundleManifest* _mianABManifest = nullptr;

    /// The folder of the bundle files: the packaged data folder followed by "/".
    static std::string _basePath();
    /// The file name of the main bundle: "Android".
    static std::string _mainABName() { return "Android"; }

    // Built-in resources -------------------------------------------------------------------------------------------
    /// The resource of type T at `path` (without extension; T = SceneObject for a template), or null.
    template <class T>
    T* LoadFormRes(const std::string& path)
    {
        return engine::Assets::Load<T>(path);
    }
    /// Every resource of type T in the folder `path`, in name order.
    template <class T>
    std::vector<T*> LoadFormResArr(const std::string& path)
    {
        return engine::Assets::LoadFolder<T>(path);
    }

    // Bundles ------------------------------------------------------------------------------------------------------
    /// Loads bundle `abName` and the bundles it needs into the cache (those not cached yet), the needed ones first,
    /// writing each needed bundle's name to the engine log.
    void LoadABPackage(const std::string& abName);
    /// The same, awaiting each load: the main bundle, its manifest, each missing needed bundle, then the bundle;
    /// each is cached as soon as it has loaded. A bundle that another load cached meanwhile fails the task with
    /// DuplicateKeyError.
    Task<> LoadABPackageAsync(std::string abName);

    /// The asset `objName` of type T (SceneObject: a template) of bundle `abName`, loading the bundle first when it
    /// is not cached; null when the bundle has no such asset.
    template <class T>
    T* Load(const std::string& abName, const std::string& objName)
    {
        return Cached(abName).Get<T>(objName);
    }
    /// Every asset of type T of bundle `abName`, in the bundle's order.
    template <class T>
    std::vector<T*> LoadAll(const std::string& abName)
    {
        return Cached(abName).GetAll<T>();
    }
    /// As Load, awaiting the bundle load (when not cached) and then the asset request.
    template <class T>
    Task<T*> LoadAsync(std::string abName, std::string objName)
    {
        return LoadAsyncOf<T>(engine::Ref<AssetManager>(this), std::move(abName), std::move(objName));
    }
    /// Every asset of bundle `abName` offered as a T, in the bundle's order: assets of another type give null
    /// entries.
    template <class T>
    Task<std::vector<T*>> LoadAllAsync(std::string abName)
    {
        return LoadAllAsyncOf<T>(engine::Ref<AssetManager>(this), std::move(abName));
    }

    /// When the cache holds `key`: unloads that bundle together with the objects loaded from it and drops it.
    void UnLoad(const std::string& key);
    /// Identical to UnLoad (synchronous).
    void UnLoadAsyn(const std::string& key);

    /// Registers the bundle readers of the engine's asset classes (clips, controllers, sprites); idempotent.
    static void RegisterBundleReaders();

private:
    engine::Bundle& Cached(const std::string& abName);
    static std::unique_ptr<engine::Bundle> LoadFile(const std::string& name);
    static std::unique_ptr<engine::Bundle> TakeLoaded(engine::BundleLoadRequest& request);
    static Task<> LoadPackageAsync(engine::Ref<AssetManager> self, std::string abName);
    static Task<std::shared_ptr<engine::BundleAssetRequest>> RequestAssets(engine::Ref<AssetManager> self,
                                                                           std::string abName, std::string objName,
                                                                           const engine::TypeInfo* type, bool all);
    static AssetManager& Alive(const engine::Ref<AssetManager>& self);

    template <class T>
    static Task<T*> LoadAsyncOf(engine::Ref<AssetManager> self, std::string abName, std::string objName)
    {
        auto request = co_await RequestAssets(self, std::move(abName), std::move(objName), &engine::TypeOf<T>(), false);
        co_return request->GetAsset().template As<T>();
    }
    template <class T>
    static Task<std::vector<T*>> LoadAllAsyncOf(engine::Ref<AssetManager> self, std::string abName)
    {
        auto request = co_await RequestAssets(self, std::move(abName), std::string(), nullptr, true);
        std::vector<T*> out;
        for (const engine::BundleItem& item : request->AllAssets())
            out.push_back(item.As<T>());
        co_return out;
    }
};
