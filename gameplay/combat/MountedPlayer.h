#pragma once

#include "engine/core/Transform.h"

class Player;
class InteractionItem;
class PlayerTankMoveComponent;
class PlayerTankRotaComponent;
class PlayerTankControlComponent;
class PlayerPointWeaponRotaComponent;
class PlayerPointWeaponControlComponent;

/// What a tank and an emplaced gun do alike to the player who uses them. Aboard, the player's model and colliders
/// are hidden rather than the player's object, so the player's cameras (its children) keep following the rig.
class MountedPlayer
{
public:
    /// The player's five mounted components, attached switched off when the player wakes.
    struct Components
    {
        PlayerTankMoveComponent* tankMove = nullptr;
        PlayerTankRotaComponent* tankRota = nullptr;
        PlayerTankControlComponent* tankControl = nullptr;
        PlayerPointWeaponRotaComponent* pointRota = nullptr;
        PlayerPointWeaponControlComponent* pointControl = nullptr;
    };
    static Components Of(Player* player);
    /// Adds the five components, switched off.
    static void Attach(Player* player);
    /// Hides the model and colliders, stops the gun's trigger, puts the player under `parent` (none: stays), turns
    /// its aim solver, move, look and command components off and makes `item` its interactable.
    static void Board(Player* player, engine::Transform* parent, InteractionItem* item);
    /// Undoes Board: the player stands at `exit` (none: where it is), upright, shown, on foot again, and the touch
    /// controls act on foot.
    static void Leave(Player* player, engine::Transform* exit);

private:
    static void ShowBody(Player* player, bool shown);
};
