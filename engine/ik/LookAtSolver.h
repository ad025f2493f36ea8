#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ik/IkSolver.h"

#include <vector>

namespace engine
{
/// Turns a head (and the spine bones below it, root first) so that the head's +z faces the target. The spine
/// takes `bodyWeight` of the turn, spread evenly over its bones, the head `headWeight` of what is left; the look
/// direction stays within (1 - clampWeight) × 180 degrees of the head's direction before solving. The result is
/// blended with the pose before solving by `weight`.
class LookAtSolver : public IkSolver
{
    ENGINE_COMPONENT(LookAtSolver, IkSolver)
public:
    const std::vector<Ref<Transform>>& Spine() const { return m_spine; }
    void SetSpine(const std::vector<Transform*>& bones);
    Transform* Head() const { return m_head.Get(); }
    void SetHead(Transform* head) { m_head = head; }

    Transform* Target() const { return m_target.Get(); }
    void SetTarget(Transform* target) { m_target = target; }
    /// World point looked at while there is no target transform.
    Vector3 TargetPosition() const { return m_targetPosition; }
    void SetTargetPosition(const Vector3& position) { m_targetPosition = position; }
    Vector3 LookPoint() const;

    /// All weights in [0, 1].
    float Weight() const { return m_weight; }
    void SetWeight(float weight) { m_weight = Scalar::Saturate(weight); }
    float BodyWeight() const { return m_bodyWeight; }
    void SetBodyWeight(float weight) { m_bodyWeight = Scalar::Saturate(weight); }
    float HeadWeight() const { return m_headWeight; }
    void SetHeadWeight(float weight) { m_headWeight = Scalar::Saturate(weight); }
    float ClampWeight() const { return m_clampWeight; }
    void SetClampWeight(float weight) { m_clampWeight = Scalar::Saturate(weight); }

    static void DeclareFields(FieldList<LookAtSolver>& f);

protected:
    void Solve() override;
    std::vector<Transform*> Bones() const override;

private:
    Vector3 ClampedDirection(const Vector3& forward, const Vector3& desired) const;

    std::vector<Ref<Transform>> m_spine;
    Ref<Transform> m_head;
    Ref<Transform> m_target;
    Vector3 m_targetPosition{};
    float m_weight = 1.0f;
    float m_bodyWeight = 0.5f;
    float m_headWeight = 1.0f;
    float m_clampWeight = 0.5f;
};
} // namespace engine
