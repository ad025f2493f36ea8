/*
 * Builds the seat buttons when the panel opens and takes them back when it closes. SetArmor pops
 * one button per weapon seat from the pool and puts it under `transPos`, in seat order, and
 * SetIconState later finds a seat's button by that position. EntityOnDisable empties `transPos`
 * again, which keeps the positions right for the next vehicle.
 */
#include "ui/hud/UIArmor.h"

#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/Armor.h"

#include <vector>

namespace
{
const engine::Color White{1, 1, 1, 1};
const engine::Color Grey{0.5f, 0.5f, 0.5f, 1};
} // namespace

void UIArmor::DeclareFields(engine::FieldList<UIArmor>& f)
{
    f.Add<&UIArmor::imgArmorIcon>("imgArmorIcon");
    f.Add<&UIArmor::objPosIcon>("objPosIcon");
    f.Add<&UIArmor::transPos>("transPos");
}

void UIArmor::EntityOnAwake()
{
    if (objPosIcon)
        _pool = std::make_unique<Pool<>>(objPosIcon.Get(), 0);
}

void UIArmor::SetArmor(Player* player, Armor* armor)
{
    // Comes before the null check, so the panel opens even without a vehicle, just with no icon or
    // buttons set.
    EntityEnable();
    if (!armor)
        return;
    if (engine::Image* icon = imgArmorIcon.Get())
        icon->SetSprite(armor->armorIcon);
    if (!_pool || !transPos)
        return;
    // The click may come long after this call, so the handler holds references and a seat index,
    // and looks the seat up again when clicked. A raw seat pointer would dangle if `armorWeapons`
    // were reallocated.
    engine::Ref<Player> who = player;
    engine::Ref<Armor> vehicle = armor;
    for (std::size_t i = 0; i < armor->armorWeapons.size(); ++i)
    {
        const ArmorWeapon& seat = armor->armorWeapons[i];
        engine::SceneObject* button = _pool->Pop(transPos->GetSceneObject());
        button->SetActive(true);
        if (auto* rect = button->GetComponent<engine::UIRect>())
            rect->SetAnchorOffset(seat.iconPos);
        if (auto* b = button->GetComponent<engine::Button>())
            b->onClick = GetBtnEvent({[this, who, vehicle, i]
                                      {
                                          Armor* a = vehicle.Get();
                                          if (a && i < a->armorWeapons.size())
                                              PlayerChangeWeapon(who.Get(), a, &a->armorWeapons[i]);
                                      }});
    }
}

void UIArmor::PlayerChangeWeapon(Player* player, Armor* armor, ArmorWeapon* armorWeapon)
{
    // A seat with a `character` is taken.
    if (armor && armorWeapon && !armorWeapon->character)
        armor->PlayerChangeWeapon(player, armorWeapon);
}

void UIArmor::SetIconState(int index, bool state)
{
    engine::Transform* parent = transPos.Get();
    // With three seats, index 3 is ignored, as is any index while no buttons are shown.
    if (!parent || index < 0 || static_cast<std::size_t>(index) >= parent->ChildCount())
        return;
    if (auto* image = parent->Child(static_cast<std::size_t>(index))->GetSceneObject()->GetComponent<engine::Image>())
        image->SetColor(state ? White : Grey);
}

void UIArmor::EntityOnDisable()
{
    engine::Transform* parent = transPos.Get();
    if (!parent)
        return;
    // Listed first because reparenting shrinks the child list; moving buttons during an index walk
    // would skip every other one.
    std::vector<engine::SceneObject*> buttons;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        buttons.push_back(parent->Child(i)->GetSceneObject());
    for (engine::SceneObject* button : buttons)
    {
        button->SetActive(false);
        button->SetParent(GetSceneObject());
        if (auto* image = button->GetComponent<engine::Image>())
            image->SetColor(Grey);
        if (_pool)
            _pool->Push(button);
    }
}
