/*
 * Turns input into one look delta. Mobile (touch) or Editor (mouse) finds the raw delta and hands
 * it to Rota, which stores it in _rota and lets Groy add the gyroscope on top. The order matters:
 * Rota overwrites _rota, so anything added before it would be lost. _touchID carries the steering
 * finger from frame to frame.
 */
#include "gameplay/actors/RotaComponent.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "framework/managers/InputManager.h"
#include "gameplay/data/GameData.h"

void RotaComponent::ComponentOnAwake()
{
    _touchSize = engine::Screen::Width() / 2;
}

void RotaComponent::Mobile()
{
    if (dragFire)
        return;
    engine::Vector2 d;
    const int count = engine::Input::TouchCount();
    for (int i = 0; i < count; ++i)
    {
        const engine::Touch& touch = engine::Input::TouchAt(i);
        if (touch.phase == engine::TouchPhase::Began)
        {
            // A finger takes over the look only if it lands right of the middle and off the UI.
            // The break leaves the delta at zero for this frame, so the landing itself turns
            // nothing.
            if (!InputManager::Instance()->IsClickUI(i) && touch.position.x > static_cast<float>(_touchSize))
            {
                _touchID = touch.fingerId;
                break;
            }
        }
        // A cancelled touch is gone next frame like an ended one; keeping its id would let a later finger that
        // reuses the id steer without having landed on the right half.
        else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
        {
            if (touch.fingerId == _touchID)
                _touchID = -1;
        }
        else if (touch.phase == engine::TouchPhase::Moved && touch.fingerId == _touchID)
            d = touch.delta / 5.0f;
    }
    // Called even with a zero delta, so that the last swipe does not go on turning the view and
    // the gyroscope still gets its share. A move of 10 pixels arrives here as 2.
    Rota({d.x, d.y, 0});
}

void RotaComponent::Rota(engine::Vector3 rota)
{
    _rota = rota;
    Groy();
}

void RotaComponent::Groy()
{
    const SetData* set = GameData::setData.get();
    if (!set || set->gyro != 1)
        return;
    engine::Gyroscope& gyro = engine::Input::Gyro();
    if (!gyro.Enabled())
        gyro.SetEnabled(true);
    const engine::Vector3 r = gyro.RotationRateRaw();
    // The axes cross over: rotation about the device's y feeds yaw, about its x pitch. A rate of
    // 0.2 with gyroSpeed 1 and gyroX 1 adds 1.
    _rota.x += r.y * set->gyroSpeed * static_cast<float>(set->gyroX) * 5;
    _rota.y += r.x * set->gyroSpeed * static_cast<float>(set->gyroY) * 5;
}

void RotaComponent::Editor()
{
    if (dragFire)
        return;
    Rota({engine::Input::AxisValue("Mouse X"), engine::Input::AxisValue("Mouse Y"), 0});
}
