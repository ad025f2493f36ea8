#include "framework/managers/MonoButton.h"

// Each listener runs through a copy: a listener may replace or clear itself (a one-shot click).

void MonoButton::OnPointerClick(const engine::PointerEvent& event)
{
    if (_clickisten)
        CallCopy(_clickisten, &event);
}

void MonoButton::OnPointerDown(const engine::PointerEvent& event)
{
    _isPointerDown = true;
    if (_downisten)
        CallCopy(_downisten, &event);
}

void MonoButton::OnPointerUp(const engine::PointerEvent& event)
{
    _isPointerDown = false;
    if (_upListen)
        CallCopy(_upListen, &event);
}

void MonoButton::OnDrag(const engine::PointerEvent& event)
{
    if (_dragListen)
        CallCopy(_dragListen, &event);
}

void MonoButton::OnUpdate()
{
    if (_isPointerDown && _holdListen)
        CallCopy(_holdListen, nullptr);
}
