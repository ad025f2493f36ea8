/*
 * Pose math that works directly on Transforms and keeps no state between calls. A solver that
 * blends its result takes LocalRotations before turning the chain and hands that snapshot to
 * BlendFrom afterwards, so AimChain can work at full strength. SolveTwoBone has no weight for the
 * goal: its caller passes a goal that is already blended.
 */
#include "engine/ik/ChainMath.h"

#include <cmath>

namespace engine::ikmath
{
namespace
{
constexpr float MinLength = 1e-5f;

Vector3 Perpendicular(const Vector3& v, const Vector3& unitAxis)
{
    return v - unitAxis * Vector3::Dot(v, unitAxis);
}
} // namespace

void AimChain(const std::vector<Transform*>& chain, const Transform& aim, const Vector3& axis, const Vector3& target,
              int iterations)
{
    // Only bones above the aim transform move it; turning any other would never close the gap.
    std::vector<Transform*> movers;
    for (Transform* bone : chain)
        if (&aim == bone || aim.IsChildOf(bone))
            movers.push_back(bone);
    const std::size_t n = movers.size();
    for (int it = 0; it < iterations; ++it)
        for (std::size_t i = 0; i < n; ++i)
        {
            // Measured anew for every bone, because the turn before has moved and rotated the aim
            // transform.
            Vector3 direction = aim.Rotation() * axis;
            Vector3 toTarget = target - aim.Position();
            // Ends all remaining passes, not just this bone: a target on the aim's origin or a
            // zero axis gives no direction to turn.
            if (toTarget.LengthSquared() < MinLength * MinLength || direction.LengthSquared() < MinLength * MinLength)
                return;
            Quaternion full = Quaternion::Between(direction, toTarget);
            // With three movers the shares are 1/3, 1/2 and 1. A gap of 30 degrees then closes by
            // 10, 10 and 10, as long as the aim's origin stays put.
            float share = 1.0f / static_cast<float>(n - i);
            Quaternion turn = Quaternion::Slerp(Quaternion::Identity(), full, share);
            movers[i]->SetRotation((turn * movers[i]->Rotation()).Normalized());
        }
}

void BlendFrom(const std::vector<Transform*>& chain, const std::vector<Quaternion>& from, float weight)
{
    if (weight >= 1.0f)
        return;
    // Blends local rotations, so a bone's own change is weighted without counting its parents'
    // turns again. The shorter list sets the end.
    for (std::size_t i = 0; i < chain.size() && i < from.size(); ++i)
        chain[i]->SetLocalRotation(Quaternion::Slerp(from[i], chain[i]->LocalRotation(), weight));
}

std::vector<Quaternion> LocalRotations(const std::vector<Transform*>& chain)
{
    std::vector<Quaternion> out;
    out.reserve(chain.size());
    for (const Transform* t : chain)
        out.push_back(t->LocalRotation());
    return out;
}

void SolveTwoBone(Transform& upper, Transform& middle, const Transform& end, const Vector3& goal,
                  const Vector3* bendGoal, float bendWeight)
{
    const Vector3 a0 = upper.Position();
    const Vector3 b0 = middle.Position();
    const Vector3 c0 = end.Position();
    const float upperLength = (b0 - a0).Length();
    const float lowerLength = (c0 - b0).Length();
    const Vector3 toGoal = goal - a0;
    const float goalDistance = toGoal.Length();
    if (upperLength < MinLength || lowerLength < MinLength || goalDistance < MinLength)
        return;
    const Vector3 dir = toGoal / goalDistance;

    // Out of reach the limb stretches straight toward the goal; too close it folds fully.
    float d = Scalar::Clamp(goalDistance, std::fabs(upperLength - lowerLength), upperLength + lowerLength);
    // Law of cosines for the angle at the upper joint. Lengths 3 and 4 with a goal at 5 give cosA
    // = (9 + 25 - 16) / 30 = 0.6 and sinA = 0.8, so the middle joint lands 1.8 along `dir` and 2.4
    // along the pole. The length checks above keep the divisor above zero.
    float cosA = Scalar::Clamp(
        (upperLength * upperLength + d * d - lowerLength * lowerLength) / (2.0f * upperLength * d), -1.0f, 1.0f);
    float sinA = std::sqrt(Scalar::Max(0.0f, 1.0f - cosA * cosA));

    Vector3 pole = Perpendicular(b0 - a0, dir).Normalized();
    if (bendGoal && bendWeight > 0.0f)
    {
        Vector3 toBend = Perpendicular(*bendGoal - a0, dir).Normalized();
        if (toBend.LengthSquared() > 0.0f)
            pole = (pole.LengthSquared() > 0.0f ? Vector3::Lerp(pole, toBend, bendWeight) : toBend).Normalized();
    }
    // A straight limb has no bend plane of its own. Forward is tried first, then Up in case
    // Forward runs along `dir`.
    if (pole.LengthSquared() == 0.0f)
        pole = Perpendicular(upper.Rotation() * Vector3::Forward(), dir).Normalized();
    if (pole.LengthSquared() == 0.0f)
        pole = Perpendicular(upper.Rotation() * Vector3::Up(), dir).Normalized();

    Vector3 b1 = a0 + (dir * cosA + pole * sinA) * upperLength;
    upper.SetRotation((Quaternion::Between(b0 - a0, b1 - a0) * upper.Rotation()).Normalized());
    // Read again, since turning the upper bone has carried both joints along; the positions taken
    // at the start are stale here.
    Vector3 b = middle.Position();
    Vector3 c = end.Position();
    middle.SetRotation((Quaternion::Between(c - b, goal - b) * middle.Rotation()).Normalized());
}
} // namespace engine::ikmath
