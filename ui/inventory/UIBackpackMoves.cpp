// The drag and drop of the backpack screen: press, drag and release of a slot, the ten drop actions and the
// discard path.

#include "engine/ui/Image.h"
#include "framework/managers/InputManager.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "ui/inventory/ItemStacks.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/popups/UIHint.h"

namespace
{
// Gives null for an absent array as well as for an index out of range, so callers can pass the -1
// of IndexOf straight in.
std::shared_ptr<BackpackItem> ItemAt(const BackpackItems& items, int index)
{
    if (!items || index < 0 || index >= static_cast<int>(items->size()))
        return nullptr;
    return (*items)[static_cast<std::size_t>(index)];
}

// The position among siblings serves as the slot index, so the order of the boxes in the scene
// must match the order of the items in the container.
int IndexOf(const engine::SceneObject* object)
{
    return object ? static_cast<int>(object->IndexInParent()) : -1;
}

engine::SceneObject* Up(engine::SceneObject* object, int levels)
{
    for (int i = 0; i < levels && object; ++i)
        object = object->Parent();
    return object;
}

engine::Transform* TransformOf(engine::SceneObject* object)
{
    return object ? object->GetTransform() : nullptr;
}

bool IsDragTagged(const engine::SceneObject* object)
{
    return object && object->Tag().find("DragItem") != std::string::npos;
}
} // namespace

int UIBackpack::GetItemType(const std::string& name) const
{
    // The table entry must contain the object's name, not the other way round, so an object whose
    // name has an extra suffix does not match. With several matches the first container wins.
    for (std::size_t i = 0; i < _dragItemNames.size(); ++i)
        if (_dragItemNames[i].find(name) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

void UIBackpack::OnPointerDown(const engine::PointerEvent& event)
{
    DownItem(event.position);
}

void UIBackpack::ItemDispose()
{
    if (engine::Input::TouchCount() == 0)
        return;
    const engine::Touch* touch = nullptr;
    // Follows just the finger that DownItem stored in _touch, so a second finger on the screen
    // cannot move or release the drag.
    for (const engine::Touch& t : engine::Input::Touches())
        if (t.fingerId == _touch.fingerId)
            touch = &t;
    if (!touch)
        return;
    if (touch->phase == engine::TouchPhase::Began)
        DownItem(touch->position);
    if (touch->phase == engine::TouchPhase::Moved)
        DragItem(touch->position);
    if (touch->phase == engine::TouchPhase::Ended)
        UpItem(touch->position);
    if (touch->phase == engine::TouchPhase::Canceled && _downClickItem)
    {
        // The system took the finger away: the drag is abandoned, nothing moves.
        _downClickItem = nullptr;
        _isDragtem = false;
        if (dragRect)
            dragRect->GetSceneObject()->SetActive(false);
    }
}

// Turns a press into the source half of a move: the container comes from the name of the slot
// image, the index from its place in the scene. A null _downClickItem afterwards means that
// nothing is held, and DragItem and UpItem then do nothing.
void UIBackpack::DownItem(engine::Vector2 pos)
{
    std::optional<engine::PointerEvent> data = InputManager::Instance()->GetPointerEventData(pos);
    // A press that hits no UI element drops the held item and closes the information panel.
    if (!data)
    {
        _downClickItem = nullptr;
        HideInfo();
        return;
    }
    engine::SceneObject* element = data->enterObject.Get();
    const int type = element ? GetItemType(element->Name()) : -1;
    // A drag-tagged object must be a slot of one of the seven containers; anything else is no slot.
    if (!IsDragTagged(element) || type < 0)
    {
        // The panel is not closed here, because the element hit may be one of its own buttons,
        // whose click must still arrive.
        _downClickItem = nullptr;
        return;
    }
    _clickItemType = type;
    _clickPos = {pos.x, pos.y, 0};
    // The image is a child of its slot box, and the box's position is the slot index.
    _clickItemIndex = IndexOf(element->Parent());
    _downClickObj = element;
    std::shared_ptr<BackpackItem> item;
    engine::SceneObject* gunBox = Up(element, 2);
    if (type == 2)
    {
        // Modules are not read from _items[2]; they live inside the gun item of the box two levels
        // up. Child 0 of that box is the gun slot, so module boxes 1 to 4 map to entries 0 to 3:
        // box 3 reads moduleItems[2].
        auto gunItem = std::dynamic_pointer_cast<GunItem>(ItemAt(_items[1], IndexOf(gunBox)));
        const int k = _clickItemIndex - 1;
        if (gunItem && k >= 0 && k < static_cast<int>(gunItem->moduleItems.size()))
            item = gunItem->moduleItems[static_cast<std::size_t>(k)];
    }
    else if (type == 1)
    {
        // The gun slot is child 0 in each gun box, so its own position cannot tell the guns apart.
        // The position of the gun box is used instead: 1 for the second gun.
        _clickItemIndex = IndexOf(gunBox);
        item = ItemAt(_items[1], _clickItemIndex);
    }
    else
        item = ItemAt(_items[static_cast<std::size_t>(type)], _clickItemIndex);
    _downClickItem = item;
    if (!item)
        return;
    // Remembers the pressing finger, which ItemDispose looks for in the following frames.
    _touch = InputManager::Instance()->GetTouch();
    engine::SceneObject* box = element->Parent();
    // Comes after _downClickItem is set, because the panel reads that field to choose between sale
    // and purchase.
    ShowInfo(item, box ? box->GetComponent<engine::UIRect>() : nullptr);
}

void UIBackpack::DragItem(engine::Vector2 pos)
{
    if (!_downClickItem)
        return;
    // A movement of less than 1 from the press point still counts as a tap. The move that passes
    // this limit just starts the drag; the picture appears with the next one.
    if (!_isDragtem)
    {
        if (engine::Vector2::Distance(pos, {_clickPos.x, _clickPos.y}) >= 1)
            _isDragtem = true;
        return;
    }
    if (!dragRect)
        return;
    // The inactive picture marks the first step of a drag, so the icon is loaded and the panel
    // hidden once and not on each move.
    if (!dragRect->GetSceneObject()->OwnActive())
    {
        if (dragImg)
            dragImg->SetSprite(ResourceData::Instance()->LoadIcon(_downClickItem->iconPath));
        dragRect->GetSceneObject()->SetActive(true);
        HideInfo();
    }
    if (_baseRect)
        dragRect->SetAnchorOffset(UIManager::Instance()->GetScreenPointToUIPoint(_baseRect.Get(), pos));
}

void UIBackpack::UpItem(engine::Vector2 pos)
{
    if (!_downClickItem)
        return;
    // The drag is ended before the early returns below, so the picture cannot stay on screen
    // whatever the finger was released on.
    _isDragtem = false;
    if (dragRect)
        dragRect->GetSceneObject()->SetActive(false);
    std::optional<engine::PointerEvent> data = InputManager::Instance()->GetPointerEventData(pos);
    // A release over no UI element is taken as a wish to throw the item away and asks for
    // confirmation.
    if (!data)
    {
        // The confirmation throws away the item it was opened for, wherever it lies when confirmed.
        std::shared_ptr<BackpackItem> item = _downClickItem;
        if (UIHint* hint = UIHint::Instance())
            hint->Show1(LanguageManager::Instance()->GetSingleton("discard"), [this, item] { DiscardItem(item); });
        return;
    }
    engine::SceneObject* element = data->enterObject.Get();
    if (!IsDragTagged(element))
        return;
    const int upType = GetItemType(element->Name());
    if (upType < 0)
        return;
    _upClickObj = element;
    _upItemType = upType;
    // Uses the same index rule as DownItem: for a gun the position of its box, otherwise that of
    // the slot box. The two can therefore be compared directly.
    const int targetIndex = upType == 1 ? IndexOf(Up(element, 2)) : IndexOf(element->Parent());
    // A plain tap ends here. _downClickItem stays set, so the open panel still treats its item as
    // one from the inventory.
    if (targetIndex == _clickItemIndex && _upItemType == _clickItemType)
        return;
    // The pressed slot may have gone during the drag; without it there is no source box to redraw.
    engine::SceneObject* from = _downClickObj.Get();
    if (!from)
    {
        _downClickItem = nullptr;
        return;
    }
    // Two levels above the slot image is the parent of the slot boxes, which for guns and modules
    // is the gun box. The actions rely on this to find the gun number.
    upClickActions[static_cast<std::size_t>(_clickItemType)][static_cast<std::size_t>(_upItemType)](
        _clickItemIndex, targetIndex, TransformOf(Up(from, 2)), TransformOf(Up(element, 2)),
        _items[static_cast<std::size_t>(_clickItemType)], _items[static_cast<std::size_t>(_upItemType)]);
    // Cleared after the action, not before, because most of the actions take the dragged item from
    // this field.
    _downClickItem = nullptr;
    PlaySound();
}

void UIBackpack::ClickActions()
{
    using namespace std::placeholders;
    auto action = [this](auto member) -> UpClickItem { return std::bind(member, this, _1, _2, _3, _4, _5, _6); };
    const std::size_t n = _dragItemNames.size();
    // The table is sized by the name list, so _dragItemNames must be filled before this runs, in
    // container order.
    upClickActions.assign(n, std::vector<UpClickItem>(n));
    // Indexed by source container, for targets that are plain storage. Sources 0, 5 and 6 hold
    // nothing equipped and use Change.
    const UpClickItem disarm[] = {action(&UIBackpack::Change),       action(&UIBackpack::DisarmGun),
                                  action(&UIBackpack::DisarmModule), action(&UIBackpack::DisarmDefense),
                                  action(&UIBackpack::DisarmThrow),  action(&UIBackpack::Change),
                                  action(&UIBackpack::Change)};
    for (std::size_t source = 0; source < n; ++source)
        for (std::size_t target = 0; target < n; ++target)
        {
            // The target decides first, because an equipment slot has its own rule about what it
            // takes; for storage targets the source decides. So [0][1] is WearGun, [1][1]
            // ChangeGun, [1][0] DisarmGun and [0][5] Change.
            UpClickItem& cell = upClickActions[source][target];
            if (target == 1)
                cell = action(source == 1 ? &UIBackpack::ChangeGun : &UIBackpack::WearGun);
            else if (target == 2)
                cell = action(&UIBackpack::WearModule);
            else if (target == 3)
                cell = action(&UIBackpack::WearDefense);
            else if (target == 4)
                cell = action(&UIBackpack::WearThrow);
            else
                cell = source < std::size(disarm) ? disarm[source] : action(&UIBackpack::Change);
        }
}

// Returns the address of the player's field, so that SetGun can replace the gun in it. Null
// without a player or for an index other than 0 and 1.
engine::Ref<Gun>* UIBackpack::GunField(int index) const
{
    Player* owner = Owner();
    if (!owner || index < 0 || index > 1)
        return nullptr;
    return index == 0 ? &owner->gun1Weapon : &owner->gun2Weapon;
}

// Any index other than 0 means the second holster; EquipGun has already checked the range through
// GunField.
engine::Transform* UIBackpack::Holster(int index) const
{
    Player* owner = Owner();
    if (!owner)
        return nullptr;
    return (index == 0 ? owner->transGun1Weapon : owner->transGun2Weapon).Get();
}

void UIBackpack::EquipGun(int index, const std::shared_ptr<GunItem>& gunItem)
{
    engine::Ref<Gun>* field = GunField(index);
    if (!field)
        return;
    // Stays null when there is no item, no gun table or no template under the item's key. SetGun
    // then empties the slot.
    const Gun* original = nullptr;
    if (gunItem && ResourceData::Instance()->gunDic)
        if (engine::SceneObject* const* found = ResourceData::Instance()->gunDic->Find(gunItem->key))
            original = *found ? (*found)->GetComponent<Gun>() : nullptr;
    SetGun(original, index, gunItem, *field, Holster(index));
    // Must follow SetGun, since it reads the new gun from the field that SetGun has just filled.
    // Without a template the modules are not fitted either.
    SetModuleState(EquipmentBox(index), field->Get(), original ? gunItem : nullptr);
}

void UIBackpack::WearPiece(int slot, const DefenesItem* piece)
{
    Player* owner = Owner();
    const SavaData* sava = GameData::savaData.get();
    if (!owner || !sava)
        return;
    // Slot 1 is the body, the other one the head, in the order of _wearDefense. Without a piece
    // the look falls back to the one kept in the progress record.
    if (slot == 1)
        owner->SetBodyCharacterType(piece ? piece->index : sava->defCharacterType, piece);
    else
        owner->SetHelmetType(piece ? piece->index : sava->hairType, piece);
}

// Moves, swaps or merges between storage slots. UpItem has already turned away a release on the
// pressed slot, where a stack would meet itself.
void UIBackpack::Change(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                        BackpackItems& curItems, BackpackItems& targetItems)
{
    std::shared_ptr<BackpackItem> dragged = _downClickItem;
    std::shared_ptr<BackpackItem> target = ItemAt(targetItems, targetIndex);
    if (target && ItemStacks::SameKind(*dragged, *target))
    {
        // The counts point into the two items, so writing them changes the stacks themselves.
        ItemStacks::Counts d = ItemStacks::Of(*dragged);
        ItemStacks::Counts t = ItemStacks::Of(*target);
        const int sum = *d.cur + *t.cur;
        // With a maximum of 30, dropping 20 on 25 gives 45: the dragged stack is filled to 30 and
        // takes the target slot, and the other returns to the source slot with 15.
        if (sum > *t.max && sum > *d.max)
        {
            *d.cur = *d.max;
            *t.cur = sum - *d.max;
            SetItem(targetIndex, targetIndex, targetContent, targetItems, dragged);
            SetItem(curIndex, curIndex, curContent, curItems, target);
            return;
        }
        *d.cur = sum;
        // The sum fits into one stack: 10 dropped on 15 makes the dragged stack 25, and null here
        // empties the source slot below.
        target = nullptr;
    }
    // One pair of calls serves three cases: a swap of different items, a move into an empty slot
    // and a complete merge. In the last two `target` is null and the source slot is cleared.
    SetItem(targetIndex, targetIndex, targetContent, targetItems, dragged);
    SetItem(curIndex, curIndex, curContent, curItems, target);
}

void UIBackpack::ChangeGun(int curIndex, int targetIndex, engine::Transform* curContent,
                           engine::Transform* targetContent, BackpackItems& curItems, BackpackItems& targetItems)
{
    // Both guns are read before either slot is written, because the two arrays are the same
    // container here.
    std::shared_ptr<BackpackItem> moved = ItemAt(curItems, curIndex);
    std::shared_ptr<BackpackItem> other = ItemAt(targetItems, targetIndex);
    // The item index is the gun number, while the box to draw is 0, as the gun slot is the first
    // child of its gun box.
    SetItem(curIndex, 0, curContent, curItems, other);
    SetItem(targetIndex, 0, targetContent, targetItems, moved);
    // Both slots have changed owner, so both guns are built again from the container, modules
    // included.
    for (int i = 0; i < 2; ++i)
        EquipGun(i, std::dynamic_pointer_cast<GunItem>(ItemAt(_items[1], i)));
}

void UIBackpack::WearGun(int curIndex, int targetIndex, engine::Transform* curContent, engine::Transform* targetContent,
                         BackpackItems& curItems, BackpackItems& targetItems)
{
    auto gun = std::dynamic_pointer_cast<GunItem>(_downClickItem);
    if (!gun || gun->itemType != ItemType::Gun)
        return;
    // The gun worn so far goes back to the source slot. It has to be read before the next line
    // overwrites it; an empty gun slot simply clears the source.
    SetItem(curIndex, curIndex, curContent, curItems, ItemAt(targetItems, targetIndex));
    SetItem(targetIndex, 0, targetContent, targetItems, gun);
    // The modules need no step of their own: they are stored in the gun item and EquipGun fits
    // them from there.
    EquipGun(targetIndex, gun);
}

void UIBackpack::WearModule(int curIndex, int targetIndex, engine::Transform* curContent,
                            engine::Transform* targetContent, BackpackItems& curItems, BackpackItems&)
{
    auto module = std::dynamic_pointer_cast<ModuleItem>(_downClickItem);
    // A module fits just the slot of its own type, counted from 1: type value 2 goes into box 3. A
    // drop on another slot changes nothing.
    if (!module || module->itemType != ItemType::Module || !module->moduleData ||
        targetIndex != static_cast<int>(module->moduleData->moduleType) + 1)
        return;
    // The target content is the gun box, so its position is the gun number.
    const int gunIndex = targetContent ? static_cast<int>(targetContent->IndexInParent()) : -1;
    auto gunItem = std::dynamic_pointer_cast<GunItem>(ItemAt(_items[1], gunIndex));
    if (!gunItem)
        return;
    // The index equals the module's type value, as checked above. The old module, or null, takes
    // the place of the new one in the source slot.
    std::shared_ptr<ModuleItem> old = gunItem->moduleItems[static_cast<std::size_t>(targetIndex - 1)];
    SetItem(curIndex, curIndex, curContent, curItems, old);
    engine::Ref<Gun>* field = GunField(gunIndex);
    // SetModule counts module slots from 0, the scene boxes from 1.
    SetModule(targetIndex - 1, targetContent, field ? field->Get() : nullptr, gunItem, module);
}

void UIBackpack::WearDefense(int curIndex, int targetIndex, engine::Transform* curContent,
                             engine::Transform* targetContent, BackpackItems& curItems, BackpackItems& targetItems)
{
    auto piece = std::dynamic_pointer_cast<DefenesItem>(_downClickItem);
    // The range is tested before _wearDefense is read, since IndexOf can return -1. The piece must
    // have the type of the slot: Head in 0, Body in 1.
    if (!piece || targetIndex < 0 || targetIndex >= static_cast<int>(_wearDefense.size()) ||
        piece->itemType != _wearDefense[static_cast<std::size_t>(targetIndex)])
        return;
    SetItem(curIndex, curIndex, curContent, curItems, ItemAt(targetItems, targetIndex));
    SetItem(targetIndex, targetIndex, targetContent, targetItems, piece);
    // The slots alone do not change the player; this call puts the piece on.
    WearPiece(targetIndex, piece.get());
}

void UIBackpack::WearThrow(int curIndex, int targetIndex, engine::Transform* curContent,
                           engine::Transform* targetContent, BackpackItems& curItems, BackpackItems& targetItems)
{
    // Throwables need no call to the player here; the swap of the two slots is the whole step. It
    // also serves a move between two throwable slots.
    if (_downClickItem->itemType != ItemType::Throw)
        return;
    std::shared_ptr<BackpackItem> dragged = _downClickItem;
    SetItem(curIndex, curIndex, curContent, curItems, ItemAt(targetItems, targetIndex));
    SetItem(targetIndex, targetIndex, targetContent, targetItems, dragged);
}

void UIBackpack::DisarmGun(int curIndex, int targetIndex, engine::Transform* curContent,
                           engine::Transform* targetContent, BackpackItems& curItems, BackpackItems& targetItems)
{
    std::shared_ptr<BackpackItem> dragged = _downClickItem;
    std::shared_ptr<BackpackItem> target = ItemAt(targetItems, targetIndex);
    auto targetGun = std::dynamic_pointer_cast<GunItem>(target);
    // The target slot must be empty or hold a gun, because its content moves into the gun slot.
    // Anything else leaves both sides as they were.
    if (target && (!targetGun || target->itemType != ItemType::Gun))
        return;
    SetItem(curIndex, 0, curContent, curItems, targetGun);
    SetItem(targetIndex, targetIndex, targetContent, targetItems, dragged);
    // A null gun item removes the gun from the player; a swapped one is equipped in its place.
    EquipGun(curIndex, targetGun);
}

// The source array is unnamed because modules are taken from the gun item, not from a container of
// their own.
void UIBackpack::DisarmModule(int curIndex, int targetIndex, engine::Transform* curContent,
                              engine::Transform* targetContent, BackpackItems&, BackpackItems& targetItems)
{
    std::shared_ptr<BackpackItem> target = ItemAt(targetItems, targetIndex);
    auto targetModule = std::dynamic_pointer_cast<ModuleItem>(target);
    // What lies in the target slot will be fitted to the gun, so it must be a module of the same
    // type: a module with type value 0 is accepted just for box 1. An empty target simply removes
    // the module.
    if (target && (!targetModule || !targetModule->moduleData ||
                   static_cast<int>(targetModule->moduleData->moduleType) + 1 != curIndex))
        return;
    const int gunIndex = curContent ? static_cast<int>(curContent->IndexInParent()) : -1;
    auto gunItem = std::dynamic_pointer_cast<GunItem>(ItemAt(_items[1], gunIndex));
    if (!gunItem)
        return;
    std::shared_ptr<BackpackItem> dragged = _downClickItem;
    engine::Ref<Gun>* field = GunField(gunIndex);
    // Writes both the gun item and the player's gun, so the saved equipment and the visible gun
    // stay in step.
    SetModule(curIndex - 1, curContent, field ? field->Get() : nullptr, gunItem, targetModule);
    SetItem(targetIndex, targetIndex, targetContent, targetItems, dragged);
}

void UIBackpack::DisarmDefense(int curIndex, int targetIndex, engine::Transform* curContent,
                               engine::Transform* targetContent, BackpackItems& curItems, BackpackItems& targetItems)
{
    std::shared_ptr<BackpackItem> dragged = _downClickItem;
    std::shared_ptr<BackpackItem> target = ItemAt(targetItems, targetIndex);
    // Swaps just head for head or body for body, as the target piece ends up in the armour slot.
    if (target && target->itemType != dragged->itemType)
        return;
    SetItem(curIndex, curIndex, curContent, curItems, target);
    SetItem(targetIndex, targetIndex, targetContent, targetItems, dragged);
    // With an empty target the cast gives null, and WearPiece restores the look without armour.
    WearPiece(curIndex, dynamic_cast<const DefenesItem*>(target.get()));
}

void UIBackpack::DisarmThrow(int curIndex, int targetIndex, engine::Transform* curContent,
                             engine::Transform* targetContent, BackpackItems& curItems, BackpackItems& targetItems)
{
    std::shared_ptr<BackpackItem> dragged = _downClickItem;
    std::shared_ptr<BackpackItem> target = ItemAt(targetItems, targetIndex);
    if (target && target->itemType != ItemType::Throw)
        return;
    SetItem(curIndex, curIndex, curContent, curItems, target);
    SetItem(targetIndex, targetIndex, targetContent, targetItems, dragged);
}

// Compares addresses, not contents, so two equal stacks are still told apart.
std::optional<UIBackpack::Place> UIBackpack::FindItem(const BackpackItem* item) const
{
    if (!item)
        return std::nullopt;
    // Container 2 is left out because modules are stored inside the gun items; the loop below
    // searches there.
    for (int c : {0, 1, 3, 4, 5, 6})
    {
        const BackpackItems& items = _items[static_cast<std::size_t>(c)];
        for (int i = 0; items && i < static_cast<int>(items->size()); ++i)
            if ((*items)[static_cast<std::size_t>(i)].get() == item)
                return Place{c, i, c == 1 ? i : -1};
    }
    for (int g = 0; _items[1] && g < static_cast<int>(_items[1]->size()); ++g)
        if (auto* gun = dynamic_cast<const GunItem*>((*_items[1])[static_cast<std::size_t>(g)].get()))
            for (std::size_t k = 0; k < gun->moduleItems.size(); ++k)
                if (gun->moduleItems[k].get() == item)
                    return Place{2, static_cast<int>(k) + 1, g};
    return std::nullopt;
}

engine::Transform* UIBackpack::ContentOf(const Place& place) const
{
    switch (place.container)
    {
    case 0:
        return backpackParent.Get();
    case 1:
    case 2:
        return EquipmentBox(place.gun);
    case 3:
    case 4:
        // Containers 3 and 4 are children 2 and 3 of the equipment panel, hence the minus one. The
        // child count is checked before the access.
        return equipmentParent && equipmentParent->ChildCount() > static_cast<std::size_t>(place.container - 1)
                   ? equipmentParent->Child(static_cast<std::size_t>(place.container - 1))
                   : nullptr;
    case 5:
        return stachParent.Get();
    case 6:
        return captureContent.Get();
    default:
        return nullptr;
    }
}

void UIBackpack::DiscardItem()
{
    // Passes a copy, because the overload overwrites _downClickItem and a reference to the field
    // would change with it.
    DiscardItem(std::shared_ptr<BackpackItem>(_downClickItem));
}

void UIBackpack::DiscardItem(const std::shared_ptr<BackpackItem>& item)
{
    std::optional<Place> place = FindItem(item.get());
    if (!place)
        return;
    (*_discardItems)[0] = nullptr;
    // The disarm actions take the dragged item from this field, so the item is put there for the
    // time of the call, as if it had been dragged.
    _downClickItem = item;
    engine::Transform* content = ContentOf(*place);
    engine::Transform* discard = discardIContent.Get();
    // Equipped items go through the disarm actions, which also update the player. The discard slot
    // was emptied above, so their checks on the target pass and nothing is swapped back.
    switch (place->container)
    {
    case 1:
        DisarmGun(place->index, 0, content, discard, _items[1], _discardItems);
        break;
    case 2:
        DisarmModule(place->index, 0, content, discard, _items[2], _discardItems);
        break;
    case 3:
        DisarmDefense(place->index, 0, content, discard, _items[3], _discardItems);
        break;
    case 4:
        DisarmThrow(place->index, 0, content, discard, _items[4], _discardItems);
        break;
    default:
        // Items in the backpack, the stash or the loot crate are not worn, so clearing the slot is
        // enough.
        SetItem(place->index, place->index, content, _items[static_cast<std::size_t>(place->container)], nullptr);
    }
    // Nothing is held afterwards, so a later release cannot put the discarded item back into a
    // slot.
    _downClickItem = nullptr;
}
