#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/world/WorldEntity.h"

#include <string>
#include <vector>

class Armor;
class Character;
class Human;
class UIDeploy;

/// The battle's mode driver. Soldiers carry no side of their own, so the scene lists each side; the driver hands
/// the friendly side to the deployment screen before it opens, runs the chosen mode's scoreboard and clock, fills
/// the objective flag while the player holds it, and keeps the objective and head markers over the two sides'
/// soldiers (annihilation counts their vehicles too).
class Battle : public WorldEntity
{
    ENGINE_COMPONENT(Battle, WorldEntity)
public:
    /// Within this distance of the objective flag the player fills it.
    static constexpr float HoldRadius = 10;

    engine::Ref<UIDeploy> deploy;
    std::vector<engine::Ref<Human>> friendlyTeam;
    std::vector<engine::Ref<Human>> enemyTeam;
    std::vector<engine::Ref<Armor>> friendlyArmor;
    std::vector<engine::Ref<Armor>> enemyArmor;
    engine::Ref<engine::Transform> flag;
    /// Conquer 0, capture 1, annihilate 2.
    int gameType = 0;
    /// Seconds of a round, counted down on the scoreboard.
    float roundTime = 600;
    /// Seconds of holding that fill the flag.
    float holdTime = 20;

    /// Seconds played since the start, and how far the flag is filled (0..1).
    float _elapsed = 0;
    float _hold = 0;

    static void DeclareFields(engine::FieldList<Battle>& f);

    void EntityOnStart() override;
    void EntityOnUpdate() override;
    /// "mm:ss" of the seconds left, never below zero.
    static std::string ClockText(float secondsLeft);
    /// The living soldiers and intact vehicles of a side over all of them, 0 for an empty side.
    static float Alive(const std::vector<engine::Ref<Human>>& team, const std::vector<engine::Ref<Armor>>& armour);
};
