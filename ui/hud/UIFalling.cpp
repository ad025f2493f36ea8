/*
 * Runs one timed bar, with the current ticket deciding who may close it and whose callbacks are
 * held.
 */
#include "ui/hud/UIFalling.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void UIFalling::EntityOnAwake()
{
    _imgFall = GetSceneObject()->GetComponent<engine::Image>();
}

int UIFalling::Show(float time, OnVoid<> ua, OnVoid<> onTaken)
{
    OnVoid<> previous = Owns(_ticket) ? std::move(_onTaken) : OnVoid<>();
    _time = time;
    _cur = 0;
    _ua = std::move(ua);
    _onTaken = std::move(onTaken);
    _ticket = ++_lastTicket;
    // Copied because `previous` may itself call Show and move `_ticket` on; the caller must still
    // get its own number.
    const int ticket = _ticket;
    if (previous)
        previous();
    EntityEnable();
    return ticket;
}

bool UIFalling::Owns(int ticket) const
{
    return ticket != 0 && ticket == _ticket && active;
}

void UIFalling::Close(int ticket)
{
    if (!Owns(ticket))
        return;
    _ua = nullptr;
    _onTaken = nullptr;
    _ticket = 0;
    EntityDisable();
}

void UIFalling::EntityOnUpdate()
{
    // A duration of 0 shows a full bar and completes on the first update.
    if (engine::Image* image = _imgFall.Get())
        image->SetFillAmount(_time > 0 ? _cur / _time : 1);
    _cur += engine::Time::DeltaTime();
    if (_cur < _time)
        return;
    // Moved out and cleared before the call, since the callback may call Show and store new
    // callbacks.
    OnVoid<> done = std::move(_ua);
    _ua = nullptr;
    _onTaken = nullptr;
    _ticket = 0;
    if (done)
        done();
    // The callback may have started a new bar; only a bar that is still the finished one closes.
    if (_ticket == 0)
        EntityDisable();
}
