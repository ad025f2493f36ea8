/*
 * Keeps the grenade count and turns each use into one pooled grenade, showing the count on the
 * weapon bar for the player alone.
 */
#include "gameplay/combat/AntitankItem.h"

#include "engine/core/SceneObject.h"
#include "framework/managers/PoolManager.h"
#include "gameplay/actors/Human.h"
#include "gameplay/combat/Antitank.h"
#include "ui/hud/UIWeapon.h"

#include <string>

void AntitankItem::ShowCount() const
{
    if (isPlayer)
        if (UIWeapon* bar = UIWeapon::Instance())
            bar->SetThrowItemNum(std::to_string(_count));
}

void AntitankItem::Init()
{
    _count = 2;
    ShowCount();
}

void AntitankItem::Use()
{
    _count -= 1;
    ShowCount();
    engine::SceneObject* object = PoolManager::Instance()->Get("antitank").Pop();
    Antitank* grenade = object ? object->GetComponent<Antitank>() : nullptr;
    if (!grenade)
        return;
    // Owner and player flag go in before Use, which at once attaches the grenade to that owner's
    // weapon point.
    grenade->character = character.Get();
    grenade->isPlayer = isPlayer;
    grenade->Use();
}
