/*
 * Runs the loading screen as a chain: enabling it fades the group in, the finished fade calls
 * StartLoad, and the progress reports of LoadAsync reach LoadCallback, which enters the scene. The
 * spinner turns independently of this in EntityOnUpdate.
 */
#include "ui/menus/UILoad.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/managers/ScenesManager.h"
#include "gameplay/data/GameData.h"

void UILoad::DeclareFields(engine::FieldList<UILoad>& f)
{
    f.Add<&UILoad::loadIcon>("loadIcon");
    f.Add<&UILoad::canvasGroup>("canvasGroup");
}

void UILoad::EntityOnEnable()
{
    UIBase::EntityOnEnable();
    engine::UIGroup* group = canvasGroup.Get();
    // With no group to fade there is no completion to wait for, so the load starts at once.
    if (!group)
    {
        StartLoad();
        return;
    }
    engine::Ref<UILoad> self = this;
    engine::Tweens::Fade(group, 1, FadeTime)
        .Bind(this)
        .WhenDone(
            [self]
            {
                if (UILoad* load = self.Get())
                    load->StartLoad();
            });
}

void UILoad::EntityOnUpdate()
{
    const auto now = static_cast<float>(engine::Time::GameTime());
    if (now - _time <= SpinInterval)
        return;
    // Takes the current time, so a long frame gives one step, not several.
    _time = now;
    if (engine::Image* icon = loadIcon.Get())
        icon->GetTransform()->Rotate({0, 0, SpinStep});
}

void UILoad::StartLoad()
{
    ScenesManager::Instance()->LoadAsync(GameData::mapName, [this](float progress) { LoadCallback(progress); });
}

void UILoad::LoadCallback(float progress)
{
    if (progress >= 1)
        ScenesManager::Instance()->IntoScene();
}
