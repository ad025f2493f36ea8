#pragma once

// The battle scene "Battle" booted as the run harness boots the run scene, with the arena's prepared progress record:
// the deployment screen open, the player switched off.

#include "engine/core/Find.h"
#include "framework/managers/UIManager.h"
#include "gameplay/RunHarness.h"
#include "ui/battle/Battle.h"
#include "ui/battle/UIConfigInfos.h"
#include "ui/battle/UIDeploy.h"
#include "ui/battle/UIFlag.h"
#include "ui/battle/UIGameHint.h"
#include "ui/battle/UIGameMode.h"
#include "ui/battle/UIItemConfigPage.h"

#include <string>

namespace battletest
{
class BattleHarness : public gameplaytest::RunHarness
{
public:
    BattleHarness() : RunHarness([](SavaData& sava) { gameplaytest::ArenaHarness::Standard(sava); }, false, "Battle") {}

    static UIDeploy& deploy() { return *UIDeploy::Instance(); }
    static UIConfigInfos& config() { return *UIConfigInfos::Instance(); }
    static UIGameHint& hint() { return *UIGameHint::Instance(); }
    static UIGameMode& mode() { return *UIGameMode::Instance(); }
    static engine::SceneObject* Find(const std::string& path) { return engine::FindByPath(path, true); }
    static int Warnings()
    {
        int n = 0;
        for (const auto& e : engine::Log::Recent())
            n += e.kind == engine::LogKind::Warning;
        return n;
    }
};
} // namespace battletest
