#pragma once

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

#include <string>

namespace engine
{
class Button;
class Text;
} // namespace engine

/// The error panel: every error or exception of the engine log stops game time (time scale 0) and shows its stack
/// trace; the back button hides the panel and gives back the time scale from before it opened. A plain scene
/// script, not a world entity. It listens to the log from its awake (before its scene's entities wake) until it is
/// destroyed.
class UIError : public engine::Script
{
    ENGINE_COMPONENT(UIError, engine::Script)
public:
    ~UIError() override;

    /// The time scale when the panel opened, restored by Back.
    float timeScale = 1;
    /// The panel, hidden until an error arrives.
    engine::Ref<engine::SceneObject> parent;
    /// The panel's text, showing the stack trace.
    engine::Ref<engine::Text> content;
    /// The back button.
    engine::Ref<engine::Button> back;

    static void DeclareFields(engine::FieldList<UIError>& f);

    /// Errors and exceptions open the panel (keeping the time scale of before the first one) and show the stack
    /// trace; other kinds are ignored.
    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogKind kind);
    /// Restores the time scale and hides the panel.
    void Back();

    /// Whether the panel listens to the log now.
    bool Listening() const { return _logToken != 0; }

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override {}
    void OnDestroy() override;

private:
    void StopListening();

    engine::Event<const engine::LogEntry&>::Token _logToken = 0;
};
