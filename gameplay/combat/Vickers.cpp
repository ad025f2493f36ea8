/*
 * Fires pooled bullets from an emplaced gun and tracks its heat. Overheating advances the shot
 * timer and moves the heat up or down with the trigger; Fire reads both and returns early unless
 * the interval has passed, the trigger is held and the heat is below the maximum.
 */
#include "gameplay/combat/Vickers.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/managers/PoolManager.h"
#include "gameplay/actors/Human.h"
#include "gameplay/combat/Bullet.h"
#include "gameplay/combat/StaticFunc.h"
#include "ui/hud/UIWeapon.h"

#include <algorithm>

void Vickers::EntityOnAwake()
{
    PointWeapon::EntityOnAwake();
    _shakePos = {0.02f, 0.02f, 0};
}

void Vickers::Overheating()
{
    const float dt = engine::Time::DeltaTime();
    curFireTime += dt;
    const float step = addOverheating * dt;
    // Heat rises and falls at the same rate. With addOverheating 20 and maxOverheating 100, a cold
    // gun reaches its limit after 5 seconds of held trigger and needs 5 seconds released to cool
    // fully.
    if (isFire)
        curOverheating = std::min(curOverheating + step, maxOverheating);
    else
        curOverheating = std::max(curOverheating - step, 0.0f);
    if (_isPlayer && maxOverheating > 0)
        if (UIWeapon* bar = UIWeapon::Instance())
            bar->SetPointWeaponFilling(curOverheating / maxOverheating);
}

void Vickers::Fire()
{
    if (curFireTime < fireInterval || !isFire || curOverheating >= maxOverheating)
        return;
    // The muzzle is the fire effect's transform. This test comes before the timer reset, so a gun
    // without the effect spends no interval.
    engine::Transform* muzzle = fireEff ? fireEff->GetTransform() : nullptr;
    if (!muzzle)
        return;
    curFireTime = 0;
    if (audioSource && fireClip)
        audioSource->PlayOverlay(fireClip);
    fireEff->Play();
    Human* gunner = _character.Get();
    engine::Transform* source = muzzle;
    if (_isPlayer && gunner)
    {
        if (engine::Transform* look = cameraLookAt.Get())
            StaticFunc::ShakePos(look, _shakePos, fireInterval);
        if (engine::Transform* eye = gunner->FireTrans())
            source = eye;
    }
    const engine::Vector3 aim = gunner ? gunner->FireRayDir(source) : muzzle->Position() + muzzle->Forward() * 1000.0f;
    engine::SceneObject* object = PoolManager::Instance()->Get("Bullet").Pop();
    // With no bullet to be had, the sound, the flash and the interval are already spent.
    if (!object)
        return;
    object->GetTransform()->SetPosition(muzzle->Position());
    object->GetTransform()->SetRotation(engine::Quaternion::Facing(muzzle->Forward(), aim));
    object->SetActive(true);
    if (Bullet* bullet = object->GetComponent<Bullet>())
    {
        bullet->Init(0, _isPlayer, 500, 1, true);
        bullet->SetCharacter(gunner);
        bullet->SetDamage(damage);
    }
}
