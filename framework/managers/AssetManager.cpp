/*
 * Loads asset bundles from the packaged data folder and caches them by name. The direct and the
 * coroutine path both need the manifest from the main bundle first, to learn which bundles a
 * package depends on; those not yet cached are loaded before the package itself. The main bundle
 * and its manifest are held outside that cache, so UnLoad does not reach them. Other loads may
 * run, or the manager may be destroyed, while a coroutine waits, so it goes back to the manager's
 * state through Alive.
 */
#include "framework/managers/AssetManager.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/RunOnce.h"
#include "engine/ui/Sprite.h"

#include <nlohmann/json.hpp>

namespace
{
constexpr const char* ManifestAsset = "AssetBundleManifest";

// Parser errors leave as FormatError with the place in front, so callers meet one exception type
// for malformed text and for a document that is not an object.
nlohmann::json ParseObject(const std::string& data, const std::string& place)
{
    nlohmann::json doc;
    try
    {
        doc = nlohmann::json::parse(data);
    }
    catch (const nlohmann::json::exception& e)
    {
        throw engine::FormatError(place + ": " + e.what());
    }
    if (!doc.is_object())
        throw engine::FormatError(place + ": an object is expected");
    return doc;
}

float NumberMember(const nlohmann::json& object, const char* key, const std::string& place)
{
    // A missing member reads as 0, but one of another type is refused: {} gives a length of 0,
    // while {"length": "2"} throws.
    auto it = object.find(key);
    if (it == object.end())
        return 0;
    if (!it->is_number())
        throw engine::FormatError(place + ": \"" + key + "\" must be a number");
    return it->get<float>();
}
} // namespace

std::string AssetManager::_basePath()
{
    return engine::App::PackagedDataPath() + "/";
}

void AssetManager::RegisterBundleReaders()
{
    engine::RunOnce(
        []
        {
            // {"length": 0.4}
            engine::Bundle::RegisterReader<engine::AudioClip>(
                [](const std::string& data, const std::string& path, const std::string& place)
                {
                    nlohmann::json doc = ParseObject(data, place);
                    return std::make_unique<engine::AudioClip>(path, NumberMember(doc, "length", place));
                });
            // One clip as a clip list holds it: {"length": 1.2, "loop": true, "events": [...]}
            engine::Bundle::RegisterReader<engine::AnimationClip>(
                [](const std::string& data, const std::string& path, const std::string& place)
                { return engine::AnimationClip::FromJsonText(data, path, place); });
            // A controller file.
            engine::Bundle::RegisterReader<engine::AnimatorGraph>(
                [](const std::string& data, const std::string& path, const std::string&)
                { return engine::AnimatorGraph::FromJsonText(data, path); });
            // {"sprite": {"width": 64, "height": 32}}
            engine::Bundle::RegisterReader<engine::Sprite>(
                [](const std::string& data, const std::string&, const std::string& place)
                {
                    nlohmann::json doc = ParseObject(data, place);
                    auto sprite = std::make_unique<engine::Sprite>();
                    // Without a "sprite" object the reader still returns a sprite, its size left
                    // as constructed.
                    if (auto it = doc.find("sprite"); it != doc.end() && it->is_object())
                        sprite->SetSize({NumberMember(*it, "width", place), NumberMember(*it, "height", place)});
                    return sprite;
                });
        });
}

std::unique_ptr<engine::Bundle> AssetManager::LoadFile(const std::string& name)
{
    return engine::Bundle::LoadFromFile(_basePath() + name);
}

void AssetManager::LoadABPackage(const std::string& abName)
{
    if (!_mianABManifest)
    {
        // An asynchronous load may hold the main bundle while it awaits the manifest: replacing the bundle would
        // free it under that load, so the kept one is read.
        if (!_mianAB)
            _mianAB = LoadFile(_mainABName());
        auto* manifest = _mianAB->Get<engine::BundleManifest>(ManifestAsset);
        if (!manifest)
            throw engine::FormatError(_mianAB->File().string() + ": the main bundle has no manifest \"" +
                                      std::string(ManifestAsset) + "\"");
        // Set only after the null test, so a failed read leaves the manifest unset and the next
        // call tries again with the main bundle already kept.
        _mianABManifest = manifest;
    }
    // There is no recursion: the manifest's list for abName is taken as it stands. A dependency is
    // cached under its own name, so another package that shares it finds it there.
    for (const std::string& dependency : _mianABManifest->DependenciesOf(abName))
    {
        if (_abCache.contains(dependency))
            continue;
        _abCache.emplace(dependency, LoadFile(dependency));
        engine::Log::Message(dependency);
    }
    if (!_abCache.contains(abName))
        _abCache.emplace(abName, LoadFile(abName));
}

engine::Bundle& AssetManager::Cached(const std::string& abName)
{
    // LoadABPackage returns only with abName in the cache and otherwise throws, so the lookup
    // below finds its entry.
    if (!_abCache.contains(abName))
        LoadABPackage(abName);
    return *_abCache.at(abName);
}

void AssetManager::UnLoad(const std::string& key)
{
    auto it = _abCache.find(key);
    if (it == _abCache.end())
        return;
    // Only this bundle goes. Dependencies loaded along with it stay cached until they are unloaded
    // under their own names.
    it->second->Close(true);
    _abCache.erase(it);
}

void AssetManager::UnLoadAsyn(const std::string& key)
{
    // The bundle is closed before this returns; nothing is deferred.
    UnLoad(key);
}

// --- asynchronous loads

AssetManager& AssetManager::Alive(const engine::Ref<AssetManager>& self)
{
    AssetManager* manager = self.Get();
    if (!manager)
        throw engine::InvalidOperationError("AssetManager: the manager was destroyed during a load");
    return *manager;
}

std::unique_ptr<engine::Bundle> AssetManager::TakeLoaded(engine::BundleLoadRequest& request)
{
    // A failure kept by the request is thrown again here, inside the awaiting coroutine. Otherwise
    // ownership of the bundle passes to the caller.
    if (request.Failure())
        std::rethrow_exception(request.Failure());
    return request.TakeBundle();
}

Task<> AssetManager::LoadABPackageAsync(std::string abName)
{
    return LoadPackageAsync(engine::Ref<AssetManager>(this), std::move(abName));
}

// Both parameters are taken by value so that they live in the coroutine's frame: a reference to
// the caller's string could dangle by the time the load resumes.
Task<> AssetManager::LoadPackageAsync(engine::Ref<AssetManager> self, std::string abName)
{
    if (!Alive(self)._mianABManifest)
    {
        if (!Alive(self)._mianAB)
        {
            auto request = engine::Bundle::LoadFromFileAsync(_basePath() + _mainABName());
            co_await AsyncExtend::GetAwaiter(request);
            std::unique_ptr<engine::Bundle> main = TakeLoaded(*request);
            // Another load may have kept its main bundle meanwhile: the manifest must come from the kept one.
            if (!Alive(self)._mianAB)
                Alive(self)._mianAB = std::move(main);
        }
        auto request = Alive(self)._mianAB->GetAsync(ManifestAsset, engine::TypeOf<engine::BundleManifest>());
        co_await AsyncExtend::GetAwaiter(request);
        if (request->Failure())
            std::rethrow_exception(request->Failure());
        auto* manifest = request->GetAsset().As<engine::BundleManifest>();
        if (!manifest)
            throw engine::FormatError(Alive(self)._mianAB->File().string() + ": the main bundle has no manifest \"" +
                                      std::string(ManifestAsset) + "\"");
        Alive(self)._mianABManifest = manifest;
    }
    // The package goes last in a local list: with dependencies a and b, package p loads in the
    // order a, b, p. The loop can then wait without holding on to the manifest.
    std::vector<std::string> names = Alive(self)._mianABManifest->DependenciesOf(abName);
    names.push_back(abName);
    for (const std::string& name : names)
    {
        // Checked just before each load, so a bundle cached during an earlier wait is skipped.
        if (Alive(self)._abCache.contains(name))
            continue;
        auto request = engine::Bundle::LoadFromFileAsync(_basePath() + name);
        co_await AsyncExtend::GetAwaiter(request);
        std::unique_ptr<engine::Bundle> bundle = TakeLoaded(*request);
        // A name that was cached during this wait is not replaced: the insertion fails and
        // DuplicateKeyError ends the load.
        if (!Alive(self)._abCache.emplace(name, std::move(bundle)).second)
            throw engine::DuplicateKeyError("AssetManager: the bundle \"" + name + "\" is already cached");
    }
}

Task<std::shared_ptr<engine::BundleAssetRequest>> AssetManager::RequestAssets(engine::Ref<AssetManager> self,
                                                                              std::string abName, std::string objName,
                                                                              const engine::TypeInfo* type, bool all)
{
    if (!Alive(self)._abCache.contains(abName))
        co_await LoadPackageAsync(self, abName);
    // Looked up after the package load, since the entry may not exist before it.
    engine::Bundle& bundle = *Alive(self)._abCache.at(abName);
    // With `all` set, objName plays no part. Otherwise type is dereferenced and must not be null.
    auto request = all ? bundle.GetAllAsync(type) : bundle.GetAsync(objName, *type);
    co_await AsyncExtend::GetAwaiter(request);
    if (request->Failure())
        std::rethrow_exception(request->Failure());
    // Reached only when the request has completed without a failure, so the caller can read its
    // assets at once.
    co_return request;
}
