#pragma once

// The arena with its backpack screen open on a 1920 x 1080 screen: items are put into slots through the screen's
// own SetItem, and presses, drags and releases are real touches on the slot images.

#include "engine/core/Find.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "gameplay/ArenaHarness.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/inventory/UIStore.h"
#include "ui/popups/UIHint.h"

namespace uitest
{
class BackpackHarness : public gameplaytest::ArenaHarness
{
public:
    template <class F>
    explicit BackpackHarness(F prepare) : ArenaHarness(prepare)
    {
        backpack = UIBackpack::Instance();
        backpack->EntityEnable();
        Frame();
    }
    BackpackHarness() : BackpackHarness([](SavaData& sava) { Standard(sava); }) {}

    /// The standard kit with nothing in the backpack.
    static void Empty(SavaData& sava)
    {
        Standard(sava);
        for (auto& entry : *sava.backpackItems)
            entry = nullptr;
    }
    /// A stack of `count` of the consumable `key`.
    static std::shared_ptr<ConsumablesItem> Stack(const std::string& key, int count)
    {
        auto item = UIBackpack::ExcelToItem(ResourceData::Instance()->consumablesDataDic->At(key));
        item->curNum = count;
        return item;
    }

    SavaData& sava() const { return *GameData::savaData; }
    std::shared_ptr<BackpackItem> Slot(int container, int index) const
    {
        return (*backpack->_items[static_cast<std::size_t>(container)])[static_cast<std::size_t>(index)];
    }
    void Put(int index, std::shared_ptr<BackpackItem> item)
    {
        backpack->SetItem(index, index, backpack->backpackParent.Get(), backpack->_items[0], std::move(item));
    }
    static engine::Vector2 Centre(engine::SceneObject* object)
    {
        return object->GetComponent<engine::UIRect>()->ScreenRect().Center();
    }
    /// The icon image of backpack slot `index`.
    engine::SceneObject* BackpackIcon(int index) const
    {
        return backpack->backpackParent->Child(static_cast<std::size_t>(index))->GetSceneObject()->Child(0);
    }
    /// A finger goes down on `from`, moves to `to` and lifts there, a frame per step.
    void Drag(engine::Vector2 from, engine::Vector2 to)
    {
        engine::Input::BeginTouch(0, from);
        Frame();
        engine::Input::MoveTouch(0, from + engine::Vector2{5, 5});
        Frame();
        engine::Input::MoveTouch(0, to);
        Frame();
        engine::Input::EndTouch(0, to);
        Frame();
        Frame();
    }
    void Press(engine::Vector2 at)
    {
        engine::Input::BeginTouch(0, at);
        Frame();
        engine::Input::EndTouch(0, at);
        Frame();
        Frame();
    }
    void Click(engine::Button* button) { Press(Centre(button->GetSceneObject())); }
    /// Empty screen: no UI element lies there in the arena.
    static engine::Vector2 Nowhere() { return {960, 1070}; }
    std::string Toast() const
    {
        UIHint* hint = UIHint::Instance();
        return hint->show2->OwnActive() ? hint->content2->GetText() : std::string();
    }

    UIBackpack* backpack = nullptr;
};
} // namespace uitest
