/*
 * Runs the player's life from setup to death: Init resets the run, InitBackpack rebuilds guns and
 * looks from the progress record, StateUpdate drains the needs, and InjuredHP leads to Die. Init
 * must come before InitBackpack and SetNotGun at start, as EntityOnStart does. The static
 * `instance` is how other code finds the player, and a showcase copy never claims it. Health and
 * needs are pushed to the status bar whenever they change, and the bar may be absent.
 */
#include "gameplay/actors/Player.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Vignette.h"
#include "engine/tween/Tweens.h"
#include "framework/components/AnimaComponent.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerInteractionComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/combat/AntitankItem.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/InteractionItem.h"
#include "gameplay/combat/MountedPlayer.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/world/Explore.h"
#include "ui/hud/UIHP.h"
#include "ui/hud/UIInjured.h"
#include "ui/hud/UIUser.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/popups/UIHint.h"

#include <algorithm>

void Player::DeclareFields(engine::FieldList<Player>& f)
{
    f.Add<&Player::virtualCamera>("virtualCamera");
    f.Add<&Player::playerCamera>("playerCamera");
    f.Add<&Player::explore>("explore");
    f.Add<&Player::die>("die");
    f.Add<&Player::attackClip>("attackClip");
    f.Add<&Player::injuredClip>("injuredClip");
    f.Add<&Player::jumpClip>("jumpClip");
    f.Add<&Player::attackHitClips>("attackHitClips");
}

void Player::EntityOnAwake()
{
    // A showcase player is only a model: it gets no control, movement or state components, and its
    // camera is switched off so that it does not compete with the scene's own.
    if (showcase)
    {
        Human::EntityOnAwake();
        if (playerCamera)
            playerCamera->GetSceneObject()->SetActive(false);
        return;
    }
    // Set before the components are added, so a lookup made while they are being added already
    // finds this player.
    instance = this;
    Human::EntityOnAwake();
    moveComponent = EntityAddComponent<PlayerMoveComponent>();
    playerRotaComponent = EntityAddComponent<PlayerRotaComponent>();
    // Both fields name one component: the base field for general code, the typed one for player
    // calls such as SetAim.
    rotaComponent = playerRotaComponent;
    fsmComponent = EntityAddComponent<PlayerFsmComponent>();
    controlComponent = EntityAddComponent<PlayerControlComponent>();
    interactionComponent = EntityAddComponent<PlayerInteractionComponent>();
    MountedPlayer::Attach(this);
}

void Player::EntityOnStart()
{
    Human::EntityOnStart();
    if (showcase)
        return;
    Init();
    InitBackpack();
    SetNotGun();
}

void Player::EntityOnUpdate()
{
    if (showcase)
        return;
    StateUpdate();
    if (engine::Input::KeyPressed(engine::Key::K))
        engine::Input::SetCursorVisible(!engine::Input::CursorVisible());
}

void Player::PlayClip(engine::AudioClip* clip, float volume)
{
    if (clip && audioSource)
        audioSource->PlayOverlay(clip, volume);
}

void Player::StateUpdate()
{
    _stateTime += engine::Time::DeltaTime();
    // Needs, water damage and hunger damage all advance in steps of 5 s. The timer restarts from
    // 0, so time beyond the 5 s is not carried over.
    if (_stateTime < 5)
        return;
    _stateTime = 0;
    // Skill 0 drains 1 per step, so a full need of 100 lasts 100 steps, or 500 s; skill 4 drains
    // 0.8.
    const float drain = -(1 - 0.05f * static_cast<float>(skillData->kuaiQiangShouLv));
    SetFood(drain);
    SetWater(drain);
    if (GetTransform()->Position().y <= 14.5f)
    {
        // A null character marks harm from the surroundings, which armour and skill do not soften:
        // 20 hit points go at each step spent this low.
        InjuredHP(20, false, nullptr);
        if (UIHint* hint = UIHint::Instance())
            hint->Show2(LanguageManager::Instance()->GetSingleton("inWater"));
    }
    // One point per step, even when food and water are both empty.
    if (food <= 0 || water <= 0)
        InjuredHP(1, false, nullptr);
}

int Player::DefendedDamage(int value) const
{
    // Each factor counts as 0 below 0, so a blow never heals; the cap to the hit points comes after the factors,
    // or any defence would keep a blow of exactly the remaining hit points from killing.
    const float armour = std::max(0.0f, 1 - headDefense - bodyDefense);
    const float skill = std::max(0.0f, 1 - 0.05f * static_cast<float>(skillData->tiYuShengLv));
    // For a blow of 50 with head 0.2, body 0.3 and skill 2, the skill leaves 45 and the armour
    // half of that, 22.5, which the cast cuts to 22.
    const int damage = static_cast<int>(armour * (skill * static_cast<float>(value)));
    return std::min(std::max(damage, 0), hp);
}

void Player::InjuredHP(int value, bool, Character* character)
{
    // A dead player takes no more damage, so Die runs once per life.
    if (hp <= 0)
        return;
    if (character)
    {
        hp -= DefendedDamage(value);
        if (UIInjured* marker = UIInjured::Instance())
            marker->Injured(GetTransform(), character->GetTransform(), nullptr);
    }
    else
        hp -= std::clamp(value, 0, hp);
    if (hp <= 0)
        Die();
    PlayClip(injuredClip, 2);
    if (UIHP* status = UIHP::Instance())
        status->SetHP(hp, maxHP);
}

void Player::Die()
{
    if (InteractionItem* item = interactionItem.Get())
        item->PlayerOut(this);
    // Restarting "Die" while it is already the current state would play the death again.
    if (fsmComponent && (!fsmComponent->GetCur() || fsmComponent->GetCur()->key != "Die"))
        fsmComponent->ResetState("Die");
    if (Gun* gun = curWeapon.Get())
    {
        // The trigger is released while the gun is still known. With `curWeapon` cleared
        // afterwards, a "Down" event still waiting finds no gun and returns.
        gun->FireStop();
        curGunItem = nullptr;
        curWeapon = nullptr;
    }
    StartDie(5);
    UIManager::Instance()->Get("User")->EntityDisable();
}

void Player::AddHP(int value)
{
    // Healing cannot revive the dead; 95 of 100 with +20 stops at 100.
    if (hp <= 0 || hp >= maxHP)
        return;
    hp = std::min(hp + value, maxHP);
    if (UIHP* status = UIHP::Instance())
        status->SetHP(hp, maxHP);
}

void Player::Init()
{
    vigor = food = water = 100;
    hp = maxHP;
    // Without a loaded skill record the player keeps the one made with the object, so `skillData`
    // is not replaced by null.
    skillData = GameData::skillData ? GameData::skillData : skillData;
    interactionItem = nullptr;
    targetInteractionItem = nullptr;
    targetCharacter = nullptr;
    // Each run starts with the grenades of the throwable button.
    CreateItem(0, std::make_shared<AntitankItem>(), true);
    // These four are switched on again for a new run. The casts give the list one common type, and
    // a missing component is skipped.
    for (ComponentBase* c :
         {static_cast<ComponentBase*>(controlComponent), static_cast<ComponentBase*>(playerRotaComponent),
          static_cast<ComponentBase*>(moveComponent), static_cast<ComponentBase*>(interactionComponent)})
        if (c)
            c->active = true;
    if (recoil)
        recoil->SetEnabled(true);
    if (characterController)
        characterController->SetEnabled(true);
    if (playerCamera)
        playerCamera->GetSceneObject()->SetActive(true);
    if (virtualCamera)
        virtualCamera->SetLookAt(transLookAt.Get());
    if (playerRotaComponent)
        playerRotaComponent->SetAim(false);
    if (UIHP* status = UIHP::Instance())
    {
        status->SetHP(hp, maxHP);
        status->SetFood(food, 100);
        status->SetWater(water, 100);
    }
    engine::Vignette* vignette =
        virtualCamera ? virtualCamera->GetSceneObject()->GetComponent<engine::Vignette>() : nullptr;
    if (!vignette)
        return;
    vignette->SetEnabled(true);
    vignette->SetOpacity(1);
    engine::Ref<engine::Vignette> fade = vignette;
    // Fades from opacity 1 to 0 in 2 s. The callbacks hold a handle, so a vignette destroyed
    // meanwhile is simply skipped, and the user bar and hint wait for the end of the fade.
    engine::Tweens::Property([fade] { return fade ? fade->Opacity() : 0.0f; },
                             [fade](float v)
                             {
                                 if (fade)
                                     fade->SetOpacity(v);
                             },
                             0, 2)
        .Bind(vignette)
        .WhenDone(
            [fade]
            {
                if (fade)
                    fade->SetEnabled(false);
                if (UIUser* bar = UIUser::Instance())
                    bar->EntityEnable();
                if (UIHint* hint = UIHint::Instance())
                    hint->Show2(LanguageManager::Instance()->GetSingleton("playHint"));
            });
}

void Player::DieCallback()
{
    UIManager::Instance()->Get("GameOver")->EntityEnable();
}

void Player::InitBackpack()
{
    const std::shared_ptr<SavaData>& sava = GameData::savaData;
    if (!sava)
        return;
    humanData->backpackItems = sava->backpackItems;
    humanData->defenseItems = sava->defenseItems;
    UIBackpack* screen = UIBackpack::Instance();
    for (std::size_t i = 0; sava->gunItems && i < sava->gunItems->size(); ++i)
    {
        auto gunItem = std::dynamic_pointer_cast<GunItem>((*sava->gunItems)[i]);
        // An empty or foreign entry is skipped but keeps its index, so a lone second gun still
        // goes to the second slot.
        if (!gunItem || !screen)
            continue;
        engine::SceneObject* original = ResourceData::Instance()->gunDic->At(gunItem->key);
        Gun* templateGun = original ? original->GetComponent<Gun>() : nullptr;
        const int index = static_cast<int>(i);
        // A reference, so SetGun can fill the player's own handle; `slot.Get()` is read only after
        // that call.
        engine::Ref<Gun>& slot = i == 0 ? gun1Weapon : gun2Weapon;
        engine::Transform* holder = (i == 0 ? transGun1Weapon : transGun2Weapon).Get();
        screen->SetGun(templateGun, index, gunItem, slot, holder);
        engine::Transform* box = screen->EquipmentBox(index);
        screen->SetModuleState(box, slot.Get(), gunItem);
    }
    // Entry 0 is the helmet and entry 1 the body armour. The list must exist with at least two
    // entries, though either may be empty, in which case the saved hair or default body is shown.
    const auto* helmet = dynamic_cast<const DefenesItem*>((*sava->defenseItems)[0].get());
    if (helmet)
        SetHelmetType(helmet->index, helmet);
    else
        SetHelmetType(sava->hairType, nullptr);
    const auto* body = dynamic_cast<const DefenesItem*>((*sava->defenseItems)[1].get());
    if (body)
        SetBodyCharacterType(body->index, body);
    else
        SetBodyCharacterType(sava->defCharacterType, nullptr);
    // The face shown now is the one to hide, so the saved index is stored only after the switch.
    SetFaceType(sava->faceType);
    humanData->faceType = sava->faceType;
}

engine::Transform* Player::FireTrans()
{
    // Aiming follows the camera, so shots go where the view points; without a camera there is no
    // aim transform.
    return playerCamera ? playerCamera->GetTransform() : nullptr;
}

std::uint32_t Player::AimMask() const
{
    // The aim starts behind the player (the camera): his own body must not take the shot.
    return engine::Physics::DefaultMask() & ~(1u << HitZoneLayer);
}
