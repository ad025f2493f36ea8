/*
 * Writes values handed in by other code onto the bar's widgets and passes button clicks on to the
 * player. At start, four handlers are built and installed by child index; later calls go straight
 * to a text, a fill, a colour or an active flag, and no copy of the value is kept here. An unset
 * widget or an index without a child is skipped silently.
 */
#include "ui/hud/UIWeapon.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "gameplay/actors/Player.h"

namespace
{
const engine::Color White{1, 1, 1, 1};
const engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

void SetText(const engine::Ref<engine::Text>& text, const std::string& str)
{
    if (engine::Text* t = text.Get())
        t->SetText(str);
}

void SetFill(const engine::Ref<engine::Image>& image, float value)
{
    if (engine::Image* i = image.Get())
        i->SetFillAmount(value);
}
} // namespace

void UIWeapon::DeclareFields(engine::FieldList<UIWeapon>& f)
{
    f.Add<&UIWeapon::txtMainGunBullet>("txtMainGunBullet");
    f.Add<&UIWeapon::txtViceGunBullet>("txtViceGunBullet");
    f.Add<&UIWeapon::txtThrowItemNum>("txtThrowItemNum");
    f.Add<&UIWeapon::imgArmorWeapon1Filling>("imgArmorWeapon1Filling");
    f.Add<&UIWeapon::transArmorWeapon1Bullet>("transArmorWeapon1Bullet");
    f.Add<&UIWeapon::imgArmorWeapon2Filling>("imgArmorWeapon2Filling");
    f.Add<&UIWeapon::imgPointWeaponFilling>("imgPointWeaponFilling");
    f.Add<&UIWeapon::weaponParent>("weaponParent");
}

void UIWeapon::EntityOnStart()
{
    // Wraps a member function of Human in a handler that looks the player up at each click, so
    // binding works before a player exists and a click without one does nothing.
    auto onPlayer = [](void (Human::*action)())
    {
        return [action]
        {
            if (Player* player = Player::instance.Get())
                (player->*action)();
        };
    };
    SetCallback(0, onPlayer(&Human::SetNotGun));
    SetCallback(1, onPlayer(&Human::SetGun1));
    SetCallback(2, onPlayer(&Human::SetGun2));
    SetCallback(3, onPlayer(&Human::SetThrow));
}

void UIWeapon::SetCallback(int index, OnVoid<> callback)
{
    engine::Transform* t = GetTransform();
    if (index < 0 || static_cast<std::size_t>(index) >= t->ChildCount())
        return;
    // The event is assigned, not added to, so calling this again for the same index rebinds the
    // button instead of stacking a second action.
    if (auto* button = t->Child(static_cast<std::size_t>(index))->GetSceneObject()->GetComponent<engine::Button>())
        button->onClick = GetBtnEvent({std::move(callback)});
}

void UIWeapon::SetState(bool state, const std::vector<int>& indexs)
{
    engine::Transform* t = GetTransform();
    // Children not listed keep their present state.
    for (int index : indexs)
        if (index >= 0 && static_cast<std::size_t>(index) < t->ChildCount())
            t->Child(static_cast<std::size_t>(index))->GetSceneObject()->SetActive(state);
}

void UIWeapon::SetWeaponState(int index)
{
    // Here the index counts the children of weaponParent, not this object's own children as in
    // SetCallback.
    engine::Transform* slots = weaponParent.Get();
    if (!slots)
        return;
    for (std::size_t i = 0; i < slots->ChildCount(); ++i)
    {
        engine::Transform* slot = slots->Child(i);
        // A slot without an icon is passed over but still takes up its index.
        if (slot->ChildCount() == 0)
            continue;
        if (auto* icon = slot->Child(0)->GetSceneObject()->GetComponent<engine::Image>())
            icon->SetColor(static_cast<int>(i) == index ? White : Grey);
    }
}

void UIWeapon::SetMainWeaponBullet(int index, const std::string& str)
{
    SetText(index == 0 ? txtMainGunBullet : txtViceGunBullet, str);
}

void UIWeapon::SetThrowItemNum(const std::string& str)
{
    SetText(txtThrowItemNum, str);
}

void UIWeapon::SetArmorWeapon1Filling(float value)
{
    SetFill(imgArmorWeapon1Filling, value);
}

void UIWeapon::SetArmorWeapon2Filling(float value)
{
    SetFill(imgArmorWeapon2Filling, value);
}

void UIWeapon::SetPointWeaponFilling(float value)
{
    SetFill(imgPointWeaponFilling, value);
}

void UIWeapon::SetArmorWeapon1Bullet(int value)
{
    engine::Transform* pips = transArmorWeapon1Bullet.Get();
    if (!pips)
        return;
    // With value 2 and five pips, pips 0 and 1 show and 2 to 4 hide. The signed comparison makes a
    // negative value hide them all; unsigned, -1 would show every one.
    for (std::size_t i = 0; i < pips->ChildCount(); ++i)
        pips->Child(i)->GetSceneObject()->SetActive(static_cast<int>(i) < value);
}
