#include "framework/managers/ScenesManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "framework/world/World.h"

namespace
{
constexpr float HoldProgress = 0.9f;
}

ScenesManager::ScenesManager()
{
    _loadedToken = engine::SceneManager::SceneLoaded().Add([this](engine::Scene& scene) { Loaded(scene); });
    _unloadedToken = engine::SceneManager::SceneUnloaded().Add([this](engine::Scene& scene) { Unloaded(scene); });
}

ScenesManager::~ScenesManager()
{
    // The handlers capture this, so they must be removed before the manager is gone.
    engine::SceneManager::SceneLoaded().Remove(_loadedToken);
    engine::SceneManager::SceneUnloaded().Remove(_unloadedToken);
}

void ScenesManager::Load(const std::string& name)
{
    engine::SceneManager::Load(name);
}

void ScenesManager::LoadAsync(const std::string& name, OnVoid<float> ua)
{
    std::shared_ptr<engine::SceneOperation> operation = engine::SceneManager::LoadInBackground(name);
    if (!operation->error.empty())
    {
        _asyncOperation.reset();
        return;
    }
    // Activation is blocked before polling starts, so that the load waits near HoldProgress for
    // IntoScene.
    operation->allowActivation = false;
    _asyncOperation = operation;
    while (!operation->IsDone())
    {
        float progress = operation->Progress();
        if (progress >= HoldProgress)
            break;
        // Progress is scaled to the hold point: 0.45 is reported as 0.5. The poll that reaches 0.9
        // leaves the loop first and is reported after it, as 1.
        if (ua)
            ua(progress / HoldProgress);
    }
    if (!operation->error.empty())
    {
        // A scene file that fails to build: the engine has logged the error, and there is nothing to hold.
        _asyncOperation.reset();
        return;
    }
    if (ua)
        ua(operation->Progress() / HoldProgress);
}

void ScenesManager::IntoScene()
{
    if (_asyncOperation)
        _asyncOperation->allowActivation = true;
}

void ScenesManager::UnLoad(const std::string& name)
{
    engine::SceneManager::UnloadInBackground(name);
}

void ScenesManager::Loaded(engine::Scene&, int)
{
    engine::Log::Message("Loaded");
    if (World* world = World::instance.Get())
        world->InitializeEntity();
    if (onLoadedCallback)
        CallCopy(onLoadedCallback); // a one-shot callback clears itself
}

void ScenesManager::Unloaded(engine::Scene&)
{
    engine::Log::Message("Unloaded");
    if (World* world = World::instance.Get())
        world->Release();
    if (onLoadedCallback)
        CallCopy(onLoadedCallback); // a one-shot callback clears itself
}
