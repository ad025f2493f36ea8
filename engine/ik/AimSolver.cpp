/*
 * Turns a chain of bones so that an axis of the aim transform points at a target, then blends from
 * the starting pose by weight. Solve gathers the bones and the aim point anew on each call and
 * hands them to the ikmath helpers.
 */
#include "engine/ik/AimSolver.h"

#include "engine/ik/ChainMath.h"

namespace engine
{
void AimSolver::DeclareFields(FieldList<AimSolver>& f)
{
    f.Add<&AimSolver::m_bones>("bones");
    f.Add<&AimSolver::m_aimTransform>("aimTransform");
    f.Add<&AimSolver::m_axis>("axis");
    f.Add<&AimSolver::m_target>("target");
    f.Add<&AimSolver::m_targetPosition>("targetPosition");
    f.Add<&AimSolver::m_weight>("weight");
    f.Add<&AimSolver::m_positionWeight>("positionWeight");
    f.Add<&AimSolver::m_iterations>("iterations");
}

void AimSolver::SetChain(const std::vector<Transform*>& bones)
{
    m_bones.assign(bones.begin(), bones.end());
}

Vector3 AimSolver::AimPoint() const
{
    const Transform* target = m_target.Get();
    return target ? target->Position() : m_targetPosition;
}

std::vector<Transform*> AimSolver::Bones() const
{
    std::vector<Transform*> out;
    // Empty references are skipped, so the chain closes up around a missing bone and keeps its
    // order.
    for (const Ref<Transform>& b : m_bones)
        if (Transform* t = b.Get())
            out.push_back(t);
    return out;
}

void AimSolver::Solve()
{
    // The two weights multiply: 0.5 and 0.5 give 0.25.
    float w = Scalar::Saturate(m_weight) * Scalar::Saturate(m_positionWeight);
    const Transform* aim = m_aimTransform.Get();
    std::vector<Transform*> chain = Bones();
    if (w <= 0.0f || !aim || chain.empty())
        return;
    // Taken before AimChain turns the bones, as BlendFrom needs the starting rotations.
    std::vector<Quaternion> before = ikmath::LocalRotations(chain);
    ikmath::AimChain(chain, *aim, m_axis, AimPoint(), Scalar::Clamp(m_iterations, 1, 16));
    ikmath::BlendFrom(chain, before, w);
}
} // namespace engine
