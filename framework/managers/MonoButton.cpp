/*
 * Forwards each pointer event to its callback if one is set; press and release also switch the
 * flag that OnUpdate reads to decide whether the hold callback runs this frame.
 */
#include "framework/managers/MonoButton.h"

void MonoButton::OnPointerClick(const engine::PointerEvent& event)
{
    if (_clickisten)
        _clickisten(&event);
}

void MonoButton::OnPointerDown(const engine::PointerEvent& event)
{
    _isPointerDown = true;
    if (_downisten)
        _downisten(&event);
}

void MonoButton::OnPointerUp(const engine::PointerEvent& event)
{
    _isPointerDown = false;
    if (_upListen)
        _upListen(&event);
}

void MonoButton::OnDrag(const engine::PointerEvent& event)
{
    if (_dragListen)
        _dragListen(&event);
}

void MonoButton::OnUpdate()
{
    if (_isPointerDown && _holdListen)
        _holdListen(nullptr);
}
