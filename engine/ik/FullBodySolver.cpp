/*
 * Solves the pelvis first, then the feet, then the hands, each from the world positions left by
 * the step before. Weights act on the goals rather than on the finished pose: master weight times
 * effector weight decides how far a goal moves from the current position toward its target. The
 * recoil kick travels beside the weights as a separate offset and turn, so it reaches the hands in
 * full even when the master weight is zero.
 */
#include "engine/ik/FullBodySolver.h"

#include "engine/core/SceneObject.h"
#include "engine/ik/ChainMath.h"
#include "engine/ik/RecoilModifier.h"

#include <utility>

namespace engine
{
void IkEffector::DeclareFields(FieldList<IkEffector>& f)
{
    f.Add<&IkEffector::target>("target");
    f.Add<&IkEffector::positionWeight>("positionWeight");
    f.Add<&IkEffector::rotationWeight>("rotationWeight");
}

void IkLimb::DeclareFields(FieldList<IkLimb>& f)
{
    f.Add<&IkLimb::upper>("upper");
    f.Add<&IkLimb::middle>("middle");
    f.Add<&IkLimb::end>("end");
    f.Add<&IkLimb::bendGoal>("bendGoal");
    f.Add<&IkLimb::bendGoalWeight>("bendGoalWeight");
}

// The numbers must match the order of the BodyEffector enumerators, which have no explicit values.
const EnumInfo& DescribeEnum(BodyEffector)
{
    static const EnumInfo info{{{"Body", 0}, {"LeftHand", 1}, {"RightHand", 2}, {"LeftFoot", 3}, {"RightFoot", 4}}};
    return info;
}

void FullBodySolver::DeclareFields(FieldList<FullBodySolver>& f)
{
    f.Add<&FullBodySolver::m_pelvis>("pelvis");
    f.Add<&FullBodySolver::m_body>("body");
    f.Add<&FullBodySolver::m_leftHand>("leftHand");
    f.Add<&FullBodySolver::m_rightHand>("rightHand");
    f.Add<&FullBodySolver::m_leftFoot>("leftFoot");
    f.Add<&FullBodySolver::m_rightFoot>("rightFoot");
    f.Add<&FullBodySolver::m_leftArm>("leftArm");
    f.Add<&FullBodySolver::m_rightArm>("rightArm");
    f.Add<&FullBodySolver::m_leftLeg>("leftLeg");
    f.Add<&FullBodySolver::m_rightLeg>("rightLeg");
    f.Add<&FullBodySolver::m_positionWeight>("positionWeight");
}

IkEffector& FullBodySolver::Effector(BodyEffector which)
{
    // Shares the switch of the const overload. Casting const away is valid because this overload
    // is only called on a non-const object.
    return const_cast<IkEffector&>(std::as_const(*this).Effector(which));
}

const IkEffector& FullBodySolver::Effector(BodyEffector which) const
{
    switch (which)
    {
    case BodyEffector::Body:
        return m_body;
    case BodyEffector::LeftHand:
        return m_leftHand;
    case BodyEffector::RightHand:
        return m_rightHand;
    case BodyEffector::LeftFoot:
        return m_leftFoot;
    case BodyEffector::RightFoot:
        return m_rightFoot;
    }
    // Reached only by a value outside the enumerators.
    return m_body;
}

IkLimb& FullBodySolver::Limb(BodyEffector which)
{
    return const_cast<IkLimb&>(std::as_const(*this).Limb(which));
}

const IkLimb& FullBodySolver::Limb(BodyEffector which) const
{
    switch (which)
    {
    case BodyEffector::RightHand:
        return m_rightArm;
    case BodyEffector::LeftFoot:
        return m_leftLeg;
    case BodyEffector::RightFoot:
        return m_rightLeg;
    case BodyEffector::Body:
    case BodyEffector::LeftHand:
        break;
    }
    return m_leftArm;
}

// IkSolver::Update hands this list to the pose keeper before Solve, so a bone that Solve moves has
// to appear here or its start pose is not restored. Unset references are left out.
std::vector<Transform*> FullBodySolver::Bones() const
{
    std::vector<Transform*> out;
    if (Transform* p = m_pelvis.Get())
        out.push_back(p);
    for (const IkLimb* limb : {&m_leftArm, &m_rightArm, &m_leftLeg, &m_rightLeg})
        for (const Ref<Transform>* bone : {&limb->upper, &limb->middle, &limb->end})
            if (Transform* t = bone->Get())
                out.push_back(t);
    return out;
}

void FullBodySolver::SolveBody(float master)
{
    Transform* pelvis = m_pelvis.Get();
    const Transform* target = m_body.target.Get();
    if (!pelvis || !target)
        return;
    // Weights multiply: a master of 0.5 and a positionWeight of 0.5 move the pelvis a quarter of
    // the way, 0.5 units toward a target 2 units off. Effector weights are public fields without a
    // setter, hence the clamp here.
    float pw = master * Scalar::Saturate(m_body.positionWeight);
    float rw = master * Scalar::Saturate(m_body.rotationWeight);
    if (pw > 0.0f)
        pelvis->SetPosition(Vector3::Lerp(pelvis->Position(), target->Position(), pw));
    if (rw > 0.0f)
        pelvis->SetRotation(Quaternion::Slerp(pelvis->Rotation(), target->Rotation(), rw));
}

// Solves one limb toward its blended goal, then turns its end bone. A limb without a target is
// still solved when there is a kick, starting from where its end bone is now.
void FullBodySolver::SolveLimb(BodyEffector which, float master, const Vector3& kick, const Quaternion& kickTurn)
{
    const IkEffector& effector = Effector(which);
    const IkLimb& limb = Limb(which);
    Transform* upper = limb.upper.Get();
    Transform* middle = limb.middle.Get();
    Transform* end = limb.end.Get();
    const Transform* target = effector.target.Get();
    bool kicked = kick.LengthSquared() > 0.0f;
    if (!upper || !middle || !end || (!target && !kicked))
        return;
    // Without a target both weights are zero, which also guards the later uses of `target`.
    float pw = target ? master * Scalar::Saturate(effector.positionWeight) : 0.0f;
    float rw = target ? master * Scalar::Saturate(effector.rotationWeight) : 0.0f;
    if (pw <= 0.0f && rw <= 0.0f && !kicked)
        return;
    // The kick is added after the blend, so no weight scales it. A hand at x = 0 with its target
    // at x = 1, pw = 0.5 and a kick of -0.1 gets a goal at x = 0.4.
    Vector3 goal = Vector3::Lerp(end->Position(), target ? target->Position() : end->Position(), pw) + kick;
    // Lives outside the `if` because its address is passed to the solve below.
    Vector3 bendPoint;
    const Transform* bend = limb.bendGoal.Get();
    if (bend)
        bendPoint = bend->Position();
    ikmath::SolveTwoBone(*upper, *middle, *end, goal, bend ? &bendPoint : nullptr,
                         master * Scalar::Saturate(limb.bendGoalWeight));
    // Comes after the limb solve, since turning the upper and middle bones also carries the end
    // bone's rotation. A positive rw implies that there is a target.
    if (rw > 0.0f)
        end->SetRotation(Quaternion::Slerp(end->Rotation(), target->Rotation(), rw));
    // Applied last and from the left, so it is a turn in world axes on top of the target's
    // rotation.
    if (kicked)
        end->SetRotation((kickTurn * end->Rotation()).Normalized());
}

void FullBodySolver::Solve()
{
    float master = Scalar::Saturate(m_positionWeight);
    Vector3 kick = Vector3::Zero();
    Quaternion kickTurn = Quaternion::Identity();
    if (const RecoilModifier* recoil = GetComponent<RecoilModifier>())
        if (recoil->IsLive())
        {
            kick = recoil->HandOffset();
            kickTurn = recoil->HandRotation();
        }
    // A live kick keeps the solve going at zero master weight. The pelvis and feet then stay as
    // they are, because their weights come out as zero and they receive no kick.
    if (master <= 0.0f && kick.LengthSquared() == 0.0f)
        return;
    // The pelvis has to move before the limbs: it carries the bones below it, and limbs solved
    // earlier would be pulled off their goals.
    SolveBody(master);
    SolveLimb(BodyEffector::LeftFoot, master, Vector3::Zero(), Quaternion::Identity());
    SolveLimb(BodyEffector::RightFoot, master, Vector3::Zero(), Quaternion::Identity());
    SolveLimb(BodyEffector::LeftHand, master, kick, kickTurn);
    SolveLimb(BodyEffector::RightHand, master, kick, kickTurn);
}
} // namespace engine
