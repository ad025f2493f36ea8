/*
 * Takes one pooled projectile from muzzle to hit and deals its damage. Init starts a flight that
 * OnUpdate carries on frame by frame, while BulletRay settles a shot within the call; both paths
 * hand a hit to Collider, which puts the object away and then applies bullet or shell damage by
 * `_bulletType`. Place the object and set its owner before either start, since the start point is
 * read from the transform and the owner decides what the rays ignore. EntityOnDisable ends the
 * shot, hit or miss.
 */
#include "gameplay/combat/Bullet.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "framework/managers/CoroutineManager.h"
#include "framework/managers/PoolManager.h"
#include "gameplay/actors/Character.h"
#include "gameplay/actors/Human.h"
#include "gameplay/combat/Armor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

void Bullet::OnAwake()
{
    if (engine::Transform* t = GetTransform()->Find("Bullet"))
        _bulletTrailRenderer = t->GetSceneObject()->GetComponent<engine::Trail>();
    if (engine::Transform* t = GetTransform()->Find("Shell"))
        _shellTrailRenderer = t->GetSceneObject()->GetComponent<engine::Trail>();
}

void Bullet::SetCharacter(Character* character)
{
    _character = character;
}

void Bullet::SetArmor(Armor* armor)
{
    _armor = armor;
}

namespace
{
void Show(const engine::Ref<engine::Trail>& trail, bool show)
{
    if (engine::Trail* t = trail.Get())
        t->GetSceneObject()->SetActive(show);
}
} // namespace

void Bullet::Init(int type, bool isPlayer, float initVel, float attenuation, bool isShow)
{
    _bulletType = type;
    _isPlayer = isPlayer;
    _initVel = initVel;
    _attenuation = attenuation;
    _isShow = isShow;
    _lastPos = _initPos = GetTransform()->Position();
    _velTime = 0;
    m_flying = true;
    if (type == 1)
    {
        Show(_bulletTrailRenderer, false);
        Show(_shellTrailRenderer, false);
        StartRoutine(DelayShow(_shellTrailRenderer));
    }
    else if (type == 0)
    {
        Show(_bulletTrailRenderer, false);
        Show(_shellTrailRenderer, false);
        if (_isPlayer || _isShow)
            StartRoutine(DelayShow(_bulletTrailRenderer));
    }
}

void Bullet::OnUpdate()
{
    if (!m_flying)
        return;
    const float dt = engine::Time::DeltaTime();
    _velTime += dt;
    const float t = _velTime;
    engine::Transform* transform = GetTransform();
    const engine::Vector3 forward = transform->Forward();
    // Forward speed falls as 1 / (1 + attenuation * t): 100 units/s with an attenuation of 0.5 is
    // down to 50 after 2 s. The vertical part also scales with attenuation, so zero attenuation
    // gives a straight flight at constant speed.
    const engine::Vector3 step =
        forward * (dt * _initVel / (1 + _attenuation * t)) + engine::Vector3::Up() * (dt * _attenuation * t * _gravity);
    transform->SetPosition(transform->Position() + step);
    const engine::Vector3 now = transform->Position();
    const float length = engine::Vector3::Distance(_lastPos, now);
    // A shooter's own flight skips what its aim skips (the player's body).
    const Human* shooter = dynamic_cast<const Human*>(_character.Get());
    const std::uint32_t mask = shooter ? shooter->AimMask() : engine::Physics::DefaultMask();
    // The ray covers the whole stretch moved this frame, so a fast projectile cannot jump a thin
    // wall: at 300 units/s and 60 frames a second that stretch is 5 units. Without movement there
    // is no direction to cast, hence the length test.
    if (length > 0 && engine::Physics::Raycast(_lastPos, step, _hit, length, mask))
    {
        Collider(_hit);
        // Collider has already returned the object to the pool; going on to the lifetime check
        // could push it a second time.
        return;
    }
    _lastPos = now;
    if (t > 5)
        EntityOnDisable();
}

void Bullet::BulletRay(bool isPlayer, engine::Vector3 target, float recoil)
{
    _bulletType = 0;
    _initPos = GetTransform()->Position();
    _isPlayer = isPlayer;
    _isShow = false;
    m_flying = false;
    const engine::Vector3 aim = target + engine::Random::PointInSphere() * recoil;
    const engine::Vector3 dir = aim - _initPos;
    // Nearest hit that is not the shooter's own body: a shot must never make the shooter its own target. The ray
    // goes on just past each of the shooter's colliders (one that starts inside a collider passes through it), so
    // no list of every hit is built per shot.
    const Character* shooter = _character.Get();
    constexpr float Past = 1e-3f;
    const engine::Vector3 step = dir.Normalized();
    engine::Vector3 from = _initPos;
    bool found = false;
    // The cap of 16 casts bounds the search. A zero direction, when aim and muzzle coincide, skips
    // the loop and counts as a miss.
    for (int i = 0; i < 16 && step != engine::Vector3::Zero(); ++i)
    {
        if (!engine::Physics::Raycast(from, step, _hit))
            break;
        const Character* owner = _hit.collider ? _hit.collider->GetSceneObject()->FindAbove<Character>(true) : nullptr;
        if (!shooter || owner != shooter)
        {
            // The last cast may have started beyond the muzzle, so the distance is measured again
            // from `_initPos`.
            _hit.distance = engine::Vector3::Distance(_initPos, _hit.point);
            found = true;
            break;
        }
        from = _hit.point + step * Past;
    }
    if (found)
        Collider(_hit);
    else
        EntityOnDisable(); // a miss has no flight to make: back to the pool at once
}

void Bullet::Collider(const engine::RayHit& hit)
{
    // The object is put away first, whatever its type. The handlers still read its position, owner
    // and damage, so those must survive the return to the pool.
    EntityOnDisable();
    if (_bulletType == 0)
        BulletCollider(hit);
    else if (_bulletType == 1)
        ShellCollider(hit);
}

void Bullet::EntityOnDisable()
{
    m_flying = false;
    Show(_bulletTrailRenderer, false);
    Show(_shellTrailRenderer, false);
    GetSceneObject()->SetActive(false);
    PoolManager::Instance()->Get("Bullet").Push(GetSceneObject());
}

float Bullet::ZoneFactor(const std::string& colliderName)
{
    // Names are compared exactly, so the colliders must be called just this; "spine_01" would get
    // 0.8.
    if (colliderName == "Head")
        return 3;
    if (colliderName == "Spine_01" || colliderName == "Spine_02" || colliderName == "Spine_03")
        return 1.2f;
    return 0.8f;
}

void Bullet::ShowEffect(const std::string& pool, const engine::Vector3& at, const engine::Quaternion& rotation)
{
    engine::SceneObject* effect = PoolManager::Instance()->Get(pool).Pop();
    effect->GetTransform()->SetPose(at, rotation);
    effect->SetActive(true);
    CoroutineManager::Instance()->Coroutine(Recycle(pool, effect, 3));
}

void Bullet::BulletCollider(const engine::RayHit& hit)
{
    Character* character = hit.collider ? hit.collider->GetSceneObject()->FindAbove<Character>(true) : nullptr;
    if (!character)
    {
        ShowEffect("MarsEff", hit.point, engine::Quaternion::Identity());
        return;
    }
    const float m = ZoneFactor(hit.collider->GetSceneObject()->Name());
    const float d = engine::Vector3::Distance(_initPos, GetTransform()->Position());
    Character* shooter = _character.Get();
    character->SetEnemy(shooter);
    // The loss grows evenly with distance and is total from 1000 units on. A head hit with damage
    // 30 at 250 units gives 3 * 30 * 0.75 = 67.5, cut to 67 by the cast.
    const float falloff = std::clamp(1 - d / 1000, 0.0f, 1.0f);
    character->InjuredHP(static_cast<int>(m * static_cast<float>(_damage) * falloff), _isPlayer, shooter);
    const float r = engine::Random::Between(0.0f, 360.0f);
    ShowEffect("Blood", hit.point, engine::Quaternion::FromEuler(r, r, r));
}

int Bullet::SplashDamage(float d)
{
    // Borders belong to the nearer band: exactly 4 falls to the draw between 50 and 70, exactly 2
    // to the full 100.
    if (d > 4)
        return engine::Random::Between(30, 50);
    if (d > 3)
        return engine::Random::Between(50, 70);
    if (d > 2)
        return engine::Random::Between(70, 100);
    return 100;
}

void Bullet::ShellCollider(const engine::RayHit& hit)
{
    Character* shooter = _character.Get();
    Armor* armorHit = nullptr;
    // Tag and component must both sit on the collider's own object; parents are not searched,
    // unlike for characters.
    if (hit.collider && hit.collider->GetSceneObject()->Tag() == "Armor")
        armorHit = hit.collider->GetSceneObject()->GetComponent<Armor>();
    if (armorHit)
    {
        armorHit->SetAttackArmor(_armor.Get());
        armorHit->SetAttackTeam(shooter);
        armorHit->InjuredHP(_damage, _isPlayer, shooter);
    }
    ShowEffect(armorHit ? "Explosion2" : "Explosion1", hit.point, engine::Quaternion::Identity());
    const engine::Vector3 from = GetTransform()->Position();
    // The blast hurts characters only; a vehicle takes just the direct hit above. `hurt` lets a
    // character with several colliders be hurt once, and the shooter is not exempt.
    std::vector<const Character*> hurt;
    for (const engine::RayHit& h : engine::Physics::SweepSphereEvery(from, 5, engine::Vector3::One()))
    {
        engine::SceneObject* object = h.collider ? h.collider->GetSceneObject() : nullptr;
        Character* character = object ? object->FindAbove<Character>(true) : nullptr;
        if (!character || std::find(hurt.begin(), hurt.end(), character) != hurt.end())
            continue;
        hurt.push_back(character);
        const float d = engine::Vector3::Distance(from, object->GetTransform()->Position());
        character->SetArmor(_armor.Get());
        character->InjuredHP(SplashDamage(d), _isPlayer, shooter);
    }
}

// The coroutine holds its own pool name and object reference, since the caller has long returned
// after the wait; an object gone by then is skipped.
engine::Routine Bullet::Recycle(std::string pool, engine::Ref<engine::SceneObject> obj, float time)
{
    co_await engine::Wait(time);
    if (engine::SceneObject* o = obj.Get())
    {
        o->SetActive(false);
        PoolManager::Instance()->Get(pool).Push(o);
    }
}

engine::Routine Bullet::DelayShow(engine::Ref<engine::Trail> trail)
{
    co_await engine::EndOfFrame();
    if (engine::Trail* t = trail.Get())
    {
        // Clearing comes before showing, or the trail could draw a streak from where the pooled
        // object was last used to the new muzzle.
        t->Clear();
        t->GetSceneObject()->SetActive(true);
    }
}
