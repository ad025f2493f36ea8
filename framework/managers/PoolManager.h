#pragma once

#include "framework/managers/Pool.h"
#include "framework/world/SingletonManager.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/// One pool per template name ("Bullet", "Blood", ...: the templates of the resource folders "Eff" and "Item",
/// added by the resource loader at the start of every scene). The pools are forgotten at each scene unload.
class PoolManager : public SingletonManager<PoolManager>
{
    ENGINE_COMPONENT(PoolManager, ManagerBase)
public:
    /// Makes an empty pool for each template whose name has none yet; a name already pooled is ignored.
    void Add(const std::vector<engine::SceneObject*>& gos);
    /// The pool of the template named `key`; KeyNotFoundError for a name never added. Valid until Release.
    Pool<>& Get(const std::string& key);
    /// Forgets every pool (after a scene unload: the copies went with the scene).
    void Release() override;

private:
    std::unordered_map<std::string, std::unique_ptr<Pool<>>> _pools;
};
