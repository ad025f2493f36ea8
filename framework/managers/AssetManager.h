#pragma once

#include "engine/core/Assets.h"
#include "framework/world/SingletonManager.h"

#include <string>
#include <vector>

/// The framework's place for loading content from the built-in resources (assets/resources/) by path.
class AssetManager : public SingletonManager<AssetManager>
{
    ENGINE_COMPONENT(AssetManager, ManagerBase)
public:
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
};
