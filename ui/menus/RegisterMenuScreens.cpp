/*
 * Makes the menu screens' types known to the engine's type registry and adds a handler that clears
 * two static flags on an engine reset.
 */
#include "ui/menus/RegisterMenuScreens.h"

#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"
#include "engine/core/TypeRegistry.h"
#include "ui/menus/UIAchievement.h"
#include "ui/menus/UIAgreement.h"
#include "ui/menus/UIConfig.h"
#include "ui/menus/UIGift.h"
#include "ui/menus/UILoad.h"
#include "ui/menus/UIMenu.h"
#include "ui/menus/UIOptionPage.h"
#include "ui/menus/UIPet.h"
#include "ui/menus/UIPlay.h"
#include "ui/menus/UIPrivacy.h"
#include "ui/menus/UISkill.h"

void RegisterMenuScreens()
{
    // Without this guard a second call would register the types again and add a second reset
    // handler.
    engine::RunOnce(
        []
        {
            using engine::TypeRegistry;
            TypeRegistry::Register<UIMenu>();
            TypeRegistry::Register<UIOptionPage>();
            TypeRegistry::Register<UIConfig>();
            TypeRegistry::Register<UIPlay>();
            TypeRegistry::Register<UIAchievement>();
            TypeRegistry::Register<UILoad>();
            TypeRegistry::Register<UIAgreement>();
            TypeRegistry::Register<UIPrivacy>();
            TypeRegistry::Register<UIGift>();
            TypeRegistry::Register<UISkill>();
            TypeRegistry::Register<UIPet>();
            // Each boot is a process of its own: the notice and the agreement's start-up come once per boot.
            engine::Engine::AddResetHandler(
                []
                {
                    // Both flags are static, so they outlive the screen objects and would
                    // otherwise carry over to the next boot in the same process.
                    UIMenu::_showInfo = false;
                    // Left true, this flag makes UIAgreement::EntityOnStart close the screen at
                    // once, which skips both the consent and the check.
                    UIAgreement::_init = false;
                });
        });
}
