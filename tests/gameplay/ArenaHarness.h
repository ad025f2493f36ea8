#pragma once

// Boots the engine on the real assets and loads the scene "Arena" with a prepared progress record: two loaded guns
// and ammunition of each gun's kind. Tests drive frames and touches.

#include "gameplay/GameBoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/ScenesManager.h"
#include "framework/world/World.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/OverrideAnimaEvent.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "support/TestSupport.h"
#include "ui/inventory/UIBackpack.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace gameplaytest
{
inline std::shared_ptr<BulletItem> Rounds(const std::string& key, int count)
{
    auto item = UIBackpack::ExcelToItem(ResourceData::Instance()->bulletDataDic->At(key));
    item->curNum = count;
    return item;
}

inline std::shared_ptr<GunItem> GunWithMagazine(const std::string& key, const std::string& magazine, int rounds)
{
    auto gun = UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At(key));
    gun->moduleItems[1] = UIBackpack::ExcelToItem(ResourceData::Instance()->moduleDataDic->At(magazine));
    gun->cartridgeBullet = rounds;
    return gun;
}

class ArenaHarness : public GameBoot
{
public:
    /// `prepare` may change the progress record before the scene loads.
    template <class F>
    explicit ArenaHarness(F prepare)
    {
        Boot();
        prepare(*GameData::savaData);
        Load();
    }
    ArenaHarness() : ArenaHarness([](SavaData& sava) { Standard(sava); }) {}

    /// The ump (9 mm, which takes no magazine) in slot 0 with 25 rounds and the ak (7.62 mm) in slot 1 with 30 in a
    /// 30-round magazine, 60 of 9 mm and 60 of 7.62 mm in the backpack; no other items.
    static void Standard(SavaData& sava)
    {
        for (auto& entry : *sava.backpackItems)
            entry = nullptr;
        auto ump = UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ump"));
        ump->cartridgeBullet = 25;
        (*sava.gunItems)[0] = ump;
        (*sava.gunItems)[1] = GunWithMagazine("ak", "Magazine30", 30);
        (*sava.backpackItems)[0] = Rounds("Bullet9", 60);
        (*sava.backpackItems)[1] = Rounds("Bullet762", 60);
    }

    static Player& player() { return *Player::instance.Get(); }
    /// The active scene object at `path` ("Canvas/Operation/Jump"); fails the test when there is none.
    static engine::SceneObject& Object(const std::string& path)
    {
        engine::SceneObject* object = engine::FindByPath(path, true);
        if (!object)
            throw std::runtime_error("no object " + path);
        return *object;
    }
    /// The screen point (pixels) at the centre of the UI object at `path`.
    static engine::Vector2 ScreenCentre(const std::string& path)
    {
        engine::UILayout::Update();
        const engine::UIFrame frame = engine::UIRect::FrameOf(Object(path));
        return frame.toScreen.Apply(frame.local.Center());
    }
    /// The screen point of a joystick position (the stick's own units, before the controls' shift of 100 in y).
    static engine::Vector2 StickPoint(engine::Vector2 local)
    {
        engine::UILayout::Update();
        const engine::UIFrame frame = engine::UIRect::FrameOf(Object("Canvas/Operation/Move"));
        return frame.toScreen.Apply(local + engine::Vector2{0, 100});
    }
    static constexpr int StickFinger = 1;
    /// Lands the stick's finger on its centre (one frame), then slides it to `local` (the next frame on).
    void HoldStick(engine::Vector2 local)
    {
        engine::Input::BeginTouch(StickFinger, StickPoint({0, 0}));
        Frame();
        engine::Input::MoveTouch(StickFinger, StickPoint(local));
    }
    void ReleaseStick()
    {
        engine::Input::EndTouch(StickFinger);
        Frame();
    }
    /// A tap of `finger` on the centre of the UI object at `path`: down in one frame, lifted in the next.
    void Tap(const std::string& path, int finger = 9)
    {
        engine::Input::BeginTouch(finger, ScreenCentre(path));
        Frame();
        engine::Input::EndTouch(finger);
        Frame();
    }
    static int Errors()
    {
        int n = 0;
        for (const auto& e : engine::Log::Recent())
            n += e.kind >= engine::LogKind::Error;
        return n;
    }

private:
    void Boot()
    {
        // Each boot loads the clips afresh: the footstep events go into them again.
        OverrideAnimaEvent::_isInit = false;
        BootEngine();
        engine::SceneManager::CreateEmpty("Boot");
        World::RuntimeInitializeInitialize();
        ScenesManager::Instance(); // ties the world to the scene events
        ResourceData::Instance()->Init();
        GameData::Init();
    }
    void Load()
    {
        engine::SceneManager::LoadNow("Arena");
        Frame();
    }
};
} // namespace gameplaytest
