#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "framework/util/Callbacks.h"
#include "gameplay/combat/InteractionItem.h"

#include <functional>
#include <vector>

namespace engine
{
class Sprite;
}
class Character;
class Human;
class Player;
class Armor;

/// One weapon seat of a vehicle: its gunner, its gun's state and the points the gunner's camera and aim use. Its
/// place in the vehicle's `armorWeapons` is its seat number and must equal `index`.
class ArmorWeapon
{
public:
    ArmorWeapon() = default;
    /// The gunner, or none while the seat is free.
    engine::Ref<Human> character;
    /// The seat's number: its button on the seat panel.
    int index = 0;
    /// Damage of each projectile fired from the seat.
    int damage = 0;
    /// Seconds since the last shot.
    float curFireTime = 10;
    /// Least seconds between shots.
    float fireInterval = 0;
    /// Shells loaded (cannon seats) and the most a cannon holds.
    int curBullet = 0;
    int maxBullet = 0;
    /// Cannon: progress of the shell being loaded; machine gun: heat.
    float curOverheating = 0;
    /// Loading, heating and cooling rate, per second.
    float addOverheating = 0.1f;
    float maxOverheating = 1;
    bool isFire = false;
    bool isPlayer = false;
    /// The seat drives the vehicle.
    bool canControl = false;
    OnVoid<ArmorWeapon*> onFireStart;
    OnVoid<ArmorWeapon*> onFire;
    OnVoid<ArmorWeapon*> onFireStop;
    /// Anchored position of the seat's button on the seat panel.
    engine::Vector2 iconPos;
    /// Aim limits (min, max), degrees.
    engine::Vector2 limitX;
    engine::Vector2 limitY;
    engine::Ref<engine::Transform> cameraLookAt;
    engine::Ref<engine::Transform> cameraDef;
    engine::Ref<engine::Transform> cameraAim;
    /// The turning part; its backward direction is the recoil's.
    engine::Ref<engine::Transform> mainBody;
    /// The elevating part; may be `mainBody` itself.
    engine::Ref<engine::Transform> viceBody;
    /// Where a gunner leaving the seat is put.
    engine::Ref<engine::Transform> outPos;
    engine::AudioClip* fireClip = nullptr;
    /// Muzzle flash; its transform is the muzzle.
    engine::Ref<engine::ParticleSystem> fireEff;
    /// Weapon-bar children that stand for the seat's weapon.
    std::vector<int> uiIndexs;

    static void DeclareFields(engine::FieldList<ArmorWeapon>& f);
};

/// A vehicle: an interactable with hit points and an ordered list of weapon seats, hurt by shells and anti-tank
/// grenades. A destroyed vehicle shows its destruction object, hurts its crew and refuses new users.
class Armor : public InteractionItem
{
    ENGINE_COMPONENT(Armor, InteractionItem)
public:
    Armor() { openTime = 1; }

    int _targetPosIndex = 0;
    engine::Vector3 _targetPos;
    std::vector<engine::Vector3> _targetPosArr;
    /// Run when a soldier takes a seat, and when one leaves; each holds the seat panel's refresh while the player is
    /// aboard.
    std::vector<OnVoid<>> _onShowListen;
    std::vector<OnVoid<>> _onHiddenListen;
    engine::RayHit _hit;
    OnVoid<float> _injuredUICallback;
    engine::Ref<engine::AudioSource> audioSource;
    int hp = 0;
    int maxHP = 0;
    int attackDistance = 0;
    /// Drive factor, also the brake torque of a standing tank.
    float moveSpeed = 0;
    /// Turn factor.
    float rotaSpeed = 0;
    engine::Sprite* armorIcon = nullptr;
    /// A boarding player or soldier is placed under it.
    engine::Ref<engine::Transform> armorBody;
    engine::Ref<engine::SceneObject> tankLight;
    /// Shown when the vehicle is destroyed.
    engine::Ref<engine::SceneObject> dieObj;
    /// The seats; a seat's place here is its number.
    std::vector<ArmorWeapon> armorWeapons;
    /// Vehicles from which this one removes itself when destroyed.
    std::vector<engine::Ref<Armor>> armors;

    static void DeclareFields(engine::FieldList<Armor>& f);

    void EntityOnAwake() override;
    /// Every seat's time since its last shot grows by the frame time.
    void EntityOnUpdate() override;

    /// Whole again: full hit points, the destruction object hidden.
    virtual void Init();
    /// Damage by `character` (none for no attacker); `isPlayer` when the player dealt it.
    virtual void InjuredHP(int value, bool isPlayer, Character* character);
    virtual void SetAttackTeam(Character* character) { (void)character; }
    virtual void SetAttackArmor(Armor* armor) { (void)armor; }
    virtual void FireStart(ArmorWeapon* armorWeapon);
    virtual void FireStop(ArmorWeapon* armorWeapon);
    /// Hands `armorWeapon` to the player; the vehicle classes do it.
    virtual void PlayerChangeWeapon(Player* player, ArmorWeapon* armorWeapon)
    {
        (void)player;
        (void)armorWeapon;
    }
    /// Seats `robot` (a soldier) in `armorWeapon`.
    virtual void RobotChangeWeapon(Human* robot, ArmorWeapon* armorWeapon);
    /// Weather kind 3 shows the lamp.
    virtual void SetLight(int weatherType);

    /// Hit points are gone.
    bool IsDestroyed() const { return hp <= 0; }
    /// Taken seats white and free seats grey on the seat panel.
    void ShowArmorIcon();
    void HiddenArmorIcon();
    /// Shows or hides the weapon-bar buttons of the seat.
    static void SetUIWeaponState(const ArmorWeapon* armorWeapon, bool state);
    /// The seat `armorWeapon` points into, or -1.
    int SeatOf(const ArmorWeapon* armorWeapon) const;
    static Character* FindCharacter(engine::Transform* trans);
    /// Degrees between `self`'s forward and the direction to the target, negative to its right.
    static float EnemyAngle(const engine::Transform* self, const engine::Transform* target);
    static float EnemyAngle(const engine::Transform* self, engine::Vector3 target);
    /// The point a forward ray from `forwardDis` ahead hits, or 1000 ahead of the vehicle.
    engine::Vector3 CameraTarger(float forwardDis);
    void SetTargetPos(engine::Vector3 pos) { _targetPos = pos; }
    void SetTargetPos(std::vector<engine::Vector3> pos) { _targetPosArr = std::move(pos); }

    /// The seat panel's refresh that boarding puts into both listener lists, found again by its type on leaving.
    struct PanelRefresh
    {
        Armor* armor;
        void operator()() const
        {
            armor->ShowArmorIcon();
            armor->HiddenArmorIcon();
        }
    };

protected:
    static void RunListeners(const std::vector<OnVoid<>>& listeners);
};
