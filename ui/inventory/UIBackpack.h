#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/util/Callbacks.h"
#include "framework/world/SingletonUI.h"
#include "gameplay/actors/Player.h"
#include "gameplay/data/BackpackItem.h"
#include "gameplay/data/ExcelData.h"
#include "gameplay/data/ItemRecords.h"

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Sprite;
}
class Gun;

/// The inventory screen and the owner of the inventory rules. This file holds the container table with its slot
/// drawing and the equipping of the player's guns with their modules.
class UIBackpack : public SingletonUI<UIBackpack>, public engine::PointerDownHandler
{
    ENGINE_COMPONENT(UIBackpack, UIBase)
public:
    /// A drop action: source and target slot index, the two slot boxes' parents, the two containers.
    using UpClickItem =
        std::function<void(int curIndex, int targetIndex, engine::Transform* curContent,
                           engine::Transform* targetContent, BackpackItems& curItems, BackpackItems& targetItems)>;
    /// Where an item lies: its container, its slot (a module: its slot 1..4 in the gun box) and, for guns and
    /// modules, the gun box.
    struct Place
    {
        int container = -1;
        int index = -1;
        int gun = -1;
    };
    static constexpr int ContainerCount = 7;
    /// Slots of an enlarged backpack or stash.
    static constexpr int FullSize = 100;

    /// The containers: 0 backpack, 1 guns, 2 gun modules, 3 armour, 4 throwables, 5 stash (the progress record's
    /// own arrays), 6 the open loot crate.
    std::array<BackpackItems, 7> _items;
    /// Where thrown-away items go; never read.
    BackpackItems _discardItems = MakeBackpackItems(1);
    /// The item type each armour slot takes: Head, Body.
    std::vector<ItemType> _wearDefense;
    /// The object names of the seven containers' slot images, in container order.
    std::vector<std::string> _dragItemNames;
    /// The drop actions by [source container][target container].
    std::vector<std::vector<UpClickItem>> upClickActions;
    /// The drag state: the pressed slot's container and index, the released-on container, the drag has started,
    /// the pressed item, the pressed and released-on slot images, the press position and the pressing touch.
    int _clickItemType = 0;
    int _clickItemIndex = 0;
    int _upItemType = 0;
    bool _isDragtem = false;
    std::shared_ptr<BackpackItem> _downClickItem;
    engine::Ref<engine::SceneObject> _downClickObj;
    engine::Ref<engine::SceneObject> _upClickObj;
    engine::Vector3 _clickPos;
    engine::Touch _touch;
    /// The frame of the last press; run-time only.
    std::uint64_t _pressFrame = 0;
    engine::Ref<engine::UIRect> _baseRect;
    engine::Ref<engine::AudioSource> _audioSource;

    /// The player whose equipment the screen edits.
    engine::Ref<Player> player;
    /// The slot-box template (child 0 the icon image, child 1 the count text).
    engine::Ref<engine::SceneObject> itemObj;
    /// The picture of an empty slot.
    engine::Sprite* notItemIcon = nullptr;
    engine::AudioClip* clickClip = nullptr;
    engine::Ref<engine::Transform> backpackParent;
    /// Gun box i is child i (its child 0 the gun slot, children 1 to 4 the module slots); child 2 is the armour box,
    /// child 3 the throwable slots.
    engine::Ref<engine::Transform> equipmentParent;
    engine::Ref<engine::Transform> stachParent;
    /// The loot panel and its slot boxes.
    engine::Ref<engine::SceneObject> captureParent;
    engine::Ref<engine::Transform> captureContent;
    /// One hidden slot box for thrown-away items.
    engine::Ref<engine::Transform> discardIContent;
    engine::Ref<engine::Text> backpackCoinText;
    engine::Ref<engine::Text> stashCoinText;
    engine::Ref<engine::InputField> coinInputField;
    engine::Ref<engine::Button> backpackArrange;
    engine::Ref<engine::Button> stashArrange;
    engine::Ref<engine::Button> savaCoin;
    engine::Ref<engine::Button> drawCoin;
    engine::Ref<engine::Button> captureAll;
    /// Expand buttons: backpack, stash.
    std::vector<engine::Ref<engine::Button>> addSizeBtns;
    /// Close buttons and the panels they close (the first panel is named "Backpack").
    std::vector<engine::Ref<engine::Button>> closeBtns;
    std::vector<engine::Ref<engine::SceneObject>> closeContents;
    std::vector<engine::Ref<engine::Text>> backpackNameText;
    std::vector<engine::Ref<engine::Text>> infoBtnNameText;
    std::vector<engine::Ref<engine::Text>> addSizeText;
    std::vector<engine::Ref<engine::Text>> coinNameText;
    /// The picture that follows a dragging finger.
    engine::Ref<engine::Image> dragImg;
    engine::Ref<engine::UIRect> dragRect;
    /// The information panel, its text and its three action buttons.
    engine::Ref<engine::Text> infoTxt;
    engine::Ref<engine::UIRect> infoRect;
    engine::Ref<engine::Button> infoUse;
    engine::Ref<engine::Button> infoBuy;
    engine::Ref<engine::Button> infoSell;

    static void DeclareFields(engine::FieldList<UIBackpack>& f);

    void EntityOnAwake() override;
    void EntityOnStart() override;
    void EntityOnDisable() override;
    void EntityOnUpdate() override { ItemDispose(); }
    void OnPointerDown(const engine::PointerEvent& event) override;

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
    static engine::SceneObject* CreateItemBox(const std::string& name, const engine::SceneObject* original,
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
    /// If `item` is a gun: into the first empty entry of `items`, drawn and equipped; anything else is ignored.
    void AddEqui(BackpackItems& items, std::shared_ptr<BackpackItem> item);

    /// Puts `item` into the container whose boxes are under `content`: like stacks before the first empty slot are
    /// topped up on the way, the rest goes into that slot. False when no empty slot was met (`item` then keeps the
    /// remainder and the stacks met stay filled).
    bool AddItem(engine::Transform* content, BackpackItems& items, std::shared_ptr<BackpackItem> item);
    /// Whether AddItem would place all of `item`; changes nothing.
    bool CanAddItem(engine::Transform* content, const BackpackItems& items, const BackpackItem& item) const;
    /// Stable sort of a container by item type; stacks are not merged.
    void ArrangeItem(engine::Transform* content, BackpackItems& items);
    /// Makes `items` the loot container and shows a box per entry.
    void SetCapture(BackpackItems items);
    /// Every loot entry into the backpack; what does not fit stays in its loot slot.
    void CaptureAll();
    void SetBackpackCoin(int coin);
    void SetStachCoin(int coin);
    /// Moves the amount typed in the coin field from backpack to stash, and back. A typed text that is not a
    /// whole number of at least 0, an amount above the giving balance or one the receiving balance cannot hold
    /// changes nothing; a bad text is answered by a toast.
    void SavaCoin();
    void DrawCoin();
    /// The close buttons: the panel "Backpack" closes the screen, every other panel and the store list; others only
    /// hide.
    void CloseContent(engine::SceneObject* panel);
    /// Asks the ad manager's main provider for the rewarded ad that enlarges the backpack (0) or the stash (1); the
    /// reward runs only while this screen lives.
    void AddSize(int type);
    /// The two ads' rewards: the container grows to 100 slots, the screen and the player are pointed at the new
    /// array, then the progress file is written.
    void AddBackpackSize();
    void AddStashSize();

    // Moves between containers.

    /// Index of the first container name that contains `name`, or -1.
    int GetItemType(const std::string& name) const;
    /// The frame's touch step: press, drag and release of the pressing finger; a cancelled touch drops the drag.
    void ItemDispose();
    /// A press at `pos`, once per frame however many ways the touch arrives.
    void Press(engine::Vector2 pos);
    void DownItem(engine::Vector2 pos);
    void DragItem(engine::Vector2 pos);
    void UpItem(engine::Vector2 pos);
    /// Throws away the item of the last press, where it lies now.
    void DiscardItem();
    /// Throws away `item` where it lies now (an equipped one is taken off the player); nothing if it is gone.
    void DiscardItem(const std::shared_ptr<BackpackItem>& item);
    /// Where `item` lies now, or none.
    std::optional<Place> FindItem(const BackpackItem* item) const;
    /// The parent of the slot boxes of `place` (the gun box for guns and modules).
    engine::Transform* ContentOf(const Place& place) const;
    void ClickActions();
    void Change(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                BackpackItems& curItems, BackpackItems& targetItems);
    void ChangeGun(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                   BackpackItems& curItems, BackpackItems& targetItems);
    void WearGun(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                 BackpackItems& curItems, BackpackItems& targetItems);
    void WearModule(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                    BackpackItems& curItems, BackpackItems& targetItems);
    void WearDefense(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                     BackpackItems& curItems, BackpackItems& targetItems);
    void WearThrow(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                   BackpackItems& curItems, BackpackItems& targetItems);
    void DisarmGun(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                   BackpackItems& curItems, BackpackItems& targetItems);
    void DisarmModule(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                      BackpackItems& curItems, BackpackItems& targetItems);
    void DisarmDefense(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                       BackpackItems& curItems, BackpackItems& targetItems);
    void DisarmThrow(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                     BackpackItems& curItems, BackpackItems& targetItems);

    // The information panel.

    /// Opens the panel for `backpackItem` beside the slot box `parent`; nothing for null.
    void ShowInfo(std::shared_ptr<BackpackItem> backpackItem, engine::UIRect* parent);
    std::string GetItemNameStr(const BackpackItem& item) const;
    std::string GetItemTypeStr(ItemType itemType) const;
    std::string GetModuleTypeStr(ModuleType moduleType) const;
    std::string GetItemInfo(const BackpackItem& backpackItem) const;
    /// The price shown: the sale value for an inventory item (with the bargaining skill), else `v`; truncated.
    int GetItemPrice(float v) const;
    void SetItemInfoBtn(std::shared_ptr<BackpackItem> backpackItem);
    /// At the end of the frame, places the panel diagonally beside the slot, toward its parent's centre.
    static engine::Routine RefreshInfoPos(engine::Ref<engine::UIRect> self, engine::Ref<engine::UIRect> target);
    /// The panel's actions, each on the item shown, where it lies now; nothing when it is gone.
    void UseItem(const std::shared_ptr<BackpackItem>& item);
    void SellItem(const std::shared_ptr<BackpackItem>& item);
    void BuyItem(const std::shared_ptr<BackpackItem>& item);
    /// What selling `item` pays, with the bargaining skill.
    int SaleValue(const BackpackItem& item) const;
    void HideInfo();
    /// The item record made from a table row (see ItemRecords::FromRow).
    template <class T>
    requires std::same_as<T, GunItem> || std::same_as<T, BackpackItem>
    static std::shared_ptr<T> ExcelToItem(const ExcelData& excelData) { return ItemRecords::FromRow<T>(excelData); }
    static std::shared_ptr<ModuleItem> ExcelToItem(const ExcelModuleData& excelData)
    {
        return ItemRecords::FromRow(excelData);
    }
    static std::shared_ptr<BulletItem> ExcelToItem(const ExcelBulletData& excelData)
    {
        return ItemRecords::FromRow(excelData);
    }
    static std::shared_ptr<ConsumablesItem> ExcelToItem(const ExcelConsumablesData& excelData)
    {
        return ItemRecords::FromRow(excelData);
    }
    static std::shared_ptr<DefenesItem> ExcelToItem(const ExcelDefenesData& excelData)
    {
        return ItemRecords::FromRow(excelData);
    }

private:
    Player* Owner() const;
    /// The player's gun field and holster of gun slot `index`.
    engine::Ref<Gun>* GunField(int index) const;
    engine::Transform* Holster(int index) const;
    /// Equips gun slot `index` from `gunItem`'s template (none: removes the gun) and redraws the box's modules.
    void EquipGun(int index, const std::shared_ptr<GunItem>& gunItem);
    void WearPiece(int slot, const DefenesItem* piece);
    void PlaySound();
    /// The whole number typed in the coin field, or none (toasted).
    std::optional<int> CoinAmount() const;
    void RefreshCoins();
    void Grow(BackpackItems& field, int& count, engine::Transform* parent, const char* name, int button, int container);
    void BindButtons();
};
