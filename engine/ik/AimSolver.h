#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ik/IkSolver.h"

#include <vector>

namespace engine
{
/// Turns a chain of bones (root first, such as spine, chest, arm) so that an aim transform's axis (a gun's barrel)
/// points at the target. The result is blended with the pose before solving by weight × positionWeight.
class AimSolver : public IkSolver
{
    ENGINE_COMPONENT(AimSolver, IkSolver)
public:
    const std::vector<Ref<Transform>>& Chain() const { return m_bones; }
    void SetChain(const std::vector<Transform*>& bones);

    /// The transform whose axis is aimed (null: the solver does nothing).
    Transform* AimTransform() const { return m_aimTransform.Get(); }
    void SetAimTransform(Transform* aim) { m_aimTransform = aim; }
    /// The aimed axis in the aim transform's own axes (need not be unit; zero does nothing). +z by default.
    Vector3 Axis() const { return m_axis; }
    void SetAxis(const Vector3& axis) { m_axis = axis; }

    /// The target transform; without one the solver aims at TargetPosition.
    Transform* Target() const { return m_target.Get(); }
    void SetTarget(Transform* target) { m_target = target; }
    /// World point aimed at while there is no target transform.
    Vector3 TargetPosition() const { return m_targetPosition; }
    void SetTargetPosition(const Vector3& position) { m_targetPosition = position; }
    /// The point aimed at now.
    Vector3 AimPoint() const;

    /// Master weight of the solver, [0, 1].
    float Weight() const { return m_weight; }
    void SetWeight(float weight) { m_weight = Scalar::Saturate(weight); }
    /// Weight of the target, [0, 1].
    float PositionWeight() const { return m_positionWeight; }
    void SetPositionWeight(float weight) { m_positionWeight = Scalar::Saturate(weight); }
    /// Solving passes, [1, 16]; more converge better when the aim transform sits far from the bones.
    int Iterations() const { return m_iterations; }
    void SetIterations(int iterations) { m_iterations = Scalar::Clamp(iterations, 1, 16); }

    static void DeclareFields(FieldList<AimSolver>& f);

protected:
    void Solve() override;
    std::vector<Transform*> Bones() const override;

private:
    std::vector<Ref<Transform>> m_bones;
    Ref<Transform> m_aimTransform;
    Vector3 m_axis{0, 0, 1};
    Ref<Transform> m_target;
    Vector3 m_targetPosition{};
    float m_weight = 1.0f;
    float m_positionWeight = 1.0f;
    int m_iterations = 4;
};
} // namespace engine
