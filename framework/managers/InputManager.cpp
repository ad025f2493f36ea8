/*
 * Answers touch questions from the engine's input and UI services, holding nothing between calls
 * but one scratch list of hits. The touch tests go by finger id, while the two point queries take
 * a screen position and need no touch.
 */
#include "framework/managers/InputManager.h"

#include "engine/core/Exception.h"
#include "engine/ui/UIEvents.h"

#include <string>
#include <vector>

bool InputManager::IsClickUI() const
{
    engine::Vector2 pos;
    int index = -1;
    return IsClickUI(pos, index);
}

bool InputManager::IsClickUI(engine::Vector2& pos, int& index) const
{
    std::span<const engine::Touch> touches = engine::Input::Touches();
    // The phase is tested first, so a held finger is skipped without asking the UI, and the
    // earliest match wins: a moving touch followed by two that began over the UI gives index 1.
    for (std::size_t i = 0; i < touches.size(); ++i)
        if (touches[i].phase == engine::TouchPhase::Began && engine::UIEvents::PointerOverUi(touches[i].fingerId))
        {
            pos = touches[i].position;
            index = static_cast<int>(i);
            return true;
        }
    pos = {0, 0};
    index = -1;
    return false;
}

bool InputManager::IsClickUI(int index) const
{
    const int count = engine::Input::TouchCount();
    if (count == 0)
        return false;
    // An empty list has already returned false, so an index fails only against existing touches:
    // with two of them, 2 and -1 throw.
    if (index < 0 || index >= count)
        throw engine::IndexOutOfRangeError("InputManager::IsClickUI: there is no touch " + std::to_string(index));
    return engine::UIEvents::PointerOverUi(engine::Input::TouchAt(index).fingerId);
}

std::optional<engine::PointerEvent> InputManager::GetPointerEventData(engine::Vector2 pos) const
{
    static std::vector<engine::UIHit> hits; // reused: a query per touch per frame should not allocate
    hits.clear();
    engine::UIEvents::HitTestAll(pos, hits);
    if (hits.empty())
        return std::nullopt;
    engine::PointerEvent record;
    record.position = pos;
    record.pressPosition = pos;
    record.enterObject = hits.front().object;
    record.currentHit = hits.front();
    return record;
}

engine::SceneObject* InputManager::GetClickObject(engine::Vector2 pos) const
{
    return engine::UIEvents::ObjectAt(pos);
}

engine::Touch InputManager::GetTouch() const
{
    for (const engine::Touch& touch : engine::Input::Touches())
        if (touch.phase == engine::TouchPhase::Began)
            return touch;
    return engine::Touch{};
}
