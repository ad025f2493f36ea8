#pragma once

#include "engine/math/Vector3.h"
#include "framework/world/ComponentBase.h"

class Player;

/// The player's command layer: the touch controls bind its operations (aim, reload, jump, run, send the dog, fire);
/// each frame it asks the state machine to walk or run.
class PlayerControlComponent : public ComponentBase
{
    ENGINE_TYPE(PlayerControlComponent, ComponentBase)
public:
    Player* _player = nullptr;
    /// The direction built from the desktop keys.
    engine::Vector3 _move;

    void ComponentOnAwake() override;
    void ComponentOnUpdate() override { Move(); }

    /// Requests "Run" when the run toggle is on, vigour is at least 10 and the player moves; else "Walk".
    void Move();
    void Run(bool state);
    void Jump();
    void Aim();
    void FireStart();
    void Fire();
    void FireStop();
    void Filling();
    /// Sends the dog to the point under the crosshair.
    void Explore();
    void Throw();
    /// The desktop key and mouse binding.
    void Editor();

private:
    void Request(const char* key) const;
};
