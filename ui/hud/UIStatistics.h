#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/managers/UIBase.h"

/// A statistics page that is shown and hidden by the run screen; nothing fills it.
class UIStatistics : public UIBase
{
    ENGINE_COMPONENT(UIStatistics, UIBase)
public:
    /// A row template and the rows' parent; read by no behaviour.
    engine::Ref<engine::SceneObject> template_;
    engine::Ref<engine::Transform> content;

    static void DeclareFields(engine::FieldList<UIStatistics>& f)
    {
        f.Add<&UIStatistics::template_>("template");
        f.Add<&UIStatistics::content>("content");
    }
};
