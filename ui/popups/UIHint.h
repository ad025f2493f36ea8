#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/util/Callbacks.h"
#include "framework/world/SingletonUI.h"

#include <string>

/// The one screen of short messages: a confirmation with confirm and back buttons, and a toast that hides 2 seconds
/// of game time after its latest call.
class UIHint : public SingletonUI<UIHint>
{
    ENGINE_COMPONENT(UIHint, UIBase)
public:
    engine::Ref<engine::SceneObject> show1;
    engine::Ref<engine::Text> content1;
    engine::Ref<engine::Button> confirm1;
    engine::Ref<engine::Button> cancel1;
    engine::Ref<engine::SceneObject> show2;
    engine::Ref<engine::Text> content2;
    /// The routine that will hide the toast.
    engine::RoutineHandle _enumerator2;

    static void DeclareFields(engine::FieldList<UIHint>& f);

    /// Hides both panels, binds the back button and labels both buttons.
    void EntityOnStart() override;
    /// Opens the confirmation: confirming runs `callback` (only the latest one) and closes the dialog.
    void Show1(const std::string& content, OnVoid<> callback);
    void CancelShow1();
    /// Shows the toast `content` and hides it 2 seconds after this call.
    void Show2(const std::string& content);
    static engine::Routine DelayHidden(engine::Ref<engine::SceneObject> panel, float seconds);
};
