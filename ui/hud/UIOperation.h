#pragma once

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/MonoButton.h"
#include "framework/util/Callbacks.h"
#include "framework/world/SingletonUI.h"
#include "gameplay/actors/Player.h"
#include "gameplay/data/SetData.h"

#include <span>

class MoveComponent;
class RotaComponent;

/// The run's on-screen controls for the player on foot: a virtual joystick, two fire buttons whose drag turns the
/// view, and the aim, reload, jump, run, dog and interact buttons. It turns touches into calls on the player's
/// control, move and look components.
class UIOperation : public SingletonUI<UIOperation>, public engine::PointerDownHandler, public engine::PointerUpHandler
{
    ENGINE_COMPONENT(UIOperation, UIBase)
public:
    /// The joystick is held.
    bool _drag = false;
    /// The touches that started the joystick and pressed a fire button (only their finger ids are used later).
    engine::Touch _moveTouch;
    engine::Touch _fireTouch;
    engine::Ref<Player> _player;
    /// The joystick may be started.
    bool _canDrag = false;
    engine::Ref<engine::Camera> uiCamera;
    /// The joystick area "Move" and its knob.
    engine::Ref<engine::UIRect> transMove;
    engine::Ref<engine::UIRect> transMoveChild;
    engine::Ref<MonoButton> btnLeftFire;
    engine::Ref<MonoButton> btnRightFire;
    engine::Ref<engine::Button> btnAim;
    engine::Ref<engine::Button> btnFilling;
    engine::Ref<engine::Button> btnJump;
    engine::Ref<engine::Button> btnRun;
    engine::Ref<engine::Button> btnDog;
    engine::Ref<engine::Button> btnDetection;
    engine::Ref<engine::Image> imgRun;

    static void DeclareFields(engine::FieldList<UIOperation>& f);

    void EntityOnStart() override;
    void EntityOnUpdate() override { DragMove(); }
    void EntityOnEnable() override;
    void EntityOnDisable() override { _drag = false; }

    /// Shows the joystick and the aim, reload and jump buttons and binds every button.
    void EnableInfantry();
    /// Aboard a vehicle or at an emplaced gun: the joystick drives `move` (none: nothing), the fire buttons' drag
    /// and the touch look turn `look`, the aim button runs `aim`, the fire buttons run the three trigger actions;
    /// the reload and jump buttons are hidden. EnableInfantry gives the controls back to the player on foot.
    void EnableMounted(MoveComponent* move, RotaComponent* look, OnVoid<> aim, OnVoid<> fire1, OnVoid<> fire2,
                       OnVoid<> fire3);
    /// The fire buttons' press, hold and release actions.
    void SetFire(OnVoid<> fire1, OnVoid<> fire2, OnVoid<> fire3);
    void DownFire(const engine::PointerEvent* event);
    void DragFire(const engine::PointerEvent* event);
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    /// The joystick's step: the knob follows the finger (at most 100 from the centre) and moves the player.
    void DragMove();
    /// The knob position of a point in the joystick area's units: kept up to a length of √9000, else 100.
    static engine::Vector2 KnobPosition(engine::Vector2 local);
    void SetOperatopnState(bool state);
    void SetRunState(bool state);
    void SetDetection(bool state, OnVoid<> action);
    void SetPlayer(Player* player) { _player = player; }

    /// One of the eight controls the touch-layout editor moves and sizes: its object name under this screen and
    /// the settings fields of its anchored position and size (canvas units).
    struct LayoutSlot
    {
        const char* name;
        SetData::Vector2 SetData::*position;
        SetData::Vector2 SetData::*size;
    };
    static std::span<const LayoutSlot> LayoutSlots();
    /// Places and sizes the eight controls from `set`. The screen does it when it starts, so a saved layout shows
    /// from the first frame; the settings screen does it again when it starts.
    void ApplyLayout(const SetData& set);

private:
    void ShowKnob(bool shown);
    /// What the joystick and the look drags act on: the player's own components, or a mounted weapon's.
    MoveComponent* Mover() const;
    RotaComponent* Look() const;
    bool _mounted = false;
    MoveComponent* _mountedMove = nullptr;
    RotaComponent* _mountedLook = nullptr;
};
