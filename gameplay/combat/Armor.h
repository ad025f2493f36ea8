#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "gameplay/combat/InteractionItem.h"

#include <memory>
#include <vector>

namespace engine
{
class Sprite;
}
class Character;
class Player;
class Armor;

/// One weapon seat of a vehicle: its occupant, its index and where the seat panel shows it.
class ArmorWeapon
{
public:
    virtual ~ArmorWeapon() = default;
    /// The occupant, or none.
    engine::Ref<Character> character;
    int index = 0;
    /// Anchored position of the seat's button on the seat panel.
    engine::Vector2 iconPos;
    /// The weapon bar's children the seat shows.
    std::vector<int> uiIndexs;
};

/// A vehicle: the interactable that shells hurt directly. This holds the members the projectiles and the seat panel
/// use; driving, boarding and the seats' weapons belong to the vehicle classes.
class Armor : public InteractionItem
{
    ENGINE_COMPONENT(Armor, InteractionItem)
public:
    engine::Sprite* armorIcon = nullptr;
    std::vector<std::shared_ptr<ArmorWeapon>> armorWeapons;
    /// The vehicle whose shell hit this one last, and the character that fired it.
    engine::Ref<Armor> attackArmor;
    engine::Ref<Character> attackTeam;

    virtual void SetAttackArmor(Armor* armor) { attackArmor = armor; }
    virtual void SetAttackTeam(Character* character) { attackTeam = character; }
    /// Direct damage; the vehicle classes decide what it does.
    virtual void InjuredHP(int value, bool isPlayer, Character* character)
    {
        (void)value;
        (void)isPlayer;
        (void)character;
    }
    /// Moves the player to `armorWeapon`; the vehicle classes implement it.
    virtual void PlayerChangeWeapon(Player* player, ArmorWeapon* armorWeapon)
    {
        (void)player;
        (void)armorWeapon;
    }
};
