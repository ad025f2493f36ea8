/*
 * Screens register by name and are then opened and closed through a stack of handles, while a
 * separate camera handle and a chain of conversions serve world-to-panel coordinates. Get and
 * PushScreen both look names up through Registered, so a screen must be registered before it is
 * pushed. Handles do not keep a screen alive, so the code tests them before use.
 */
#include "framework/managers/UIManager.h"

#include "engine/core/Exception.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

void UIManager::Add(UIBase* ui)
{
    if (engine::IsAbsent(ui))
        return;
    // An existing entry is left untouched, even when its screen has since been destroyed; only
    // Release frees a name.
    _uiDic.try_emplace(ui->GetSceneObject()->Name(), ui);
}

UIBase* UIManager::Registered(const std::string& key) const
{
    auto it = _uiDic.find(key);
    if (it == _uiDic.end())
        throw engine::KeyNotFoundError("UIManager: no screen is registered under \"" + key + "\"");
    return it->second.Get();
}

UIBase* UIManager::Get(const std::string& key)
{
    return Registered(key);
}

UIBase* UIManager::PushScreen(const std::string& key)
{
    UIBase* ui = Registered(key);
    // Lifting the screen out keeps every other screen of the stack in its order.
    auto it = std::find_if(_uiStack.begin(), _uiStack.end(), [ui](const auto& ref) { return ref.Get() == ui; });
    // A screen has at most one place in the stack: pushing A onto [A, B, C] gives [B, C, A], and a
    // single Pop then takes it off entirely.
    if (it != _uiStack.end())
        _uiStack.erase(it);
    _uiStack.emplace_back(ui);
    // A destroyed screen still takes a place on the stack; StackScreens leaves it out, and Pop
    // removes it without disabling anything.
    if (ui)
    {
        ui->EntityEnable();
        ui->GetSceneObject()->MoveToLast();
    }
    return ui;
}

void UIManager::Pop()
{
    if (_uiStack.empty())
        throw engine::InvalidOperationError("UIManager::Pop: the screen stack is empty");
    // The handle is copied because pop_back destroys the element. Popping before disabling matters
    // too: if disabling pushed another screen, a later pop_back would remove that one instead.
    engine::Ref<UIBase> top = _uiStack.back();
    _uiStack.pop_back();
    if (UIBase* ui = top.Get())
        ui->EntityDisable();
}

std::vector<UIBase*> UIManager::StackScreens() const
{
    std::vector<UIBase*> out;
    for (const auto& ref : _uiStack)
        if (UIBase* ui = ref.Get())
            out.push_back(ui);
    return out;
}

void UIManager::SetUICamera()
{
    if (engine::SceneObject* tagged = engine::FindByTag("UICamera"))
    {
        // Finding the tag settles the choice: the main camera is not tried, even if this object
        // carries no camera.
        _uiCamera = tagged->GetComponent<engine::Camera>();
        return;
    }
    _uiCamera = engine::Camera::Main();
    engine::Log::Warning("未找到Tag：UICamera，设置UICamera为：MainCamera");
}

engine::Camera* UIManager::GetUICamera() const
{
    return _uiCamera.Get();
}

engine::Vector2 UIManager::GetWorldPointToScreenPoint(const engine::Camera* worldCamera,
                                                      const engine::Vector3& worldPos)
{
    if (!worldCamera)
        throw engine::InvalidOperationError("UIManager::GetWorldPointToScreenPoint: no camera");
    engine::Vector3 screen = worldCamera->WorldToScreen(worldPos);
    return {screen.x, screen.y};
}

engine::Vector2 UIManager::GetWorldPointToUIPoint(const engine::Camera* worldCamera, const engine::UIRect* parentRect,
                                                  const engine::Vector3& worldPos)
{
    // The world camera serves only the first step, to pixels; the second depends on the panel's
    // own frame alone.
    return GetScreenPointToUIPoint(parentRect, GetWorldPointToScreenPoint(worldCamera, worldPos));
}

engine::Vector2 UIManager::GetScreenPointToUIPoint(const engine::UIRect* parentRect, const engine::Vector2& screenPos)
{
    if (!parentRect)
        throw engine::InvalidOperationError("UIManager::GetScreenPointToUIPoint: no panel rectangle");
    // The toolkit places every rectangle on the screen through its canvas (and a camera canvas's camera), so the
    // inverse of the panel's frame is the screen-to-panel conversion.
    return parentRect->Frame().toScreen.Inverse().Apply(screenPos);
}

void UIManager::Release()
{
    // Only the handles go: no screen is disabled or destroyed here.
    _uiDic.clear();
    _uiStack.clear();
}
