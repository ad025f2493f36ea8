/*
 * Routes touches to whatever the player currently controls. Mover and Look choose between the
 * player's own components and the mounted ones, and DragMove and DragFire ask them each time, so a
 * switch takes effect at once. EnableInfantry and EnableMounted make that switch and rebind the
 * buttons, both going through SetFire for the triggers. The joystick starts in OnPointerDown, is
 * followed by DragMove on each update and ends in OnPointerUp. _canDrag is the shared lock that
 * SetOperatopnState sets.
 */
#include "ui/hud/UIOperation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectUtility.h"
#include "framework/managers/InputManager.h"
#include "framework/util/FwDebug.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/data/GameData.h"

void UIOperation::DeclareFields(engine::FieldList<UIOperation>& f)
{
    f.Add<&UIOperation::uiCamera>("uiCamera");
    f.Add<&UIOperation::transMove>("transMove");
    f.Add<&UIOperation::transMoveChild>("transMoveChild");
    f.Add<&UIOperation::btnLeftFire>("btnLeftFire");
    f.Add<&UIOperation::btnRightFire>("btnRightFire");
    f.Add<&UIOperation::btnAim>("btnAim");
    f.Add<&UIOperation::btnFilling>("btnFilling");
    f.Add<&UIOperation::btnJump>("btnJump");
    f.Add<&UIOperation::btnRun>("btnRun");
    f.Add<&UIOperation::btnDog>("btnDog");
    f.Add<&UIOperation::btnDetection>("btnDetection");
    f.Add<&UIOperation::imgRun>("imgRun");
}

namespace
{
void Shown(engine::Component* c, bool shown)
{
    if (c)
        c->GetSceneObject()->SetActive(shown);
}

PlayerControlComponent* Control(const engine::Ref<Player>& player)
{
    return player ? player->controlComponent : nullptr;
}
} // namespace

void UIOperation::EntityOnStart()
{
    _canDrag = true;
    // This must come before EnableInfantry, which copies _player into the button actions.
    _player = Player::instance.Get();
    if (const SetData* set = GameData::setData.get())
        ApplyLayout(*set);
    EnableInfantry();
}

std::span<const UIOperation::LayoutSlot> UIOperation::LayoutSlots()
{
    // The names are looked up as children of this screen, and "Move", "LeftFire" and "RightFire"
    // are also compared in the touch handlers, so renaming an object means changing both places.
    // The array is static because the returned span only points at it.
    static const LayoutSlot slots[] = {
        {"Move", &SetData::movePos, &SetData::moveSize},
        {"RightFire", &SetData::rightFirePos, &SetData::rightFireSize},
        {"LeftFire", &SetData::leftFirePos, &SetData::leftFireSize},
        {"Aim", &SetData::aimPos, &SetData::aimSize},
        {"Filling", &SetData::fillingPos, &SetData::fillingSize},
        {"Run", &SetData::runPos, &SetData::runSize},
        {"Jump", &SetData::teamJumpPos, &SetData::teamJumpSize},
        {"Dog", &SetData::dogPos, &SetData::dogSize},
    };
    return slots;
}

void UIOperation::ApplyLayout(const SetData& set)
{
    for (const LayoutSlot& slot : LayoutSlots())
    {
        engine::Transform* control = GetTransform()->Find(slot.name);
        auto* rect = control ? control->GetSceneObject()->GetComponent<engine::UIRect>() : nullptr;
        // A control that is missing or has no rect is skipped, and the others are still placed.
        if (!rect)
            continue;
        rect->SetAnchorOffset((set.*slot.position).ToV2());
        rect->SetSizeOffset((set.*slot.size).ToV2());
    }
}

void UIOperation::EntityOnEnable()
{
    // A hold from before the screen was disabled must not carry on, so the joystick starts
    // released with its knob hidden.
    _drag = false;
    ShowKnob(false);
}

void UIOperation::ShowKnob(bool shown)
{
    Shown(transMoveChild.Get(), shown);
}

// Null when there is no player, even while mounted, and null for a mount that was given no mover;
// callers have to test for it.
MoveComponent* UIOperation::Mover() const
{
    if (!_player)
        return nullptr;
    return _mounted ? _mountedMove : _player->moveComponent;
}

RotaComponent* UIOperation::Look() const
{
    if (!_player)
        return nullptr;
    return _mounted ? _mountedLook : _player->rotaComponent;
}

void UIOperation::EnableMounted(MoveComponent* move, RotaComponent* look, OnVoid<> aim, OnVoid<> fire1, OnVoid<> fire2,
                                OnVoid<> fire3)
{
    // This has to happen before _mounted changes. Afterwards Look returns the new component, and
    // releasing the fire button would clear the flag there, leaving the old one set.
    if (RotaComponent* old = Look())
        old->dragFire = false;
    _mounted = true;
    _mountedMove = move;
    _mountedLook = look;
    // A mount that cannot move, such as a fixed gun, passes no mover and gets no joystick.
    Shown(transMove.Get(), move != nullptr);
    Shown(btnFilling.Get(), false);
    Shown(btnJump.Get(), false);
    if (engine::Button* b = btnAim.Get())
        b->onClick = GetBtnEvent({std::move(aim)});
    SetFire(std::move(fire1), std::move(fire2), std::move(fire3));
}

void UIOperation::EnableInfantry()
{
    // The mounted look component is about to be forgotten, so its flag is cleared while Look can
    // still reach it. On foot the component stays the same and needs no reset.
    if (_mounted)
        if (RotaComponent* old = Look())
            old->dragFire = false;
    _mounted = false;
    _mountedMove = nullptr;
    _mountedLook = nullptr;
    Shown(transMove.Get(), true);
    Shown(btnAim.Get(), true);
    Shown(btnFilling.Get(), true);
    Shown(btnJump.Get(), true);
    // The actions hold this copy, not the member: after SetPlayer, the buttons act on the new
    // player once EnableInfantry has run again.
    engine::Ref<Player> player = _player;
    auto bind = [](const engine::Ref<engine::Button>& button, OnVoid<> action)
    {
        if (engine::Button* b = button.Get())
            b->onClick = GetBtnEvent({std::move(action)});
    };
    // Wraps a control method as a button action. The control component is looked up at each press,
    // so a press without a player or component does nothing.
    auto on = [player](void (PlayerControlComponent::*op)())
    {
        return [player, op]
        {
            if (PlayerControlComponent* c = Control(player))
                (c->*op)();
        };
    };
    bind(btnAim, on(&PlayerControlComponent::Aim));
    bind(btnFilling, on(&PlayerControlComponent::Filling));
    bind(btnJump, on(&PlayerControlComponent::Jump));
    // One button both starts and stops running, by asking for the opposite of the present state.
    bind(btnRun,
         [player]
         {
             if (PlayerControlComponent* c = Control(player))
                 if (player->moveComponent)
                     c->Run(!player->moveComponent->isRun);
         });
    bind(btnDog, on(&PlayerControlComponent::Explore));
    SetFire(on(&PlayerControlComponent::FireStart), on(&PlayerControlComponent::Fire),
            on(&PlayerControlComponent::FireStop));
}

// Both fire buttons get the same listeners, so either one can fire and turn the view. The lock is
// read when the event arrives, so these need no rebinding when it changes.
void UIOperation::SetFire(OnVoid<> fire1, OnVoid<> fire2, OnVoid<> fire3)
{
    for (MonoButton* button : {btnLeftFire.Get(), btnRightFire.Get()})
    {
        if (!button)
            continue;
        button->SetDownListen(
            [this, fire1](const engine::PointerEvent* event)
            {
                // Locked (the layout editor moves the buttons): a touch neither fires nor turns the view.
                if (!_canDrag)
                    return;
                if (fire1)
                    fire1();
                DownFire(event);
            });
        button->SetHoldListen(
            [this, fire2](const engine::PointerEvent*)
            {
                if (fire2 && _canDrag)
                    fire2();
            });
        // Release is not held back by the lock: a shot begun before locking still gets its stop
        // action, and the look component leaves drag mode.
        button->SetUpListen(
            [this, fire3](const engine::PointerEvent*)
            {
                if (fire3)
                    fire3();
                if (RotaComponent* look = Look())
                    look->dragFire = false;
            });
        button->SetDragListen(
            [this](const engine::PointerEvent* event)
            {
                if (_canDrag)
                    DragFire(event);
            });
    }
}

// Remembers which finger pressed a fire button, so that DragFire can follow that finger while
// another one holds the joystick. If the object under the touch is not a fire button, the earlier
// touch is kept.
void UIOperation::DownFire(const engine::PointerEvent*)
{
    InputManager* input = InputManager::Instance();
    const engine::Touch touch = input->GetTouch();
    engine::SceneObject* hit = input->GetClickObject(touch.position);
    FwDebug::Log("fire    {0}", hit);
    if (hit && (hit->Name() == "LeftFire" || hit->Name() == "RightFire"))
        _fireTouch = touch;
}

void UIOperation::DragFire(const engine::PointerEvent* event)
{
    // The event's own delta is used when no current touch has the stored finger id, as with a
    // mouse.
    engine::Vector2 delta = event ? event->delta : engine::Vector2{};
    for (const engine::Touch& touch : engine::Input::Touches())
        if (touch.fingerId == _fireTouch.fingerId)
        {
            // A touch delta is divided by 5 and then scaled by the speed: 10 units at the fallback
            // speed 0.4 turn the view by 0.8.
            delta = touch.delta / 5.0f;
            break;
        }
    RotaComponent* look = Look();
    if (!look)
        return;
    look->dragFire = true;
    const float speed = GameData::setData ? GameData::setData->fireSpeed : 0.4f;
    look->Rota({delta.x * speed, delta.y * speed, 0});
}

void UIOperation::OnPointerDown(const engine::PointerEvent&)
{
    if (!_canDrag)
        return;
    InputManager* input = InputManager::Instance();
    const engine::Touch touch = input->GetTouch();
    engine::SceneObject* hit = input->GetClickObject(touch.position);
    FwDebug::Log("move    {0}", hit);
    // A press on another object leaves the joystick alone. The touch is stored so that DragMove
    // can tell this finger from one on a fire button.
    if (hit && hit->Name() == "Move")
    {
        _drag = true;
        _moveTouch = touch;
        ShowKnob(true);
    }
}

void UIOperation::OnPointerUp(const engine::PointerEvent&)
{
    if (!_drag)
        return;
    // The next DragMove sees the cleared flag and sends a zero move, which ends the movement.
    _drag = false;
    ShowKnob(false);
}

engine::Vector2 UIOperation::KnobPosition(engine::Vector2 local)
{
    // The comparison uses squared length, so no root is needed. (60, 70) gives 8500 and is kept;
    // (90, 120) gives 22500 and becomes (60, 80). Lengths between about 94.9 and 100 are pushed
    // out to 100: (0, 96) becomes (0, 100).
    if (local.x * local.x + local.y * local.y > 9000)
        return local.Normalized() * 100.0f;
    return local;
}

void UIOperation::DragMove()
{
    MoveComponent* move = Mover();
    if (!_drag)
    {
        // A zero move is sent on each update while the joystick is not held, so the last direction
        // does not persist.
        if (move)
            move->Move(engine::Vector3::Zero());
        return;
    }
    // The mouse position stands in when no touch matches the finger that started the drag.
    engine::Vector2 point = engine::Input::MousePosition();
    for (const engine::Touch& touch : engine::Input::Touches())
        if (touch.fingerId == _moveTouch.fingerId)
        {
            point = touch.position;
            break;
        }
    // Subtracted before the conversion, so the 100 is in screen units and applies to touch and
    // mouse alike.
    point.y -= 100;
    engine::Vector2 local;
    if (engine::UIRect* area = transMove.Get())
        engine::RectUtility::ScreenToLocal(*area, point, uiCamera.Get(), local);
    local = KnobPosition(local);
    if (engine::UIRect* knob = transMoveChild.Get())
        knob->SetAnchorOffset(local);
    // The mover receives the knob offset itself, up to 100 long, not a unit direction; the knob's
    // vertical axis becomes forward z.
    if (move)
        move->Move({local.x, 0, local.y});
}

// The fire buttons and the joystick are not in the list below because their handlers test _canDrag
// themselves.
void UIOperation::SetOperatopnState(bool state)
{
    _canDrag = state;
    // The dog button too: while the settings screen's layout editor moves it, a touch must not send the dog.
    for (engine::Button* b :
         {btnAim.Get(), btnFilling.Get(), btnJump.Get(), btnRun.Get(), btnDog.Get(), btnDetection.Get()})
        if (b)
            b->SetInteractable(state);
}

void UIOperation::SetRunState(bool state)
{
    if (engine::Image* image = imgRun.Get())
        image->SetColor(state ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1});
}

void UIOperation::SetDetection(bool state, OnVoid<> action)
{
    engine::Button* b = btnDetection.Get();
    if (!b)
        return;
    // With `state` false the button is just hidden: `action` is ignored and the earlier binding
    // stays until the next call that shows it.
    b->GetSceneObject()->SetActive(state);
    if (state)
        b->onClick = GetBtnEvent({std::move(action)});
}
