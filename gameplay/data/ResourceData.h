#pragma once

#include "framework/world/SingletonClass.h"
#include "gameplay/data/ExcelData.h"
#include "gameplay/data/OrderedDic.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace engine
{
class SceneObject;
class Sprite;
} // namespace engine

/// The one holder of the game's static content, kept for the process: the templates of guns and world pick-ups
/// by object name, the pools of the effect and item templates, a cache of item icons and the six item tables
/// read from the packaged data folder. A map that has not been made yet is absent.
class ResourceData : public SingletonClass<ResourceData>
{
public:
    /// Icons by resource path; a path without a sprite is cached as null.
    std::optional<std::unordered_map<std::string, engine::Sprite*>> iconDic;
    /// The templates of the resource folder "Gun" by object name (= the gun table's row key).
    std::optional<OrderedDic<engine::SceneObject*>> gunDic;
    /// The templates of the resource folder "WorldItem" by object name.
    std::optional<OrderedDic<engine::SceneObject*>> worldItemDic;
    /// "/Config/Gun.txt" by row key, in file order.
    std::optional<OrderedDic<ExcelData>> gunDataDic;
    /// "/Config/Module.txt".
    std::optional<OrderedDic<ExcelModuleData>> moduleDataDic;
    /// "/Config/Defenes.txt" (helmets and body armour).
    std::optional<OrderedDic<ExcelDefenesData>> defenesDataDic;
    /// "/Config/Consumables.txt".
    std::optional<OrderedDic<ExcelConsumablesData>> consumablesDataDic;
    /// "/Config/Bullet.txt".
    std::optional<OrderedDic<ExcelBulletData>> bulletDataDic;
    /// "/Config/Sell.txt" (goods that are only sold).
    std::optional<OrderedDic<ExcelData>> sellDataDic;

    /// Loads templates, icons cache and tables once per process, and makes the pools of the "Eff" and "Item"
    /// templates again on every call (the pool manager forgets its pools at each scene unload). Safe in every
    /// scene; needs the world (its managers).
    void Init();
    /// The icon at resource path `path`, loaded once and cached (also when there is none: null).
    engine::Sprite* LoadIcon(const std::string& path);
    /// When `dic` is absent: every template of resource folder `path` by object name, installed only when all
    /// are in. DuplicateKeyError for two templates of one name.
    void LoadToDic(std::optional<OrderedDic<engine::SceneObject*>>& dic, const std::string& path);
    /// Hands every template of resource folder `path` to PoolManager::Add.
    void LoadToPools(const std::string& path);
    /// When the tables are absent: reads the six tables and installs them only when all six have loaded.
    /// FileNotFoundError naming a file that cannot be read; FormatError naming the file and row of a row that
    /// does not convert; DuplicateKeyError naming the file and row of a repeated key.
    void LoadConfig();

    /// Forgets the holder and everything it loaded; the next Instance starts empty (tests).
    static void Reset() { _instance.reset(); }
};
