#pragma once

// Boots the engine on the real assets like the host and loads the menu scene on a 1920 x 1080 screen. The records
// are made before the scene so a test may prepare them; the menu's own start-up then finds them made, as after a
// run. Buttons are pressed by real touches at their centres.

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/sdk/SdkDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/ScenesManager.h"
#include "framework/managers/UIManager.h"
#include "framework/world/World.h"
#include "gameplay/GameBoot.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "support/TestSupport.h"
#include "ui/menus/UIMenu.h"
#include "ui/popups/UIHint.h"

#include <functional>
#include <string>

namespace menutest
{
class MenuHarness : public gameplaytest::GameBoot
{
public:
    using Prepare = std::function<void(SavaData&, SetData&)>;

    /// `prepare` may change the records before the menu loads; `consented` gives the records the user's consent,
    /// so that the agreement confirms by itself.
    explicit MenuHarness(const Prepare& prepare = {}, bool consented = true)
    {
        Boot();
        StartWorld();
        ResourceData::Instance()->Init();
        GameData::Init();
        if (consented)
            GameData::savaData->agreement = true;
        if (prepare)
            prepare(*GameData::savaData, *GameData::setData);
        engine::SceneManager::LoadNow("Menu");
        Frame();
    }
    /// The first start of the game, as the host makes it: nothing made before the menu wakes, no save on disk.
    struct FirstStart
    {
    };
    explicit MenuHarness(FirstStart)
    {
        Boot();
        engine::SceneManager::LoadNow("Menu");
        World::RuntimeInitializeInitialize();
        ScenesManager::Instance();
        Frame();
    }

    /// Loads the menu scene again, as on the return from a run, and steps one frame.
    void ReturnToMenu()
    {
        ScenesManager::Instance()->Load("Menu");
        Frame();
    }

    /// A tap at the centre of the UI object at `path` (it must be on screen), then two frames.
    void Click(const std::string& path)
    {
        engine::SceneObject* target = Find(path);
        ASSERT_NE(target, nullptr) << path;
        const engine::Vector2 at = target->GetComponent<engine::UIRect>()->ScreenRect().Center();
        engine::Input::BeginTouch(0, at);
        Frame();
        engine::Input::EndTouch(0, at);
        Frame();
        Frame();
    }
    static engine::SceneObject* Find(const std::string& path) { return engine::FindByPath(path, true); }
    template <class T>
    static T* Get(const std::string& path)
    {
        engine::SceneObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    static std::string TextOf(const std::string& path)
    {
        auto* text = Get<engine::Text>(path);
        return text ? text->GetText() : "<none>";
    }
    static bool Shown(const std::string& path)
    {
        engine::SceneObject* object = Find(path);
        return object && object->ActiveInTree();
    }
    static UIMenu* Menu() { return engine::FindFirst<UIMenu>(true); }
    static std::string Toast()
    {
        UIHint* hint = UIHint::Instance();
        return hint && hint->show2->OwnActive() ? hint->content2->GetText() : std::string();
    }
    static std::string ActiveScene() { return engine::SceneManager::ActiveScene()->Name(); }
    static int Errors()
    {
        int n = 0;
        for (const auto& e : engine::Log::Recent())
            n += e.kind >= engine::LogKind::Error;
        return n;
    }
    static std::string FirstError()
    {
        for (const auto& e : engine::Log::Recent())
            if (e.kind >= engine::LogKind::Error)
                return e.text;
        return {};
    }
    const testsupport::TempDir& Persistent() const { return m_persistent; }

private:
    void Boot() { BootEngine(); }
    /// An empty first scene and the world tied to the scene events: the menu then wakes as after a scene change.
    static void StartWorld()
    {
        engine::SceneManager::CreateEmpty("Boot");
        World::RuntimeInitializeInitialize();
        ScenesManager::Instance();
    }
};
} // namespace menutest
