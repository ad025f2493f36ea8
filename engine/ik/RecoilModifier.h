#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine
{
/// The kick of a shot: Fire adds to a magnitude that recovers to exactly 0 at `recoverySpeed` per second of game
/// time. A full-body solver on the same object pushes both hands back along the aim by magnitude × positionKick and
/// pitches them up by magnitude × rotationKick degrees. A disabled modifier ignores Fire and drops its kick.
class RecoilModifier : public Component
{
    ENGINE_COMPONENT(RecoilModifier, Component)
public:
    /// Adds `magnitude` (>= 0; negative values count as 0) to the current kick, up to maxMagnitude.
    void Fire(float magnitude);
    /// The current kick, [0, maxMagnitude].
    float Magnitude() const { return m_magnitude; }

    /// Displacement of the hands, world units: back along the aim direction.
    Vector3 HandOffset() const;
    /// Extra turn of the hands (a pitch up about the aim's right axis).
    Quaternion HandRotation() const;

    /// Whose +z is the aim direction; null: this object's transform.
    Transform* AimTransform() const { return m_aimTransform.Get(); }
    void SetAimTransform(Transform* aim) { m_aimTransform = aim; }
    /// Scene units of push-back per unit of magnitude (>= 0).
    float PositionKick() const { return m_positionKick; }
    void SetPositionKick(float units) { m_positionKick = Scalar::Max(units, 0.0f); }
    /// Degrees of pitch per unit of magnitude (>= 0).
    float RotationKick() const { return m_rotationKick; }
    void SetRotationKick(float degrees) { m_rotationKick = Scalar::Max(degrees, 0.0f); }
    /// Magnitude recovered per second (> 0).
    float RecoverySpeed() const { return m_recoverySpeed; }
    void SetRecoverySpeed(float perSecond);
    /// Cap of the accumulated kick (> 0).
    float MaxMagnitude() const { return m_maxMagnitude; }
    void SetMaxMagnitude(float magnitude);

    /// Recovers for `seconds` (the frame step calls it with the game time of the frame).
    void Advance(float seconds);

    static void DeclareFields(FieldList<RecoilModifier>& f);

    static void AdvanceAll();
    static void ResetRegistry();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const Transform* Aim() const;

    Ref<Transform> m_aimTransform;
    float m_positionKick = 0.05f;
    float m_rotationKick = 4.0f;
    float m_recoverySpeed = 4.0f;
    float m_maxMagnitude = 3.0f;
    float m_magnitude = 0.0f;
};
} // namespace engine
