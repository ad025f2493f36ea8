/*
 * Maps template names to pools that start empty and fill as objects are pushed back. Each pool is
 * allocated separately, so a reference from Get survives later Add calls that rehash the map.
 */
#include "framework/managers/PoolManager.h"

#include "engine/core/Exception.h"

void PoolManager::Add(const std::vector<engine::SceneObject*>& gos)
{
    for (const engine::SceneObject* go : gos)
    {
        if (go && !_pools.contains(go->Name()))
            _pools.emplace(go->Name(), std::make_unique<Pool<>>(go, 0));
    }
}

Pool<>& PoolManager::Get(const std::string& key)
{
    auto it = _pools.find(key);
    if (it == _pools.end())
        throw engine::KeyNotFoundError("PoolManager: there is no pool \"" + key + "\"");
    return *it->second;
}

void PoolManager::Release()
{
    _pools.clear();
}
