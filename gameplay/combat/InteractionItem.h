#pragma once

#include "framework/world/WorldEntity.h"

class Player;
class Robot;

/// Base of every usable map object: a user asks CanUse, uses it and later leaves it. The base does nothing and can
/// always be used.
class InteractionItem : public WorldEntity
{
    ENGINE_COMPONENT(InteractionItem, WorldEntity)
public:
    /// The first-use wait has been done.
    bool isOpen = false;
    /// Length of the progress bar before the first use, seconds.
    float openTime = 1;

    static void DeclareFields(engine::FieldList<InteractionItem>& f);

    virtual void PlayerUse(Player* player) { (void)player; }
    virtual void PlayerOut(Player* player) { (void)player; }
    virtual void RobotUse(Robot* robot) { (void)robot; }
    virtual void RobotOut(Robot* robot) { (void)robot; }
    virtual bool CanUse() { return true; }
    /// A soldier works the object now: the map keeps it switched on at any distance, so the crew never acts on
    /// an object that gets no per-frame step.
    virtual bool HasCrew() const { return false; }
};
