#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"
#include "gameplay/actors/RotaComponent.h"

class Player;
class WorldEntity;

/// The player's look: the look delta becomes the view's yaw (the body) and pitch (the look pivot) with the speed
/// settings, a short aim assist and the guns' kicks; it fades the arms' IK back in and toggles aiming.
class PlayerRotaComponent : public RotaComponent
{
    ENGINE_TYPE(PlayerRotaComponent, RotaComponent)
public:
    Player* _player = nullptr;
    /// Yaw and pitch limits (min, max), degrees.
    engine::Vector2 _viewLimitX;
    engine::Vector2 _viewLimitY;
    /// View yaw and pitch, degrees; positive pitch looks up.
    float _viewX = 0;
    float _viewY = 0;
    engine::RayHit _hit;
    /// Seconds the aim assist has pulled toward the current target, and how long it may.
    float _auxiliaryCurTime = 0;
    float _auxiliaryTime = 0.2f;
    /// The aim-assist target, or none.
    engine::Ref<WorldEntity> _auxiliaryEntity;
    bool isAim = false;

    void ComponentOnAwake() override;
    void ComponentOnStart() override;
    void ComponentOnUpdate() override;
    /// The IK fade-in and the solvers' update.
    void ComponentOnLastUpdate() override;
    /// A non-zero delta ends the assist's pull on its target.
    void Rota(engine::Vector3 rota) override;
    /// Adds to the view angles and shakes the look pivot.
    void AddView(float x, float y) override;
    /// With a gun in hand: aiming on or off, with the reticle and field of view.
    void SetAim(bool aim);
    void Aim() { SetAim(!isAim); }
    void AdjustingView() {}
    void SetViewLimitX(float x, float y) { _viewLimitX = {x, y}; }
    void SetViewLimitY(float x, float y) { _viewLimitY = {x, y}; }
    void SetCurView(float x, float y)
    {
        _viewX = x;
        _viewY = y;
    }
    float GetViewX() const { return _viewX; }
    float GetViewY() const { return _viewY; }
    /// The aim assist.
    void Auxiliary();
};
