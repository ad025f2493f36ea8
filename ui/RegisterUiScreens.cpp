/*
 * Makes the screen classes known to the engine's type registry and connects scripted input to the
 * user interface. The work sits in one function that runs its body through RunOnce, so several
 * start-up paths may call it. Engine and framework types go first, then the screens listed here,
 * then those of RegisterMenuScreens, and last the input script's driver.
 */
#include "ui/RegisterUiScreens.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/RunOnce.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputScript.h"
#include "framework/RegisterFrameworkTypes.h"
#include "ui/battle/Battle.h"
#include "ui/battle/UIConfigInfos.h"
#include "ui/battle/UIDeploy.h"
#include "ui/battle/UIFlag.h"
#include "ui/battle/UIGameHint.h"
#include "ui/battle/UIGameMode.h"
#include "ui/battle/UIItemConfigPage.h"
#include "ui/hud/UIArmor.h"
#include "ui/hud/UIFalling.h"
#include "ui/hud/UIGame.h"
#include "ui/hud/UIGameOver.h"
#include "ui/hud/UIHP.h"
#include "ui/hud/UIInjured.h"
#include "ui/hud/UIKill.h"
#include "ui/hud/UIMinMap.h"
#include "ui/hud/UIOperation.h"
#include "ui/hud/UIReticle.h"
#include "ui/hud/UIStatistics.h"
#include "ui/hud/UIUser.h"
#include "ui/hud/UIWeapon.h"
#include "ui/hud/WalkDriver.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/inventory/UIStore.h"
#include "ui/menus/RegisterMenuScreens.h"
#include "ui/popups/UIError.h"
#include "ui/popups/UIHint.h"
#include "ui/settings/UISet.h"

// A new screen that RegisterMenuScreens does not cover needs its include and its own Register line
// here.
void RegisterUiScreens()
{
    engine::RunOnce(
        []
        {
            // This function brings in the types it builds on by itself, so a caller need not
            // register the engine or the framework beforehand.
            engine::RegisterEngineTypes();
            RegisterFrameworkTypes();
            using engine::TypeRegistry;
            TypeRegistry::Register<UIError>();
            TypeRegistry::Register<UIHint>();
            TypeRegistry::Register<UIReticle>();
            TypeRegistry::Register<UIInjured>();
            TypeRegistry::Register<UIFalling>();
            TypeRegistry::Register<UIHP>();
            TypeRegistry::Register<UIWeapon>();
            TypeRegistry::Register<UIArmor>();
            TypeRegistry::Register<UIOperation>();
            TypeRegistry::Register<UIGame>();
            TypeRegistry::Register<UIUser>();
            TypeRegistry::Register<UIStatistics>();
            TypeRegistry::Register<UIMinMap>();
            TypeRegistry::Register<UIKill>();
            TypeRegistry::Register<UIGameOver>();
            TypeRegistry::Register<UISet>();
            TypeRegistry::Register<UIBackpack>();
            TypeRegistry::Register<UIStore>();
            TypeRegistry::Register<UIGameMode>();
            TypeRegistry::Register<UIFlag>();
            TypeRegistry::Register<UIGameHint>();
            TypeRegistry::Register<UIConfigInfos>();
            TypeRegistry::Register<UIItemConfigPage>();
            TypeRegistry::Register<UIDeploy>();
            TypeRegistry::Register<Battle>();
            RegisterMenuScreens();
            // Steps of an input script are passed on to DriveScriptStep. The lambda captures
            // nothing, so it stays valid after this function has returned.
            engine::InputScript::SetDriver([](const engine::InputScript::Step& step) { return DriveScriptStep(step); });
        });
}
