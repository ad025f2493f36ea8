#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/util/Callbacks.h"
#include "framework/world/WorldEntity.h"

#include <string>

class Human;

/// Base of a hand weapon held by a human.
class Weapon : public WorldEntity
{
    ENGINE_COMPONENT(Weapon, WorldEntity)
public:
    /// The holder.
    engine::Ref<Human> _character;
    /// Held by the player.
    bool _isPlayer = false;
    /// Raised and ready: set by Down, cleared by Up and Init.
    bool _canFire = false;
    /// Seconds since the last shot.
    float _curFireTime = 10;
    /// The trigger is held.
    bool isFire = false;
    std::string weaponName;
    /// Base damage per shot.
    int damage = 0;
    /// Seconds between shots.
    float fireInterval = 0;
    engine::Ref<engine::Transform> aimTarget;

    static void DeclareFields(engine::FieldList<Weapon>& f);

    void EntityOnUpdate() override;

    virtual void Init();
    virtual void FireStart() { isFire = true; }
    virtual void Fire() {}
    virtual void FireStop() { isFire = false; }
    /// Lowered: the holder's arm IK off, no firing, then `action`.
    virtual void Up(OnVoid<> action);
    /// Raised: the holder's arm IK fades in, firing allowed, then `action`.
    virtual void Down(OnVoid<> action);

    void SetCharacter(Human* character) { _character = character; }
    void SetPlayer(bool isPlayer) { _isPlayer = isPlayer; }
    void SetFireState(bool state) { _canFire = state; }
    /// Switch the holder's aim and full-body solvers on or off.
    void SetIKTrue();
    void SetIKFalse();
};
