#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "framework/util/Callbacks.h"

class Human;

/// A thrown anti-tank grenade: held half a second, thrown along the thrower's aim, exploding on touching a vehicle
/// or 3 s after the throw, hurting vehicles by a fixed amount and characters around by distance bands. Pooled as
/// "antitank". While held it is kinematic, so it touches nothing in the hand.
class Antitank : public engine::Script
{
    ENGINE_COMPONENT(Antitank, engine::Script)
public:
    engine::Ref<engine::RigidBody> _rigidbody;
    /// Damage a vehicle takes on contact.
    int _damage = 100;
    engine::Ref<Human> character;
    bool isPlayer = false;
    /// Exploded since the last Use; run time only.
    bool exploded = false;
    /// In the thrower's hand: contacts are ignored until the throw. Run time only.
    bool held = false;

    static void DeclareFields(engine::FieldList<Antitank>& f);

    /// The hand-held phase: the throw animation, the grenade in the hand, the solvers off until 1 s.
    void Use();
    void Throw();
    /// The fuse's explosion, unless the grenade already exploded.
    void Boom();
    /// The blast: band damage to every character the radius-5 sweep touches, once each.
    void RangAttack();
    void Recycle();
    void SetIKFalse();
    void SetIKTrue();
    /// Waits `time` seconds, then runs `callback` once.
    static engine::Routine Delay(float time, OnVoid<> callback);

protected:
    /// The thrower's aim and full-body solvers on or off; none does nothing.
    static void Solvers(Human* thrower, bool on);
    void OnAwake() override;
    void OnContactBegin(const engine::Collision& collision) override;
};
