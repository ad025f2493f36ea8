/*
 * Runs a pooled grenade through hand, flight, explosion and return to the pool, with Delay timing
 * the steps between them. Use puts it in the hand, Throw releases it half a second later and
 * lights a 3 s fuse, and either a vehicle contact or Boom sets it off. Both ways check `exploded`,
 * which allows one explosion per Use, and both end in Recycle 3 s later. The thrower and
 * `isPlayer` must be set before Use, because the later phases read them for aim, solvers and
 * damage.
 */
#include "gameplay/combat/Antitank.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "framework/managers/CoroutineManager.h"
#include "framework/managers/PoolManager.h"
#include "gameplay/actors/Human.h"
#include "gameplay/combat/Armor.h"
#include "gameplay/combat/Bullet.h"

#include <algorithm>
#include <vector>

void Antitank::DeclareFields(engine::FieldList<Antitank>& f)
{
    f.Add<&Antitank::_damage>("_damage");
    f.Add<&Antitank::exploded>("exploded", engine::FieldFlags::RuntimeOnly);
}

void Antitank::OnAwake()
{
    _rigidbody = GetSceneObject()->GetComponent<engine::RigidBody>();
}

// `callback` is taken by value because the coroutine outlives the call that started it; the copy
// is still there after the wait.
engine::Routine Antitank::Delay(float time, OnVoid<> callback)
{
    co_await engine::Wait(time);
    if (callback)
        callback();
}

void Antitank::Use()
{
    // A pooled grenade still carries `exploded` from its last flight; without the reset its
    // contacts and its fuse would both be ignored.
    exploded = false;
    held = true;
    Human* thrower = character.Get();
    if (thrower && thrower->animator)
        thrower->animator->RaiseTrigger("Throw");
    engine::Transform* t = GetTransform();
    t->SetParent(thrower ? thrower->transCurWeapon.Get() : nullptr, false);
    t->SetLocalPosition({0.081f, 0.055f, 0.02f});
    t->SetLocalEulerAngles({0, 0, 90});
    GetSceneObject()->SetActive(true);
    if (engine::RigidBody* body = _rigidbody.Get())
    {
        // Clears the speed left from the last throw and makes the body kinematic, so that physics
        // does not pull it out of the hand.
        body->SetVelocity(engine::Vector3::Zero());
        body->SetUseGravity(false);
        body->SetKinematic(true);
    }
    SetIKFalse();
    engine::Ref<Antitank> self = this;
    StartRoutine(Delay(0.5f,
                       [self]
                       {
                           if (Antitank* g = self.Get())
                               g->Throw();
                       }));
    // The solvers come back even when the grenade explodes (and is put away) before then.
    engine::Ref<Human> who = character;
    CoroutineManager::Instance()->Coroutine(Delay(1, [who] { Solvers(who.Get(), true); }));
}

void Antitank::Throw()
{
    held = false;
    engine::Transform* t = GetTransform();
    t->SetParent(nullptr, true);
    Human* thrower = character.Get();
    engine::Transform* eye = thrower ? thrower->FireTrans() : nullptr;
    if (eye && thrower)
        t->LookAt(thrower->FireRayDir(eye));
    if (engine::RigidBody* body = _rigidbody.Get())
    {
        // The body must stop being kinematic before the impulse, as forces do not move a kinematic
        // body. The impulse of 50 is divided by the mass: a body of mass 2 leaves at 25 units/s.
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->AddForce(t->Forward() * 50.0f, engine::ForceKind::Impulse);
        body->SetAngularVelocity({100, 0, 0});
    }
    engine::Ref<Antitank> self = this;
    // The fuse runs on the manager, not on the grenade, whose object is inactive after a contact
    // explosion. In that case Boom finds `exploded` set and does nothing.
    CoroutineManager::Instance()->Coroutine(Delay(3,
                                                  [self]
                                                  {
                                                      if (Antitank* g = self.Get())
                                                          g->Boom();
                                                  }));
}

void Antitank::OnContactBegin(const engine::Collision& collision)
{
    if (held || exploded)
        return;
    // Each touch after the throw cuts the speed to a fifth, from 50 to 10 for instance. Ground and
    // walls do no more than this; only an object tagged "Armor" sets the grenade off.
    if (engine::RigidBody* body = _rigidbody.Get())
        body->SetVelocity(body->Velocity() / 5.0f);
    if (!collision.sceneObject || collision.sceneObject->Tag() != "Armor")
        return;
    Human* thrower = character.Get();
    if (Armor* armor = collision.sceneObject->GetComponent<Armor>())
    {
        armor->SetAttackTeam(thrower);
        armor->InjuredHP(_damage, isPlayer, thrower);
    }
    const engine::Vector3 at = collision.contacts.empty() ? GetTransform()->Position() : collision.contacts[0].point;
    if (engine::SceneObject* eff = PoolManager::Instance()->Get("Explosion2").Pop())
    {
        eff->GetTransform()->SetPosition(at);
        eff->SetActive(true);
        CoroutineManager::Instance()->Coroutine(Bullet::Recycle("Explosion2", eff, 3));
    }
    RangAttack();
    exploded = true;
    GetSceneObject()->SetActive(false);
    engine::Ref<Antitank> self = this;
    // A contact comes no earlier than the throw, so this return cannot precede the fuse. A touch 1
    // s after the throw recycles at 4 s, while the fuse ran out at 3 s. With a shorter wait an old
    // fuse could set off a grenade already in use again.
    CoroutineManager::Instance()->Coroutine(Delay(3,
                                                  [self]
                                                  {
                                                      if (Antitank* g = self.Get())
                                                          g->Recycle();
                                                  }));
}

void Antitank::Boom()
{
    if (exploded)
        return;
    exploded = true;
    if (engine::SceneObject* eff = PoolManager::Instance()->Get("Explosion1").Pop())
    {
        eff->GetTransform()->SetPosition(GetTransform()->Position());
        eff->SetActive(true);
        CoroutineManager::Instance()->Coroutine(Bullet::Recycle("Explosion1", eff, 3));
    }
    engine::Ref<Antitank> self = this;
    CoroutineManager::Instance()->Coroutine(Delay(3,
                                                  [self]
                                                  {
                                                      if (Antitank* g = self.Get())
                                                          g->Recycle();
                                                  }));
    RangAttack();
    GetSceneObject()->SetActive(false);
}

void Antitank::RangAttack()
{
    const engine::Vector3 from = GetTransform()->Position();
    Human* thrower = character.Get();
    // One character can have several colliders in the sweep; `hurt` drops the repeats, so the
    // damage is not multiplied. The distance is taken to the object of the first collider
    // reported, and the thrower is not exempt.
    std::vector<const Character*> hurt;
    for (const engine::RayHit& h : engine::Physics::SweepSphereEvery(from, 5, engine::Vector3::One()))
    {
        engine::SceneObject* object = h.collider ? h.collider->GetSceneObject() : nullptr;
        Character* target = object ? object->FindAbove<Character>(true) : nullptr;
        if (!target || std::find(hurt.begin(), hurt.end(), target) != hurt.end())
            continue;
        hurt.push_back(target);
        const float d = engine::Vector3::Distance(from, object->GetTransform()->Position());
        target->SetEnemy(thrower);
        target->InjuredHP(Bullet::SplashDamage(d), isPlayer, thrower);
    }
}

void Antitank::Recycle()
{
    GetSceneObject()->SetActive(false);
    PoolManager::Instance()->Get("antitank").Push(GetSceneObject());
}

void Antitank::Solvers(Human* thrower, bool on)
{
    if (!thrower)
        return;
    if (thrower->ikAim)
        thrower->ikAim->SetEnabled(on);
    if (thrower->ikFullBodyBiped)
        thrower->ikFullBodyBiped->SetEnabled(on);
}

void Antitank::SetIKFalse()
{
    Solvers(character.Get(), false);
}

void Antitank::SetIKTrue()
{
    Solvers(character.Get(), true);
}
