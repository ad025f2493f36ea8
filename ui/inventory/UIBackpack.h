#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/world/SingletonUI.h"
#include "gameplay/actors/Player.h"
#include "gameplay/data/BackpackItem.h"
#include "gameplay/data/ExcelData.h"

#include <array>
#include <concepts>
#include <memory>
#include <string>

namespace engine
{
class Sprite;
}
class Gun;

/// The inventory screen and the owner of the inventory rules. This part holds the conversions of table rows into
/// item records (every conversion copies `key`, `itemType`, `itemName` (the row's `name`), `iconPath` and `price`,
/// and the record keeps no link to its row), the container table with its slot drawing, and the equipping of the
/// player's guns with their modules.
class UIBackpack : public SingletonUI<UIBackpack>
{
    ENGINE_COMPONENT(UIBackpack, UIBase)
public:
    /// The containers: 0 backpack, 1 guns, 2 gun modules, 3 armour, 4 throwables, 5 stash (the progress record's
    /// own arrays), 6 the open loot crate.
    std::array<BackpackItems, 7> _items;
    /// The player whose equipment the screen edits.
    engine::Ref<Player> player;
    /// The slot-box template (child 0 the icon image, child 1 the count text).
    engine::Ref<engine::SceneObject> itemObj;
    /// The picture of an empty slot.
    engine::Sprite* notItemIcon = nullptr;
    engine::Ref<engine::Transform> backpackParent;
    /// Gun box i is child i (its child 0 the gun slot, children 1 to 4 the module slots); child 2 is the armour box.
    engine::Ref<engine::Transform> equipmentParent;
    engine::Ref<engine::Transform> stachParent;

    static void DeclareFields(engine::FieldList<UIBackpack>& f);

    /// Builds the container table and the backpack and stash grids.
    void SetBackpackSize();
    /// Draws the saved items into the grids.
    void InitItems();
    /// Container `index` (null outside 0..6).
    BackpackItems GetItems(int index) const;
    /// Stores `item` in `items[itemIndex]` and draws slot box `contentIndex` of `content`.
    void SetItem(int itemIndex, int contentIndex, engine::Transform* content, BackpackItems& items,
                 std::shared_ptr<BackpackItem> item);
    void RemoveItem(int index, engine::Transform* content, BackpackItems& items);
    /// A copy of `original` under `content`, active, at zero, its child 0 renamed `name`.
    engine::SceneObject* CreateItemBox(const std::string& name, const engine::SceneObject* original,
                                       engine::Transform* content);
    /// Equips gun slot `index` of the player from the gun template `gun` (none: empties the slot).
    void SetGun(const Gun* gun, int index, std::shared_ptr<GunItem> gunItem, engine::Ref<Gun>& targetGun,
                engine::Transform* parent);
    /// Shows the module slots of gun box `content` that the gun has, and fits its modules.
    void SetModuleState(engine::Transform* content, Gun* gun, const std::shared_ptr<GunItem>& gunItem);
    /// Fits `module` (or none) into module slot `index` of the item and the gun.
    void SetModule(int index, engine::Transform* content, Gun* gun, const std::shared_ptr<GunItem>& gunItem,
                   std::shared_ptr<ModuleItem> module);
    /// Gun box `index` of the equipment panel, or null.
    engine::Transform* EquipmentBox(int index) const;
    /// A new record of kind T with the common members only: GunItem for gun rows (four empty module slots, no
    /// rounds), BackpackItem for sell rows. The other kinds need members a plain row does not have, so they do not
    /// compile.
    template <class T>
    requires std::same_as<T, GunItem> || std::same_as<T, BackpackItem>
    static std::shared_ptr<T> ExcelToItem(const ExcelData& excelData)
    {
        auto item = std::make_shared<T>();
        SetCommon(*item, excelData);
        return item;
    }
    /// A ModuleItem holding a new ModuleData with the row's `moduleType`, `index` and `value`.
    static std::shared_ptr<ModuleItem> ExcelToItem(const ExcelModuleData& excelData);
    /// A BulletItem with the row's `bulletType`, `curNum` and `maxNum`.
    static std::shared_ptr<BulletItem> ExcelToItem(const ExcelBulletData& excelData);
    /// A ConsumablesItem with the row's `consumablesType`, `curNum`, `maxNum` and `value`.
    static std::shared_ptr<ConsumablesItem> ExcelToItem(const ExcelConsumablesData& excelData);
    /// A DefenesItem with the row's `index` and `value`.
    static std::shared_ptr<DefenesItem> ExcelToItem(const ExcelDefenesData& excelData);

private:
    static void SetCommon(BackpackItem& item, const ExcelData& excelData);
};
