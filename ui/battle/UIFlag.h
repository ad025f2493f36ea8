#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "framework/world/SingletonUI.h"

#include <optional>
#include <vector>

/// Capture-flag fill images.
class UIFlag : public SingletonUI<UIFlag>
{
    ENGINE_COMPONENT(UIFlag, UIBase)
public:
    /// The flag fill images, or none.
    std::optional<std::vector<engine::Ref<engine::Image>>> _flagImgs;
    engine::Ref<engine::SceneObject> flagIcon;
    engine::Ref<engine::SceneObject> flagContent;

    static void DeclareFields(engine::FieldList<UIFlag>& f);

    /// The fill of image `index`; nothing without images (an index outside them is warned about).
    void UpdateFlag(int index, float value);
    void InitAttackFlag() {}
};
