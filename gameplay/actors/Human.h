#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ik/AimSolver.h"
#include "engine/ik/FullBodySolver.h"
#include "engine/ik/LookAtSolver.h"
#include "engine/ik/RecoilModifier.h"
#include "engine/math/Vector3.h"
#include "framework/components/OverrideAnimator.h"
#include "gameplay/actors/Character.h"
#include "gameplay/data/BackpackItem.h"
#include "gameplay/data/HumanData.h"
#include "gameplay/data/SkillData.h"

#include <cstdint>
#include <memory>
#include <vector>

class Gun;
class Item;
class InteractionItem;

/// Base of the player and the soldiers: needs, defence, look models, two holstered guns and the gun in hand, the
/// animated weapon switch and the IK targets of the arms and the aim.
class Human : public Character
{
    ENGINE_COMPONENT(Human, Character)
public:
    Human();

    /// Reserved; never read.
    std::shared_ptr<Item> _curItem;
    /// The selected gun slot: 0 none, 1 first gun, 2 second gun.
    int _weaponIndex = 0;
    std::shared_ptr<HumanData> humanData = std::make_shared<HumanData>();
    std::shared_ptr<SkillData> skillData = std::make_shared<SkillData>();
    /// The needs, each 0..100.
    float vigor = 0;
    float food = 0;
    float water = 0;
    /// How loud the human is; zombies hear it.
    float noise = 1;
    /// Defence fractions of the worn helmet and body armour.
    float headDefense = 0;
    float bodyDefense = 0;
    engine::Ref<engine::Transform> transLookAt;
    engine::Ref<engine::Transform> transLookDir;
    engine::Ref<engine::Transform> transHeadHint;
    engine::Ref<engine::Transform> transCurWeapon;
    engine::Ref<engine::Transform> transGun1Weapon;
    engine::Ref<engine::Transform> transGun2Weapon;
    engine::Ref<engine::Transform> hairTypes;
    engine::Ref<engine::Transform> faceTypes;
    engine::Ref<engine::Transform> helmetTypes;
    engine::Ref<engine::Transform> defCharacterTypes;
    engine::Ref<engine::Transform> bodyCharacterTypes;
    /// The item record of the gun in hand, or none.
    std::shared_ptr<GunItem> curGunItem;
    /// The gun in hand and the guns of the two slots; handles, so a destroyed gun reads as none.
    engine::Ref<Gun> curWeapon;
    engine::Ref<Gun> gun1Weapon;
    engine::Ref<Gun> gun2Weapon;
    /// Throwable item slots (one, made at awake).
    std::vector<std::shared_ptr<Item>> items;
    engine::Ref<engine::AimSolver> ikAim;
    engine::Ref<engine::LookAtSolver> ikLookAt;
    engine::Ref<engine::FullBodySolver> ikFullBodyBiped;
    engine::Ref<engine::RecoilModifier> recoil;
    engine::Ref<OverrideAnimator> overrideAnimator;
    /// The interactable in use, and the one a soldier heads for.
    engine::Ref<InteractionItem> interactionItem;
    engine::Ref<InteractionItem> targetInteractionItem;

    static void DeclareFields(engine::FieldList<Human>& f);

    void EntityOnAwake() override;

    virtual void InitBackpack() {}
    virtual void SetAdvancePos(engine::Vector3 pos) { (void)pos; }
    virtual void SetAdvanceArrPos(engine::Vector3 pos) { (void)pos; }
    /// The transform whose position and forward give the aim ray of the human's guns; none in the base.
    virtual engine::Transform* FireTrans() { return nullptr; }
    /// The layers the human's own aim rays see (the default query mask in the base).
    virtual std::uint32_t AimMask() const;

    /// Add `value` to a need, keep it within 0..100 and show it on the status bar.
    void SetVigor(float value);
    void SetFood(float value);
    void SetWater(float value);

    void SetHelmetType(int index, const DefenesItem* defenes);
    void SetBodyCharacterType(int index, const DefenesItem* defenes);
    /// Hides the shown face and shows `type`; the caller stores it.
    void SetFaceType(int type);
    void SetWeaponIndex(int index) { _weaponIndex = index; }

    /// The weapon-bar actions (buttons 1, 2, 0 and 3).
    void SetGun1();
    void SetGun2();
    void SetNotGun();
    /// Throws from the first item slot when it can be used.
    void SetThrow();

    /// The animated weapon switch; a null `weapon`, or the gun in hand without an item record, puts the gun in
    /// hand away, and the gun in hand with its record is drawn again. A request before 0.7 of "Up" replaces the
    /// one pending: only the last completes.
    void SetCurWeapon(Gun* weapon, std::shared_ptr<GunItem> gunItem);
    /// The aim solver aims `target`, or `transLookAt` for none.
    void SetAimIK(engine::Transform* target);
    /// The left hand goes to `left`; none frees it.
    void SetLeftHandIK(engine::Transform* left);
    /// Makes a gun from `original` under `trans` into `weapon` (destroying the gun it held) and gives it its item.
    void CreateWeapon(const engine::SceneObject* original, engine::Transform* trans, int index,
                      std::shared_ptr<GunItem> gunItem, engine::Ref<Gun>& weapon);
    void CreateItem(int index, std::shared_ptr<Item> item, bool isPlayer);
    void UseItem(Item* item);
    /// The point the transform's forward ray hits, or 1000 units along it.
    engine::Vector3 FireRayDir(const engine::Transform* transform) const;

    /// Whether this human's object is the player's (its tag contains "Player").
    bool IsPlayerTagged() const;

private:
    void SwitchSlot(int slot, const engine::Ref<Gun>& gun);
    /// The switch at 0.7 of "Up".
    void UpReached(engine::Ref<Gun> weapon, std::shared_ptr<GunItem> gunItem);
    /// The switch at 0.9 of "Down".
    void DownReached();
    /// The gun in hand comes to the hands ("Down") and is armed at 0.9.
    void Draw();
    /// An "Up" event is registered: a switch has not reached its 0.7 yet.
    bool SwitchPending() const;
    void EndUnarmed();
    static void ShowOnly(engine::Transform* group, int hide, int show);
};
