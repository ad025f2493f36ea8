/*
 * Each screen registers itself on initialization, so UIManager can later find it by name.
 */
#include "framework/managers/UIBase.h"

#include "framework/managers/UIManager.h"
#include "framework/world/World.h"

void UIBase::EntityOnInitialize()
{
    World::Current().AddUI(this);
    UIManager::Instance()->Add(this);
}

engine::Event<> UIBase::GetBtnEvent(const std::vector<OnVoid<>>& uas)
{
    engine::Event<> event;
    // Empty callbacks are skipped, since calling an empty std::function throws.
    for (const OnVoid<>& ua : uas)
        if (ua)
            event.Add(ua);
    return event;
}
