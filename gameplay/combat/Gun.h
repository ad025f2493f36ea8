#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/combat/Weapon.h"
#include "gameplay/data/BackpackItem.h"

#include <cstdint>
#include <memory>
#include <vector>

/// A hand gun: magazine in its item, reserve in the holder's backpack stacks, fire at a fixed interval while the
/// trigger is held, spread that grows and recovers, pooled projectiles, reload through the progress bar, and the
/// modules of its item (capacity, noise, sight, lamp).
class Gun : public Weapon
{
    ENGINE_COMPONENT(Gun, Weapon)
public:
    Gun();

    engine::RayHit _hit;
    engine::Vector3 _shakePos;
    engine::Vector3 _shakeRota;
    /// The current spread value.
    float _recoilTime = 0;
    /// Its cap: fireInterval × 10 × recoil (set at awake).
    float _recoilTimeMax = 0;
    /// Seconds held since the last AI shot that found it above 5.
    float _showBulletTime = 5;
    /// Counts shots; picks the fire clip.
    int _fireClipIndex = 0;
    /// The child "Module": muzzle, magazine, sight and light groups.
    engine::Ref<engine::Transform> _moduleParent;
    /// Reserve rounds in the holder's backpack, as last counted.
    int _surpluBullet = 0;
    /// Noise divisor: the muzzle module's value, 1 without one.
    float _noise = 1;
    std::shared_ptr<GunItem> gunItem;
    engine::Ref<engine::Transform> leftHandIK;
    /// A reload is in progress.
    bool isFilling = false;
    /// Reload time before the skill factor, seconds.
    float fillTime = 0;
    /// Magazine capacity.
    int fillBullet = 0;
    /// The gun slot (0 or 1); picks the weapon bar's counter.
    int gunIndex = 0;
    /// Projectile start speed, units/s.
    float initVel = 0;
    /// Projectile slow-down and drop factor.
    float attenuationVel = 0;
    /// Spread per unit of recoil value.
    float recoil = 0;
    /// Recoil recovery per second.
    float recoilAdjusting = 0;
    std::vector<engine::AudioClip*> fireClips;
    engine::AudioClip* notBulletClip = nullptr;
    engine::AudioClip* fillClip = nullptr;
    /// Muzzle flash; its transform is the muzzle point.
    engine::Ref<engine::ParticleSystem> fireEff;
    engine::Vector3 handPos;
    /// Euler degrees.
    engine::Vector3 handRota;
    engine::Ref<engine::Transform> bulletCaseTrans;
    BulletType bulletType = BulletType::Bullet9;
    /// Which module slots the gun has (muzzle, magazine, sight, light): 1 yes, 0 no.
    std::vector<std::uint8_t> gunModuleState = std::vector<std::uint8_t>(4, 0);

    static void DeclareFields(engine::FieldList<Gun>& f);

    void EntityOnAwake() override;
    void EntityOnUpdate() override;

    void FireStart() override;
    void Fire() override;
    void FireStop() override;
    virtual void Filling();

    void SetData(std::shared_ptr<GunItem> item);
    /// The rounds of the gun's kind in the holder's backpack now.
    int GetSurpluBullet() const;
    void ShowBulletUI();
    void SetModule(int type, int index);
    void SetNoise(const ModuleItem* moduleItem);
    void SetLight(bool state);
    /// Takes up to `num` rounds out of the holder's backpack; returns how many it took.
    int SetSurpluBullet(int num);
    void FillingEnd();
    /// Ends a reload under way (the weapon switch): the player's bar closes if this gun still owns it.
    void CancelFilling();
    /// The item's module in `type`'s slot, or null.
    const ModuleData* Module(ModuleType type) const;
    bool IsHeld() const;

private:
    void CreateBullet();
    void Recoil();
    engine::Vector3 AimPoint() const;
    engine::Vector3 Muzzle() const;
    /// A holder other than the player: FillingEnd after `seconds`, unless the reload was cancelled since.
    engine::Routine FillingAfter(float seconds, int ticket);
    int _fillingTicket = 0;
    int _aiFillingTicket = 0;
};
