/*
 * Declares a page that is data without behaviour: image and text references, and one static
 * function that enters each of them in the engine's field list. A new reference takes two edits,
 * the member and its entry in that function.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/managers/UIBase.h"

#include <vector>

/// The achievements page: scene references only. Nothing fills them; the page shows what the scene holds.
class UIAchievement : public UIBase
{
    ENGINE_COMPONENT(UIAchievement, UIBase)
public:
    // The one list among the fields; the others hold a single reference each.
    std::vector<engine::Ref<engine::Image>> rankIcons;
    engine::Ref<engine::Image> rankIcon;
    engine::Ref<engine::Image> rankProgress;
    engine::Ref<engine::Text> rankName;
    // From here down the texts come in pairs, a name and the same name with Num, each a reference
    // of its own.
    engine::Ref<engine::Text> rankEnemyTeam;
    engine::Ref<engine::Text> rankEnemyTeamNum;
    engine::Ref<engine::Text> rankEnemyArmor;
    engine::Ref<engine::Text> rankEnemyArmorNum;
    engine::Ref<engine::Text> rankFriendlyTeam;
    engine::Ref<engine::Text> rankFriendlyTeamNum;
    engine::Ref<engine::Text> rankFriendlyArmor;
    engine::Ref<engine::Text> rankFriendlyArmorNum;
    engine::Ref<engine::Text> rankDie;
    engine::Ref<engine::Text> rankDieNum;

    // The compiler checks the member pointers but not the strings, so a renamed member needs its
    // string looked at by hand.
    static void DeclareFields(engine::FieldList<UIAchievement>& f)
    {
        // The whole vector is one field under one name, so its length is not fixed here.
        f.Add<&UIAchievement::rankIcons>("rankIcons");
        f.Add<&UIAchievement::rankIcon>("rankIcon");
        f.Add<&UIAchievement::rankProgress>("rankProgress");
        f.Add<&UIAchievement::rankName>("rankName");
        f.Add<&UIAchievement::rankEnemyTeam>("rankEnemyTeam");
        f.Add<&UIAchievement::rankEnemyTeamNum>("rankEnemyTeamNum");
        f.Add<&UIAchievement::rankEnemyArmor>("rankEnemyArmor");
        f.Add<&UIAchievement::rankEnemyArmorNum>("rankEnemyArmorNum");
        f.Add<&UIAchievement::rankFriendlyTeam>("rankFriendlyTeam");
        f.Add<&UIAchievement::rankFriendlyTeamNum>("rankFriendlyTeamNum");
        f.Add<&UIAchievement::rankFriendlyArmor>("rankFriendlyArmor");
        f.Add<&UIAchievement::rankFriendlyArmorNum>("rankFriendlyArmorNum");
        f.Add<&UIAchievement::rankDie>("rankDie");
        f.Add<&UIAchievement::rankDieNum>("rankDieNum");
    }
};
