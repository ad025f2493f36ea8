#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Trail.h"

#include <string>

class Character;
class Armor;

/// The pooled projectile of every gun and cannon: kind 0 a bullet that hurts the character it hits by hit zone and
/// distance, kind 1 a shell that hurts the vehicle it hits and splashes the characters around. It flies as a
/// simulated projectile with a ray along each frame's step, or resolves at once as a hit-scan ray.
class Bullet : public engine::Script
{
    ENGINE_COMPONENT(Bullet, engine::Script)
public:
    engine::Ref<engine::Trail> _bulletTrailRenderer;
    engine::Ref<engine::Trail> _shellTrailRenderer;
    engine::RayHit _hit;
    /// Start speed, units/s.
    float _initVel = 0;
    /// Slow-down and drop factor.
    float _attenuation = 0;
    float _gravity = -9.8f;
    engine::Vector3 _lastPos;
    engine::Vector3 _initPos;
    /// Seconds of flight.
    float _velTime = 0;
    /// 0 bullet, 1 shell.
    int _bulletType = 0;
    bool _isPlayer = false;
    bool _isShow = false;
    int _damage = 0;
    /// The shooter.
    engine::Ref<Character> _character;
    /// The vehicle that fired it, or none.
    engine::Ref<Armor> _armor;

    void Init(int type, bool isPlayer, float initVel, float attenuation, bool isShow);
    /// The hit-scan shot toward `target` with a spread of `recoil`.
    void BulletRay(bool isPlayer, engine::Vector3 target, float recoil);
    void SetDamage(int damage) { _damage = damage; }
    void SetCharacter(Character* character);
    void SetArmor(Armor* armor);
    /// A hit: back to the pool, then the bullet or shell effect.
    void Collider(const engine::RayHit& hit);
    /// Hides the projectile and both tracers and gives it back to the pool "Bullet".
    void EntityOnDisable();

    /// Waits `time`, then hides `obj` and gives it back to the pool `pool`.
    static engine::Routine Recycle(std::string pool, engine::Ref<engine::SceneObject> obj, float time);
    static engine::Routine DelayShow(engine::Ref<engine::Trail> trail);
    /// The zone multiplier of a collider object's name.
    static float ZoneFactor(const std::string& colliderName);
    /// The splash damage at distance `d` (random within its band).
    static int SplashDamage(float d);

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    void BulletCollider(const engine::RayHit& hit);
    void ShellCollider(const engine::RayHit& hit);
    static void ShowEffect(const std::string& pool, const engine::Vector3& at, const engine::Quaternion& rotation);
    bool m_flying = false;
};
