/*
 * Moves the player between walking and a mounted seat. Attach adds the mounted components switched
 * off, and Of fetches them again. Board hides the body, hangs the player on the seat and stops the
 * infantry components, and Leave undoes this at the exit. Board stores the camera offset in
 * mountedCameraPos and Leave reads it back, so Leave must follow a Board. Neither switches the
 * mounted components, which is left to the caller.
 */
#include "gameplay/combat/MountedPlayer.h"

#include "engine/physics/Collider.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerPointWeaponControlComponent.h"
#include "gameplay/actors/PlayerPointWeaponRotaComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/PlayerTankControlComponent.h"
#include "gameplay/actors/PlayerTankMoveComponent.h"
#include "gameplay/actors/PlayerTankRotaComponent.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/InteractionItem.h"
#include "ui/hud/UIOperation.h"

MountedPlayer::Components MountedPlayer::Of(Player* player)
{
    if (!player)
        return {};
    // The values are matched by position, so their order must follow that of Components.
    return {player->EntityGetComponent<PlayerTankMoveComponent>(),
            player->EntityGetComponent<PlayerTankRotaComponent>(),
            player->EntityGetComponent<PlayerTankControlComponent>(),
            player->EntityGetComponent<PlayerPointWeaponRotaComponent>(),
            player->EntityGetComponent<PlayerPointWeaponControlComponent>()};
}

void MountedPlayer::Attach(Player* player)
{
    player->EntityAddComponent<PlayerTankMoveComponent>()->active = false;
    player->EntityAddComponent<PlayerTankRotaComponent>()->active = false;
    player->EntityAddComponent<PlayerTankControlComponent>()->active = false;
    player->EntityAddComponent<PlayerPointWeaponRotaComponent>()->active = false;
    player->EntityAddComponent<PlayerPointWeaponControlComponent>()->active = false;
}

void MountedPlayer::ShowBody(Player* player, bool shown)
{
    engine::SceneObject* object = player->GetSceneObject();
    if (engine::Transform* model = player->GetTransform()->Find("Model"))
        model->GetSceneObject()->SetActive(shown);
    for (engine::Collider* collider : object->FindAllBelow<engine::Collider>(true))
        collider->SetEnabled(shown);
    if (player->characterController)
        player->characterController->SetEnabled(shown);
}

void MountedPlayer::Board(Player* player, engine::Transform* parent, InteractionItem* item)
{
    // Releases the trigger first, so a gun fired while boarding does not keep isFire set during
    // the ride.
    if (Gun* gun = player->curWeapon.Get())
        gun->FireStop();
    ShowBody(player, false);
    if (player->virtualCamera)
        player->mountedCameraPos = player->virtualCamera->GetTransform()->LocalPosition();
    if (parent)
    {
        player->GetTransform()->SetParent(parent, false);
        // Puts the player exactly on the seat's origin; the old offset would otherwise carry over
        // as a local one.
        player->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    }
    if (player->ikAim)
        player->ikAim->SetEnabled(false);
    player->interactionItem = item;
    for (ComponentBase* c :
         {static_cast<ComponentBase*>(player->moveComponent), static_cast<ComponentBase*>(player->controlComponent)})
        if (c)
            c->active = false;
    // An inactive component keeps its last state, so the move flag is cleared by hand.
    if (player->moveComponent)
        player->moveComponent->isMove = false;
}

void MountedPlayer::Leave(Player* player, engine::Transform* exit)
{
    engine::Transform* t = player->GetTransform();
    // Read while the player still hangs on the seat; without an exit the player gets off at the
    // current world position.
    const engine::Vector3 at = exit ? exit->Position() : t->Position();
    if (player->ikAim)
        player->ikAim->SetEnabled(true);
    if (player->virtualCamera)
    {
        player->virtualCamera->SetLookAt(player->transLookAt.Get());
        player->virtualCamera->SetRoll(0);
        player->virtualCamera->GetTransform()->SetLocalPosition(player->mountedCameraPos);
    }
    player->interactionItem = nullptr;
    t->SetParent(nullptr, true);
    t->SetPosition(at);
    // Keeps only the heading: a seat tilted to (10, 90, 5) leaves the player upright at (0, 90,
    // 0).
    t->SetRotation(engine::Quaternion::FromEuler(0, t->EulerAngles().y, 0));
    // Colliders and character controller come back only after the move, so they are not switched
    // on inside the vehicle.
    ShowBody(player, true);
    for (ComponentBase* c :
         {static_cast<ComponentBase*>(player->moveComponent), static_cast<ComponentBase*>(player->playerRotaComponent),
          static_cast<ComponentBase*>(player->controlComponent)})
        if (c)
            c->active = true;
    if (player->fsmComponent)
        player->fsmComponent->ResetState("Walk");
    if (UIOperation* controls = UIOperation::Instance())
        controls->EnableInfantry();
}
