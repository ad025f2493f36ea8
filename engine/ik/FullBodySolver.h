#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ik/IkSolver.h"

#include <array>

namespace engine
{
struct EnumInfo;

/// A goal for one part of the body: where it should be and how strongly it is pulled there.
struct IkEffector
{
    /// Where the part should go (null: the effector is free).
    Ref<Transform> target;
    /// Pull toward the target's position, [0, 1].
    float positionWeight = 0.0f;
    /// Pull toward the target's rotation, [0, 1].
    float rotationWeight = 0.0f;

    static void DeclareFields(FieldList<IkEffector>& f);
};

/// A two-bone limb (shoulder-elbow-hand or hip-knee-foot) and what its middle joint bends toward.
struct IkLimb
{
    Ref<Transform> upper;
    Ref<Transform> middle;
    Ref<Transform> end;
    /// A point the middle joint bends toward (null: it keeps its current bend).
    Ref<Transform> bendGoal;
    /// How much the bend goal counts, [0, 1].
    float bendGoalWeight = 0.0f;

    static void DeclareFields(FieldList<IkLimb>& f);
};

enum class BodyEffector
{
    Body,
    LeftHand,
    RightHand,
    LeftFoot,
    RightFoot,
};
const EnumInfo& DescribeEnum(BodyEffector);

/// Poses a body by effectors: the body effector moves (and turns) the pelvis toward its target; then each limb
/// reaches for its hand or foot effector with an exact two-bone solve in its bend plane, and the hand or foot
/// turns toward the target's rotation. Every weight is scaled by the solver's positionWeight. A RecoilModifier on
/// the same object adds its kick to both hands.
class FullBodySolver : public IkSolver
{
    ENGINE_COMPONENT(FullBodySolver, IkSolver)
public:
    /// The root moved by the body effector (usually the pelvis).
    Transform* Pelvis() const { return m_pelvis.Get(); }
    void SetPelvis(Transform* pelvis) { m_pelvis = pelvis; }

    IkEffector& Effector(BodyEffector which);
    const IkEffector& Effector(BodyEffector which) const;
    /// The limb of a hand or foot effector (the body effector has none: the left arm is returned).
    IkLimb& Limb(BodyEffector which);
    const IkLimb& Limb(BodyEffector which) const;

    /// Master weight of every effector, [0, 1].
    float PositionWeight() const { return m_positionWeight; }
    void SetPositionWeight(float weight) { m_positionWeight = Scalar::Saturate(weight); }

    static void DeclareFields(FieldList<FullBodySolver>& f);

protected:
    void Solve() override;
    std::vector<Transform*> Bones() const override;

private:
    void SolveBody(float master);
    void SolveLimb(BodyEffector which, float master, const Vector3& kick, const Quaternion& kickTurn);

    Ref<Transform> m_pelvis;
    IkEffector m_body;
    IkEffector m_leftHand;
    IkEffector m_rightHand;
    IkEffector m_leftFoot;
    IkEffector m_rightFoot;
    IkLimb m_leftArm;
    IkLimb m_rightArm;
    IkLimb m_leftLeg;
    IkLimb m_rightLeg;
    float m_positionWeight = 1.0f;
};
} // namespace engine
