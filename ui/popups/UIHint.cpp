/*
 * Both panels start hidden and are opened by Show1 and Show2. The confirmation stays until one of
 * its buttons closes it, while the toast is closed by a routine that each new toast restarts.
 */
#include "ui/popups/UIHint.h"

#include "engine/core/Transform.h"
#include "framework/managers/LanguageManager.h"

void UIHint::DeclareFields(engine::FieldList<UIHint>& f)
{
    f.Add<&UIHint::show1>("show1");
    f.Add<&UIHint::content1>("content1");
    f.Add<&UIHint::confirm1>("confirm1");
    f.Add<&UIHint::cancel1>("cancel1");
    f.Add<&UIHint::show2>("show2");
    f.Add<&UIHint::content2>("content2");
}

namespace
{
void SetShown(const engine::Ref<engine::SceneObject>& panel, bool shown)
{
    if (engine::SceneObject* p = panel.Get())
        p->SetActive(shown);
}

// The label is the button's first child; null when the button or the child is missing.
engine::Text* Label(const engine::Ref<engine::Button>& button)
{
    engine::Button* b = button.Get();
    if (!b || b->GetTransform()->ChildCount() == 0)
        return nullptr;
    return b->GetTransform()->Child(0)->GetSceneObject()->GetComponent<engine::Text>();
}
} // namespace

void UIHint::EntityOnStart()
{
    SetShown(show1, false);
    SetShown(show2, false);
    if (engine::Button* back = cancel1.Get())
        back->onClick.Add([this] { CancelShow1(); });
    LanguageManager* language = LanguageManager::Instance();
    if (engine::Text* label = Label(confirm1))
        language->SetText("confirm", label);
    if (engine::Text* label = Label(cancel1))
        language->SetText("back", label);
}

void UIHint::Show1(const std::string& content, OnVoid<> callback)
{
    GetSceneObject()->SetActive(true);
    SetShown(show1, true);
    if (engine::Button* confirm = confirm1.Get())
    {
        engine::Ref<engine::SceneObject> panel = show1;
        // Assigning replaces the handlers of earlier calls. With Add, confirming the second dialog
        // would run the first one's callback as well.
        confirm->onClick = GetBtnEvent({std::move(callback), [panel] { SetShown(panel, false); }});
    }
    if (engine::Text* text = content1.Get())
        text->SetText(content);
}

void UIHint::CancelShow1()
{
    SetShown(show1, false);
}

void UIHint::Show2(const std::string& content)
{
    SetShown(show2, true);
    if (engine::Text* text = content2.Get())
        text->SetText(content);
    // The earlier countdown has to stop: with toasts at 0 and 1.5 seconds, it would hide the
    // second at 2 instead of 3.5.
    if (_enumerator2.Running())
        StopRoutine(_enumerator2);
    _enumerator2 = StartRoutine(DelayHidden(show2, 2));
}

// The panel is taken by value because the routine goes on after its caller has returned.
engine::Routine UIHint::DelayHidden(engine::Ref<engine::SceneObject> panel, float seconds)
{
    co_await engine::Wait(seconds);
    SetShown(panel, false);
}
