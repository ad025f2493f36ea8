/*
 * Turns the spine bones and then the head toward a clamped look direction at full strength, then
 * blends the whole chain back toward its starting rotations by the master weight. Each turn is
 * measured from where the head faces at that moment, so the order of the bones matters.
 */
#include "engine/ik/LookAtSolver.h"

#include "engine/ik/ChainMath.h"

namespace engine
{
namespace
{
constexpr float MinLength = 1e-5f;

/// Turns `bone` by `share` of the rotation that takes the head's forward onto `direction`.
void TurnShare(Transform& bone, const Transform& head, const Vector3& direction, float share)
{
    // Head.Forward() already includes the turns made so far, so `share` is a part of the remaining
    // gap, not of the original one.
    Quaternion full = Quaternion::Between(head.Forward(), direction);
    Quaternion turn = Quaternion::Slerp(Quaternion::Identity(), full, share);
    bone.SetRotation((turn * bone.Rotation()).Normalized());
}
} // namespace

void LookAtSolver::DeclareFields(FieldList<LookAtSolver>& f)
{
    f.Add<&LookAtSolver::m_spine>("spine");
    f.Add<&LookAtSolver::m_head>("head");
    f.Add<&LookAtSolver::m_target>("target");
    f.Add<&LookAtSolver::m_targetPosition>("targetPosition");
    f.Add<&LookAtSolver::m_weight>("weight");
    f.Add<&LookAtSolver::m_bodyWeight>("bodyWeight");
    f.Add<&LookAtSolver::m_headWeight>("headWeight");
    f.Add<&LookAtSolver::m_clampWeight>("clampWeight");
}

void LookAtSolver::SetSpine(const std::vector<Transform*>& bones)
{
    m_spine.assign(bones.begin(), bones.end());
}

Vector3 LookAtSolver::LookPoint() const
{
    const Transform* target = m_target.Get();
    return target ? target->Position() : m_targetPosition;
}

// The head must stay last: Solve drops the last entry to get the spine.
std::vector<Transform*> LookAtSolver::Bones() const
{
    std::vector<Transform*> out;
    for (const Ref<Transform>& b : m_spine)
        if (Transform* t = b.Get())
            out.push_back(t);
    if (Transform* head = m_head.Get())
        out.push_back(head);
    return out;
}

Vector3 LookAtSolver::ClampedDirection(const Vector3& forward, const Vector3& desired) const
{
    // A clampWeight of 0.5 allows 90 degrees. A target 120 degrees off is then pulled in by a
    // Slerp at 90 / 120 = 0.75, while one at 60 degrees passes unchanged.
    float limit = (1.0f - Scalar::Saturate(m_clampWeight)) * 180.0f;
    float angle = Vector3::Angle(forward, desired);
    if (angle <= limit || angle <= 0.0f)
        return desired;
    return Vector3::Slerp(forward, desired, limit / angle);
}

void LookAtSolver::Solve()
{
    Transform* head = m_head.Get();
    float w = Scalar::Saturate(m_weight);
    if (!head || w <= 0.0f)
        return;
    Vector3 desired = LookPoint() - head->Position();
    if (desired.LengthSquared() < MinLength * MinLength)
        return;
    std::vector<Transform*> chain = Bones();
    // Taken before any bone turns, as BlendFrom needs the starting pose.
    std::vector<Quaternion> before = ikmath::LocalRotations(chain);
    Vector3 direction = ClampedDirection(head->Forward(), desired.Normalized());

    // `end() - 1` is valid because the head was checked above, so the chain holds at least that
    // bone.
    std::vector<Transform*> spine(chain.begin(), chain.end() - 1);
    float body = Scalar::Saturate(m_bodyWeight);
    // With two bones and a body of 0.5, the first takes 0.5 / 2 = 1/4 of the gap and the second
    // 0.5 / 1.5 = 1/3 of the remaining 3/4, again 1/4 of the whole. Half is left for the head.
    for (std::size_t i = 0; i < spine.size() && body > 0.0f; ++i)
        if (head->IsChildOf(spine[i]))
            // Spread `body` of the whole turn evenly: bone i takes its part of what is still missing.
            TurnShare(*spine[i], *head, direction,
                      body / (static_cast<float>(spine.size()) - body * static_cast<float>(i)));
    TurnShare(*head, *head, direction, Scalar::Saturate(m_headWeight));
    ikmath::BlendFrom(chain, before, w);
}
} // namespace engine
