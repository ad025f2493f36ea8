#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "gameplay/actors/Robot.h"

/// Scene set-up operations of a map; nothing in a run calls them.
class InitMap : public engine::Script
{
    ENGINE_COMPONENT(InitMap, engine::Script)
public:
    /// A soldier of the scene; nothing reads it.
    engine::Ref<Robot> robot;
    engine::Sprite* team1Icon = nullptr;
    engine::Sprite* team2Icon = nullptr;
    /// Parents of scenery.
    engine::Ref<engine::Transform> trees;
    engine::Ref<engine::Transform> stone;

    static void DeclareFields(engine::FieldList<InitMap>& f);

    virtual void CreateRobot() {}
    virtual void SetTeamType() {}
    void SetQuality(int quality) { (void)quality; }
    /// Shows every `v`-th child of `parent`, starting with the first, and hides the others; `v` below 1 counts
    /// as 1.
    static void SetActive(engine::Transform* parent, int v);
};

class Argon : public InitMap
{
    ENGINE_COMPONENT(Argon, InitMap)
};
