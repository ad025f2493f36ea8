#pragma once

#include "engine/core/Script.h"
#include "engine/ui/PointerEvent.h"
#include "framework/util/Callbacks.h"

/// Relays a UI element's pointer events (click, press, release, drag) to replaceable callbacks, and runs a hold
/// callback in every frame while the element is pressed. A scene script driven by the engine, not by the world:
/// a held button keeps reporting while the world is paused.
class MonoButton : public engine::Script,
                   public engine::PointerClickHandler,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::DragHandler
{
    ENGINE_COMPONENT(MonoButton, engine::Script)
public:
    /// The callback type: the event record, or null for the hold callback.
    using Listener = OnVoid<const engine::PointerEvent*>;

    /// Set on press, cleared on release.
    bool _isPointerDown = false;
    /// Run on a click (press and release on the element).
    Listener _clickisten;
    /// Run on press, after the pressed flag is set.
    Listener _downisten;
    /// Run on release, after the pressed flag is cleared.
    Listener _upListen;
    /// Run on each drag movement.
    Listener _dragListen;
    /// Run in every frame while pressed, with no event record.
    Listener _holdListen;

    void SetClickListen(Listener cb) { _clickisten = std::move(cb); }
    void SetDownListen(Listener cb) { _downisten = std::move(cb); }
    void SetUpListen(Listener cb) { _upListen = std::move(cb); }
    void SetDragListen(Listener cb) { _dragListen = std::move(cb); }
    void SetHoldListen(Listener cb) { _holdListen = std::move(cb); }

    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    /// The hold callback while pressed.
    void OnUpdate() override;
};
