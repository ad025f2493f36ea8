#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvent.h"
#include "framework/world/SingletonUI.h"
#include "gameplay/data/BackpackItem.h"

/// The list of goods beside the backpack screen: one full stack of every consumable and every kind of
/// ammunition. A click on a good opens the backpack screen's information panel in buying mode.
class UIStore : public SingletonUI<UIStore>, public engine::PointerClickHandler
{
    ENGINE_COMPONENT(UIStore, UIBase)
public:
    /// The stock, one entry per box; purchases copy an entry, so it never changes.
    BackpackItems _items;
    /// The template of one stock box (icon image, count text); its image carries no "DragItem" tag.
    engine::Ref<engine::SceneObject> itemObj;
    /// The grid of the stock boxes.
    engine::Ref<engine::Transform> itemContent;

    static void DeclareFields(engine::FieldList<UIStore>& f);

    void EntityOnStart() override { InitItems(); }
    /// Builds the stock once: the consumables rows, then the ammunition rows, each as a full stack.
    void InitItems();
    /// A click on a box's image named "StoreItem" shows that good; anything else is ignored.
    void OnPointerClick(const engine::PointerEvent& event) override;
};
