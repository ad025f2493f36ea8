#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/util/Callbacks.h"
#include "framework/world/SingletonUI.h"

#include <string>
#include <vector>

/// The weapon bar: the hand-weapon buttons (children 0 to 3: no gun, first gun, second gun, throwable), the
/// magazine and throwable counters and the vehicles' gauges. Children are addressed by child index.
class UIWeapon : public SingletonUI<UIWeapon>
{
    ENGINE_COMPONENT(UIWeapon, UIBase)
public:
    engine::Ref<engine::Text> txtMainGunBullet;
    engine::Ref<engine::Text> txtViceGunBullet;
    engine::Ref<engine::Text> txtThrowItemNum;
    engine::Ref<engine::Image> imgArmorWeapon1Filling;
    engine::Ref<engine::Transform> transArmorWeapon1Bullet;
    engine::Ref<engine::Image> imgArmorWeapon2Filling;
    engine::Ref<engine::Image> imgPointWeaponFilling;
    /// The weapon slots; each slot's child 0 is its icon.
    engine::Ref<engine::Transform> weaponParent;

    static void DeclareFields(engine::FieldList<UIWeapon>& f);

    /// Binds buttons 0 to 3 to the player's SetNotGun, SetGun1, SetGun2 and SetThrow.
    void EntityOnStart() override;
    /// Replaces the whole click event of the button on child `index` by one that runs only `callback`.
    void SetCallback(int index, OnVoid<> callback);
    /// Shows or hides each listed child.
    void SetState(bool state, const std::vector<int>& indexs);
    /// The slot `index`'s icon white, the others grey.
    void SetWeaponState(int index);
    /// Index 0 writes the first gun's counter, any other the second's.
    void SetMainWeaponBullet(int index, const std::string& str);
    void SetThrowItemNum(const std::string& str);
    void SetArmorWeapon1Filling(float value);
    void SetArmorWeapon2Filling(float value);
    void SetPointWeaponFilling(float value);
    /// Shows the first `value` shell pips.
    void SetArmorWeapon1Bullet(int value);
};
