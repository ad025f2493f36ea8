/*
 * Fires, reloads and fits out a hand gun for the player or an AI soldier. FireStart either arms
 * the trigger or begins a reload, and Fire then spends a round, launches a pooled projectile and
 * adds recoil, while EntityOnUpdate advances the shot timer and lets the spread recover. Filling
 * waits on the progress bar for the player and on a routine for others, and both end in
 * FillingEnd, which moves rounds from the backpack to the item. The loaded count lives in gunItem,
 * so it stays with the item and not with the gun object.
 */
#include "gameplay/combat/Gun.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/managers/CoroutineManager.h"
#include "framework/managers/PoolManager.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/combat/Bullet.h"
#include "ui/hud/UIFalling.h"
#include "ui/hud/UIReticle.h"
#include "ui/hud/UIWeapon.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/popups/UIHint.h"

#include <algorithm>
#include <string>

Gun::Gun()
{
    // Starts well past a normal fireInterval, so the first shot need not wait; from then on Fire
    // resets it to 0.
    _curFireTime = 10;
}

void Gun::DeclareFields(engine::FieldList<Gun>& f)
{
    f.Add<&Gun::leftHandIK>("leftHandIK");
    f.Add<&Gun::fillTime>("fillTime");
    f.Add<&Gun::fillBullet>("fillBullet");
    f.Add<&Gun::initVel>("initVel");
    f.Add<&Gun::attenuationVel>("attenuationVel");
    f.Add<&Gun::recoil>("recoil");
    f.Add<&Gun::recoilAdjusting>("recoilAdjusting");
    f.Add<&Gun::fireClips>("fireClips");
    f.Add<&Gun::notBulletClip>("notBulletClip");
    f.Add<&Gun::fillClip>("fillClip");
    f.Add<&Gun::fireEff>("fireEff");
    f.Add<&Gun::handPos>("handPos");
    f.Add<&Gun::handRota>("handRota");
    f.Add<&Gun::bulletCaseTrans>("bulletCaseTrans");
    f.Add<&Gun::bulletType>("bulletType");
    f.Add<&Gun::gunModuleState>("gunModuleState");
}

void Gun::EntityOnAwake()
{
    // With fireInterval 0.1 and recoil 2 the cap is 0.1 * 10 * 2 = 2. It is computed once, so a
    // later change to either value does not move it.
    _recoilTimeMax = fireInterval * 10 * recoil;
    if (engine::Transform* module = GetTransform()->Find("Module"))
        _moduleParent = module;
    // FireStart reads entry 1 without a bounds check, so a shorter list set from outside is padded
    // with 0, meaning no such slot.
    gunModuleState.resize(4, 0);
}

// Compares items, not gun objects: a gun without an item is not held, even if the holder's current
// item is also null.
bool Gun::IsHeld() const
{
    const Human* holder = _character.Get();
    return holder && gunItem && holder->curGunItem == gunItem;
}

void Gun::EntityOnUpdate()
{
    // Timers stand still while the gun is put away: cooldown and spread resume where they stopped
    // when it is drawn again.
    if (!IsHeld())
        return;
    const float dt = engine::Time::DeltaTime();
    _curFireTime += dt;
    _recoilTime = engine::Scalar::StepToward(_recoilTime, 0, recoilAdjusting * dt);
    if (_isPlayer)
        if (UIReticle* reticle = UIReticle::Instance())
            reticle->SetSize(recoil * _recoilTime);
    _showBulletTime += dt;
}

// The pointer belongs to the fitted module item, so use it at once and don't keep it across a
// module or item change.
const ModuleData* Gun::Module(ModuleType type) const
{
    if (!gunItem)
        return nullptr;
    const auto slot = static_cast<std::size_t>(type);
    if (slot >= gunItem->moduleItems.size() || !gunItem->moduleItems[slot])
        return nullptr;
    return gunItem->moduleItems[slot]->moduleData.get();
}

void Gun::FireStart()
{
    // A gun that has a magazine slot but no magazine fitted cannot fire or reload from the
    // trigger; other holders are stopped too, just without the hint.
    if (gunModuleState[1] && !Module(ModuleType::Magazine))
    {
        if (_isPlayer)
            if (UIHint* hint = UIHint::Instance())
                hint->Show2("未装备弹夹");
        return;
    }
    // Counted now, not when the gun was equipped: rounds sold, moved or spent by the other gun since then are gone.
    _surpluBullet = GetSurpluBullet();
    const int magazine = gunItem ? gunItem->cartridgeBullet : 0;
    Human* holder = _character.Get();
    if (_surpluBullet == 0 && magazine == 0 && holder && holder->audioSource && notBulletClip)
        holder->audioSource->PlayOverlay(notBulletClip);
    if (!_canFire)
        return;
    // An empty magazine turns this pull into a reload and does not set isFire, so firing after the
    // reload needs another FireStart.
    if (magazine <= 0)
        Filling();
    else
        isFire = true;
}

void Gun::Fire()
{
    if (isFilling || !isFire || _curFireTime < fireInterval || !gunItem)
        return;
    // Set to zero instead of reduced by the interval, so time beyond the interval is dropped and a
    // slow frame does not earn extra shots.
    _curFireTime = 0;
    _fireClipIndex += 1;
    gunItem->cartridgeBullet -= 1;
    if (engine::ParticleSystem* flash = fireEff.Get())
        flash->Play();
    Human* holder = _character.Get();
    if (holder)
    {
        if (!fireClips.empty() && holder->audioSource)
        {
            // The index was raised before this pick, so three clips play in the order 1, 2, 0. The
            // modulo would fail on an empty list, hence the check above.
            engine::AudioClip* clip = fireClips[static_cast<std::size_t>(_fireClipIndex) % fireClips.size()];
            if (clip)
                holder->audioSource->PlayOverlay(clip, 1 / _noise);
        }
        // Both the shot's volume and the holder's noise are divided by _noise: a value of 4 gives
        // volume 0.25 and noise 0.5.
        holder->noise = 2 / _noise;
    }
    // The projectile is made before Recoil, so a shot flies with the spread left by earlier ones,
    // and a shot from rest has none.
    CreateBullet();
    Recoil();
    ShowBulletUI();
    // The last round releases the trigger; the next FireStart then finds the magazine empty and
    // reloads.
    if (gunItem->cartridgeBullet <= 0)
        FireStop();
}

void Gun::FireStop()
{
    Weapon::FireStop();
    if (_isPlayer)
        if (Player* player = dynamic_cast<Player*>(_character.Get()))
            if (player->playerRotaComponent)
                player->playerRotaComponent->AdjustingView();
}

engine::Vector3 Gun::Muzzle() const
{
    const engine::ParticleSystem* flash = fireEff.Get();
    return flash ? flash->GetTransform()->Position() : GetTransform()->Position();
}

// Returns a world point, not a direction: CreateBullet subtracts the muzzle from it. Without a
// fire transform it lies 1000 units ahead of the muzzle.
engine::Vector3 Gun::AimPoint() const
{
    Human* holder = _character.Get();
    engine::Transform* from = holder ? holder->FireTrans() : nullptr;
    if (!from)
        return Muzzle() + GetTransform()->Forward() * 1000.0f;
    return holder->FireRayDir(from);
}

namespace
{
engine::Routine ReturnCase(engine::Ref<engine::SceneObject> shell)
{
    co_await engine::Wait(1);
    // The case may have been destroyed during the wait, so the reference is resolved only now. It
    // is hidden before it goes back, so the pool does not hold a visible case.
    if (engine::SceneObject* o = shell.Get())
    {
        o->SetActive(false);
        PoolManager::Instance()->Get("BulletCase").Push(o);
    }
}
} // namespace

void Gun::CreateBullet()
{
    Human* holder = _character.Get();
    const engine::Vector3 muzzle = Muzzle();
    const engine::Vector3 aim = AimPoint();
    // The random offset is added to the full vector to the aim point, not to a unit direction.
    // With _recoilTime 0.5 and recoil 2 the scale is 1, and the same offset turns the shot far
    // less at 100 units than at 10.
    const engine::Vector3 dir = (aim - muzzle) + engine::Random::PointInSphere() * (_recoilTime * recoil);
    engine::SceneObject* object = PoolManager::Instance()->Get("Bullet").Pop();
    const engine::Vector3 up = fireEff ? fireEff->GetTransform()->Forward() : engine::Vector3::Up();
    object->GetTransform()->SetPose(muzzle, engine::Quaternion::Facing(dir, up));
    object->SetActive(true);
    if (Bullet* bullet = object->GetComponent<Bullet>())
    {
        // Shooter and damage must be set before the launch below, because BulletRay resolves its
        // hit at once and would use the values of the bullet's previous flight.
        bullet->_character = holder;
        const int level = holder ? holder->skillData->shenQiangShouLv : 0;
        // Each skill level adds a tenth and the fraction is cut off: damage 25 at level 1 gives
        // 27.5, dealt as 27.
        bullet->_damage = static_cast<int>(static_cast<float>(damage) * (1 + 0.1f * static_cast<float>(level)));
        if (_isPlayer)
            bullet->Init(0, true, initVel, attenuationVel, _showBulletTime > 5);
        else
        {
            // Other holders shoot at the target's body, whatever their own aim ray meets; without
            // a target or a body the aim point is used.
            Character* target = holder ? holder->targetCharacter.Get() : nullptr;
            const engine::Vector3 at = target && target->transBody ? target->transBody->Position() : aim;
            bullet->BulletRay(false, at, _recoilTime);
        }
    }
    engine::SceneObject* shell = PoolManager::Instance()->Get("BulletCase").Pop();
    shell->SetActive(true);
    if (engine::ParticleSystem* particles = shell->GetComponent<engine::ParticleSystem>())
        particles->Play();
    if (engine::Transform* at = bulletCaseTrans.Get())
        shell->GetTransform()->SetPose(at->Position(), at->Rotation());
    CoroutineManager::Instance()->Coroutine(ReturnCase(shell));
}

void Gun::Recoil()
{
    Human* holder = _character.Get();
    if (_isPlayer)
    {
        if (holder && holder->recoil)
            holder->recoil->Fire(1);
        Player* player = dynamic_cast<Player*>(holder);
        PlayerRotaComponent* look = player ? player->playerRotaComponent : nullptr;
        // Aiming stops the spread from growing but not the view kick below. With fireInterval 0.1,
        // recoil 2 and a 0.02 s frame, a shot adds 0.1 * 2 * 0.02 * 100 = 0.4.
        if (!look || !look->isAim)
            _recoilTime += fireInterval * recoil * engine::Time::DeltaTime() * 100;
        if (look)
            look->AddView(0, fireInterval);
    }
    else
    {
        if (_showBulletTime > 5)
            _showBulletTime = 0;
        _recoilTime += fireInterval;
    }
    // std::clamp needs an upper bound no lower than the lower one, so a negative cap is raised to
    // 0.
    _recoilTime = std::clamp(_recoilTime, 0.0f, std::max(_recoilTimeMax, 0.0f));
}

void Gun::Filling()
{
    _surpluBullet = GetSurpluBullet();
    const int magazine = gunItem ? gunItem->cartridgeBullet : 0;
    // Refuses a second reload while one runs, a reload without reserve, and one for a full
    // magazine.
    if (isFilling || _surpluBullet <= 0 || magazine >= fillBullet)
        return;
    isFilling = true;
    Human* holder = _character.Get();
    const int level = holder ? holder->skillData->kuaiQiangShouLv : 0;
    // Each skill level takes 5% off: a 2 s reload at level 4 lasts 2 * 0.8 = 1.6 s.
    const float seconds = fillTime * (1 - 0.05f * static_cast<float>(level));
    if (!_isPlayer)
    {
        // No progress bar for a soldier: the reload completes on the gun's own clock.
        StartRoutine(FillingAfter(seconds, ++_aiFillingTicket));
        return;
    }
    UIFalling* bar = UIFalling::Instance();
    if (!bar)
        return;
    engine::Ref<Gun> self = this;
    // The bar is shared with the interactables' opening: a takeover must end this reload, or the gun would wait
    // for a completion that never comes.
    _fillingTicket = bar->Show(
        seconds,
        [self]
        {
            if (Gun* gun = self.Get())
                gun->FillingEnd();
        },
        [self]
        {
            if (Gun* gun = self.Get())
                gun->isFilling = false;
        });
}

void Gun::FillingEnd()
{
    isFilling = false;
    _fillingTicket = 0;
    // Counted again because the stacks may have changed during the wait. If nothing can be taken
    // now, the magazine is left as it was.
    _surpluBullet = GetSurpluBullet();
    const int n = std::min(_surpluBullet, fillBullet);
    const int taken = n > 0 ? SetSurpluBullet(n) : 0;
    if (taken <= 0 || !gunItem)
        return;
    gunItem->cartridgeBullet = taken;
    _surpluBullet -= taken;
    Human* holder = _character.Get();
    if (holder && holder->audioSource && fillClip)
        holder->audioSource->PlayOverlay(fillClip, 0.7f);
    ShowBulletUI();
}

engine::Routine Gun::FillingAfter(float seconds, int ticket)
{
    co_await engine::Wait(seconds);
    // The ticket tells reloads apart. If reload 1 is cancelled (ticket 2) and another starts
    // (ticket 3), the first routine wakes with 1 and does nothing, though isFilling is true again.
    if (isFilling && ticket == _aiFillingTicket)
        FillingEnd();
}

void Gun::CancelFilling()
{
    if (!isFilling)
        return;
    isFilling = false;
    ++_aiFillingTicket;
    if (_isPlayer)
        if (UIFalling* bar = UIFalling::Instance())
            bar->Close(_fillingTicket);
    _fillingTicket = 0;
}

void Gun::SetData(std::shared_ptr<GunItem> item)
{
    gunItem = std::move(item);
    _surpluBullet = GetSurpluBullet();
    ShowBulletUI();
}

int Gun::GetSurpluBullet() const
{
    const Human* holder = _character.Get();
    if (!holder || !holder->humanData || !holder->humanData->backpackItems)
        return 0;
    int sum = 0;
    // Empty slots are skipped, since a dynamic_cast of null yields null, and a negative stack
    // counts as 0.
    for (const auto& entry : *holder->humanData->backpackItems)
        if (const auto* bullets = dynamic_cast<const BulletItem*>(entry.get()))
            if (bullets->itemType == ItemType::Bullet && bullets->bulletType == bulletType)
                sum += std::max(bullets->curNum, 0);
    return sum;
}

int Gun::SetSurpluBullet(int num)
{
    Human* holder = _character.Get();
    if (!holder || !holder->humanData || !holder->humanData->backpackItems || num <= 0)
        return 0;
    BackpackItems& items = holder->humanData->backpackItems;
    // The backpack screen shows the player's own stacks: another holder's slots are not its boxes.
    UIBackpack* screen = _isPlayer ? UIBackpack::Instance() : nullptr;
    // Kept because num shrinks as stacks are used. Asking for 30 from stacks of 20 and 25 empties
    // the first, leaves 15 in the second and returns 30; with only the 20 it returns 20.
    const int wanted = num;
    for (std::size_t i = 0; i < items->size(); ++i)
    {
        auto* bullets = dynamic_cast<BulletItem*>((*items)[i].get());
        if (!bullets || bullets->itemType != ItemType::Bullet || bullets->bulletType != bulletType)
            continue;
        const int slot = static_cast<int>(i);
        // Strictly less: a stack that matches the need exactly is removed below, so no stack of
        // zero rounds stays in its slot.
        if (num < bullets->curNum)
        {
            bullets->curNum -= num;
            if (screen)
                screen->SetItem(slot, slot, screen->backpackParent.Get(), items, (*items)[i]);
            return wanted;
        }
        // Must come before the slot is cleared, which may destroy the item that bullets points to.
        num -= std::max(bullets->curNum, 0);
        if (screen)
            screen->RemoveItem(slot, screen->backpackParent.Get(), items);
        else
            (*items)[i] = nullptr;
        if (num == 0)
            return wanted;
    }
    return wanted - num;
}

void Gun::ShowBulletUI()
{
    if (!_isPlayer || !gunItem)
        return;
    if (UIWeapon* bar = UIWeapon::Instance())
        bar->SetMainWeaponBullet(gunIndex, std::to_string(gunItem->cartridgeBullet));
}

void Gun::SetModule(int type, int index)
{
    engine::Transform* parent = _moduleParent.Get();
    if (!parent || type < 0 || static_cast<std::size_t>(type) >= parent->ChildCount())
        return;
    engine::Transform* group = parent->Child(static_cast<std::size_t>(type));
    if (type == static_cast<int>(ModuleType::Light))
    {
        // The lamp has a single object to switch, so index only says fitted or not (-1), and a gun
        // that is not held is left unchanged.
        if (IsHeld() && group->ChildCount() > 0)
            group->Child(0)->GetSceneObject()->SetActive(index != -1);
        return;
    }
    // Shows the one child that matches index; -1 matches none and hides the whole group.
    for (std::size_t i = 0; i < group->ChildCount(); ++i)
        group->Child(i)->GetSceneObject()->SetActive(static_cast<int>(i) == index);
    if (type == static_cast<int>(ModuleType::Magazine))
        if (const ModuleData* magazine = Module(ModuleType::Magazine))
            fillBullet = static_cast<int>(magazine->value);
}

void Gun::SetNoise(const ModuleItem* moduleItem)
{
    _noise = moduleItem && moduleItem->moduleData ? moduleItem->moduleData->value : 1;
}

void Gun::SetLight(bool state)
{
    if (!Module(ModuleType::Light))
        return;
    engine::Transform* parent = _moduleParent.Get();
    if (!parent || parent->ChildCount() <= 3)
        return;
    // Child 3 is the light group, which is why more than three children are required above.
    engine::Transform* group = parent->Child(3);
    if (group->ChildCount() > 0)
        group->Child(0)->GetSceneObject()->SetActive(state);
}
