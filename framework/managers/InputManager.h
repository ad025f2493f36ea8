#pragma once

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"
#include "framework/world/SingletonManager.h"

#include <optional>

/// Touch questions against the UI, over the current frame's touches in the order the platform lists them. A touch
/// lies over the UI when the UI's pointer routing found it over a UI object (UIEvents::PointerOverUi of its
/// finger id).
class InputManager : public SingletonManager<InputManager>
{
    ENGINE_COMPONENT(InputManager, ManagerBase)
public:
    /// Whether some touch began this frame over the UI; false without touches.
    bool IsClickUI() const;
    /// The same; on success `pos` is that touch's screen position and `index` its place in the touch list,
    /// otherwise `pos` is (0, 0) and `index` -1.
    bool IsClickUI(engine::Vector2& pos, int& index) const;
    /// Whether the touch at `index` lies over the UI, whatever its phase; false without touches.
    /// IndexOutOfRangeError for an index outside a non-empty touch list.
    bool IsClickUI(int index) const;
    /// A UI ray cast at the screen point `pos`: none when it hits nothing, else a pointer-event record for `pos`
    /// whose entered object is the topmost hit.
    std::optional<engine::PointerEvent> GetPointerEventData(engine::Vector2 pos) const;
    /// The topmost UI object under `pos`, or null.
    engine::SceneObject* GetClickObject(engine::Vector2 pos) const;
    /// The first touch that began this frame; an all-zero touch (finger 0 at (0, 0)) when there is none.
    engine::Touch GetTouch() const;
};
