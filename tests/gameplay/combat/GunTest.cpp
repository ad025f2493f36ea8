// Guns and projectiles in the arena: fire rate, magazine and reserve across reloads, the shared progress bar,
// hit zones and fall-off, hit-scan shots and the shell's splash.
#include "gameplay/ArenaHarness.h"

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "framework/managers/PoolManager.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/combat/Bullet.h"
#include "gameplay/combat/Gun.h"
#include "ui/hud/UIFalling.h"
#include "ui/hud/UIWeapon.h"

#include <gtest/gtest.h>

#include <cmath>

using gameplaytest::ArenaHarness;

namespace
{
Zombie& Target()
{
    return *engine::FindFirst<Zombie>(true);
}

/// The player with gun 1 (the ump) raised.
Gun& Armed(ArenaHarness& arena)
{
    GameData::setData->auxiliaryAim = 0;
    arena.Frames(2);
    Player& p = ArenaHarness::player();
    p.SetGun1();
    arena.Seconds(1.5f);
    return *p.curWeapon.Get();
}

BulletItem* Stack(int slot)
{
    return dynamic_cast<BulletItem*>((*GameData::savaData->backpackItems)[static_cast<std::size_t>(slot)].get());
}
} // namespace

TEST(ArenaGun, holding_the_trigger_fires_one_shot_per_interval_and_stops_on_an_empty_magazine)
{
    ArenaHarness arena;
    Gun& gun = Armed(arena);
    ASSERT_TRUE(gun._canFire);
    gun.gunItem->cartridgeBullet = 3;
    PlayerControlComponent& control = *ArenaHarness::player().controlComponent;
    control.FireStart();
    for (int i = 0; i < 64; ++i)
    {
        control.Fire();
        arena.Frame();
    }
    EXPECT_EQ(gun.gunItem->cartridgeBullet, 0);
    EXPECT_FALSE(gun.isFire);
    EXPECT_EQ(UIWeapon::Instance()->txtMainGunBullet->GetText(), "0");
    // A full magazine over one second at 0.1 s per shot.
    gun.gunItem->cartridgeBullet = 30;
    control.FireStart();
    for (int i = 0; i < 64; ++i)
    {
        control.Fire();
        arena.Frame();
    }
    EXPECT_NEAR(30 - gun.gunItem->cartridgeBullet, 10, 1);
    // Continuous hip fire: the spread reaches its cap and stays there.
    for (int i = 0; i < 200 && gun.gunItem->cartridgeBullet > 0; ++i)
    {
        control.Fire();
        arena.Frame();
    }
    EXPECT_EQ(gun.gunItem->cartridgeBullet, 0);
    EXPECT_NEAR(gun._recoilTime, gun._recoilTimeMax, 0.05f);
    EXPECT_LE(gun._recoilTime, gun._recoilTimeMax);
}

TEST(ArenaGun, a_reload_fills_the_magazine_from_the_backpack_and_discards_what_was_left)
{
    ArenaHarness arena;
    Gun& gun = Armed(arena);
    gun.gunItem->cartridgeBullet = 10;
    gun.Filling();
    EXPECT_TRUE(gun.isFilling);
    arena.Seconds(2.1f);
    EXPECT_FALSE(gun.isFilling);
    EXPECT_EQ(gun.gunItem->cartridgeBullet, 25); // the ump's capacity
    EXPECT_EQ(Stack(0)->curNum, 35);
    EXPECT_EQ(UIWeapon::Instance()->txtMainGunBullet->GetText(), "25");
}

TEST(ArenaGun, rounds_gone_from_the_backpack_since_equipping_are_not_loaded)
{
    ArenaHarness arena;
    Gun& gun = Armed(arena);
    ASSERT_EQ(gun._surpluBullet, 60);
    gun.gunItem->cartridgeBullet = 0;
    // Sold: the stack leaves the backpack after the gun counted it.
    (*GameData::savaData->backpackItems)[0] = nullptr;
    gun.FireStart();
    arena.Seconds(2.5f);
    EXPECT_FALSE(gun.isFilling);
    EXPECT_EQ(gun.gunItem->cartridgeBullet, 0);
    // Fewer rounds than a magazine: the magazine gets what was taken, no more.
    (*GameData::savaData->backpackItems)[0] = gameplaytest::Rounds("Bullet9", 7);
    gun.Filling();
    (*GameData::savaData->backpackItems)[0]->itemName = 0;
    Stack(0)->curNum = 4; // spent elsewhere while the bar runs
    arena.Seconds(2.5f);
    EXPECT_EQ(gun.gunItem->cartridgeBullet, 4);
    EXPECT_EQ((*GameData::savaData->backpackItems)[0], nullptr);
}

TEST(ArenaGun, another_owner_taking_the_progress_bar_ends_the_reload)
{
    ArenaHarness arena;
    Gun& gun = Armed(arena);
    gun.gunItem->cartridgeBullet = 0;
    gun.Filling();
    ASSERT_TRUE(gun.isFilling);
    bool opened = false;
    const int opening = UIFalling::Instance()->Show(1, [&] { opened = true; });
    EXPECT_FALSE(gun.isFilling);
    // The gun's own cancel (a weapon switch) must not close the opening's bar.
    gun.CancelFilling();
    EXPECT_TRUE(UIFalling::Instance()->Owns(opening));
    arena.Seconds(1.1f);
    EXPECT_TRUE(opened);
    // The gun can reload again.
    gun.Filling();
    arena.Seconds(2.1f);
    EXPECT_EQ(gun.gunItem->cartridgeBullet, gun.fillBullet);
}

TEST(ArenaGun, a_flying_bullet_hurts_by_hit_zone_and_goes_back_to_its_pool)
{
    ArenaHarness arena;
    arena.Frames(2);
    Zombie& target = Target();
    struct Case
    {
        const char* zone;
        int expected;
    };
    // 30 damage from about 10 units: head 3 × 30 × 0.99, torso 1.2 × 30 × 0.99, other 0.8 × 30 × 0.99.
    for (const Case& c : {Case{"Head", 89}, Case{"Spine_02", 35}, Case{"Leg", 23}})
    {
        target.hp = 1000;
        engine::Transform* zone = target.GetTransform()->Find(c.zone);
        engine::SceneObject* object = PoolManager::Instance()->Get("Bullet").Pop();
        const engine::Vector3 at = zone->Position() - engine::Vector3{0, 0, 10};
        object->GetTransform()->SetPose(at, engine::Quaternion::Identity());
        object->SetActive(true);
        Bullet* bullet = object->GetComponent<Bullet>();
        bullet->_character = &ArenaHarness::player();
        bullet->_damage = 30;
        bullet->Init(0, true, 640, 0, true);
        arena.Frames(2);
        EXPECT_EQ(1000 - target.hp, c.expected) << c.zone;
        EXPECT_FALSE(object->OwnActive()) << c.zone;
        EXPECT_EQ(target.targetCharacter.Get(), &ArenaHarness::player());
    }
}

TEST(ArenaGun, a_hit_scan_shot_never_hits_its_shooter_and_a_miss_returns_at_once)
{
    ArenaHarness arena;
    arena.Frames(2);
    Zombie& shooter = Target();
    // From behind the shooter, through its own body, toward open sky.
    engine::SceneObject* object = PoolManager::Instance()->Get("Bullet").Pop();
    object->GetTransform()->SetPosition(shooter.GetTransform()->Position() + engine::Vector3{0, 0, 2});
    object->SetActive(true);
    Bullet* bullet = object->GetComponent<Bullet>();
    bullet->_character = &shooter;
    bullet->_damage = 30;
    bullet->BulletRay(false, shooter.GetTransform()->Position() + engine::Vector3{0, 0.2f, -500}, 0);
    EXPECT_EQ(shooter.hp, 1000);
    EXPECT_FALSE(shooter.targetCharacter);
    EXPECT_FALSE(object->OwnActive());
}

namespace
{
/// A pooled projectile of `shooter` at `at`, facing `forward`.
Bullet& Shot(Character* shooter, engine::Vector3 at, engine::Vector3 forward, int damage)
{
    engine::SceneObject* object = PoolManager::Instance()->Get("Bullet").Pop();
    const engine::Vector3 up = std::abs(forward.y) > 0.9f ? engine::Vector3::Forward() : engine::Vector3::Up();
    object->GetTransform()->SetPose(at, engine::Quaternion::Facing(forward, up));
    object->SetActive(true);
    Bullet* bullet = object->GetComponent<Bullet>();
    bullet->_character = shooter;
    bullet->_damage = damage;
    return *bullet;
}
} // namespace

// Shells and other shooters' hit-scan shots reach the player's hit zones; his own aim and bullets pass through him.
TEST(ArenaGun, the_player_is_hurt_by_splash_and_hit_scan_but_never_by_his_own_aim_or_bullets)
{
    ArenaHarness arena;
    arena.Frames(2);
    Player& p = ArenaHarness::player();
    Zombie& other = Target();
    const engine::Vector3 body = p.transBody->Position();

    // A hit-scan shot of another shooter at the player's body: torso zone, 1.2 × 30 (the shot does not travel, so
    // no fall-off).
    Bullet& scan = Shot(&other, body + engine::Vector3{10, 0, 0}, {-1, 0, 0}, 30);
    scan.BulletRay(false, body, 0);
    EXPECT_EQ(p.hp, 100 - 36);

    // A shell landing beside him: every band of the splash takes at least 30.
    p.hp = 100;
    const engine::Vector3 feet = p.GetTransform()->Position() - engine::Vector3{0, 0.9f, 0};
    Bullet& shell = Shot(nullptr, feet + engine::Vector3{-3, 1.5f, 0}, {0, -1, 0}, 0);
    shell.Init(1, false, 60, 0, false);
    arena.Frames(10);
    EXPECT_FALSE(shell.GetSceneObject()->OwnActive());
    EXPECT_LE(p.hp, 70);

    // His own aim from behind his back sees through him to the zombie beyond.
    p.hp = 100;
    engine::SceneObject* eye = engine::SceneObject::Create("Eye");
    eye->GetTransform()->SetPose(body - engine::Vector3{0, 0, 3}, engine::Quaternion::Identity());
    EXPECT_GT(p.FireRayDir(eye->GetTransform()).z, 10);
    // And his own bullet flies through him into the zombie.
    other.hp = 1000;
    Bullet& own = Shot(&p, body - engine::Vector3{0, 0, 3}, {0, 0, 1}, 30);
    own.Init(0, true, 640, 0, true);
    arena.Frames(3);
    EXPECT_EQ(p.hp, 100);
    EXPECT_LT(other.hp, 1000);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST(ArenaGun, splash_damage_bands_by_distance)
{
    struct Band
    {
        float d;
        int lo, hi;
    };
    for (const Band& b : {Band{1.5f, 100, 100}, Band{2.5f, 70, 99}, Band{3.5f, 50, 69}, Band{4.5f, 30, 49}})
        for (int i = 0; i < 20; ++i)
        {
            const int damage = Bullet::SplashDamage(b.d);
            EXPECT_GE(damage, b.lo) << b.d;
            EXPECT_LE(damage, b.hi) << b.d;
        }
}
