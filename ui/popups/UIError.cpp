#include "ui/popups/UIError.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

UIError::~UIError()
{
    StopListening();
}

void UIError::DeclareFields(engine::FieldList<UIError>& f)
{
    f.Add<&UIError::timeScale>("timeScale");
    f.Add<&UIError::parent>("parent");
    f.Add<&UIError::content>("content");
    f.Add<&UIError::back>("back");
}

void UIError::OnAwake()
{
    // Listening from the awake, not the start: a new scene's entities wake and start before its scripts start, and
    // their errors must reach this panel.
    if (!_logToken)
        _logToken = engine::Log::MessageLogged().Add([this](const engine::LogEntry& entry)
                                                     { HandleLog(entry.text, entry.stackTrace, entry.kind); });
}

void UIError::OnStart()
{
    if (engine::Button* button = back.Get())
        button->onClick.Add([this] { Back(); });
}

void UIError::OnDestroy()
{
    // The log outlives every scene: a panel that kept listening after its scene went would be called when freed.
    StopListening();
}

void UIError::StopListening()
{
    if (_logToken)
        engine::Log::MessageLogged().Remove(_logToken);
    _logToken = 0;
}

void UIError::HandleLog(const std::string&, const std::string& stackTrace, engine::LogKind kind)
{
    if (kind != engine::LogKind::Error && kind != engine::LogKind::Exception)
        return;
    engine::SceneObject* panel = parent.Get();
    if (!panel)
        return;
    if (!panel->OwnActive())
        timeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    if (engine::Text* text = content.Get())
        text->SetText(stackTrace);
    panel->SetActive(true);
}

void UIError::Back()
{
    engine::Time::SetTimeScale(timeScale);
    if (engine::SceneObject* panel = parent.Get())
        panel->SetActive(false);
}
