#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/managers/UIBase.h"
#include "framework/world/SingletonManager.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{
class Camera;
class UIRect;
} // namespace engine

/// The screen registry: screens by scene-object name, a stack of screens opened with Push, and the camera that
/// renders the screens with the conversions of world and screen points into a panel's local coordinates.
/// Holds handles only; the screens belong to their scene.
class UIManager : public SingletonManager<UIManager>
{
    ENGINE_COMPONENT(UIManager, ManagerBase)
public:
    /// Registers `ui` under its scene object's name; a name already registered keeps its first screen.
    void Add(UIBase* ui);
    /// The screen registered under `key`; KeyNotFoundError when there is none.
    UIBase* Get(const std::string& key);
    /// The same screen as a T, or null when it is not a T; KeyNotFoundError when there is none.
    template <class T>
    T* Get(const std::string& key)
    {
        return dynamic_cast<T*>(Get(key));
    }
    /// Opens the screen registered under `key` on top of the stack (lifting it out first when it is already
    /// there), enables it and draws it above its siblings; returns it as a T (null when it is not a T).
    template <class T>
    T* Push(const std::string& key)
    {
        return dynamic_cast<T*>(PushScreen(key));
    }
    UIBase* PushScreen(const std::string& key);
    /// Takes the top screen off the stack and disables it; the one beneath is left as it is.
    /// InvalidOperationError on an empty stack.
    void Pop();
    /// The screens of the stack, bottom first (live ones only).
    std::vector<UIBase*> StackScreens() const;

    /// The camera of the object tagged "UICamera", else the main camera (with a warning in the log).
    void SetUICamera();
    engine::Camera* GetUICamera() const;

    /// Screen pixels (x, y) of `worldPos` as seen by `worldCamera`.
    engine::Vector2 GetWorldPointToScreenPoint(const engine::Camera* worldCamera, const engine::Vector3& worldPos);
    /// `worldPos` seen by `worldCamera`, in the local coordinates of `parentRect` (reference pixels, origin at its
    /// pivot) as seen through the screen camera.
    engine::Vector2 GetWorldPointToUIPoint(const engine::Camera* worldCamera, const engine::UIRect* parentRect,
                                           const engine::Vector3& worldPos);
    /// A screen point (pixels) in the local coordinates of `parentRect` as seen through the screen camera.
    engine::Vector2 GetScreenPointToUIPoint(const engine::UIRect* parentRect, const engine::Vector2& screenPos);

    /// Forgets every registered screen and empties the stack; the screen camera stays.
    void Release() override;

private:
    UIBase* Registered(const std::string& key) const;

    std::unordered_map<std::string, engine::Ref<UIBase>> _uiDic;
    std::vector<engine::Ref<UIBase>> _uiStack;
    engine::Ref<engine::Camera> _uiCamera;
};
