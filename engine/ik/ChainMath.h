#pragma once

#include "engine/core/Transform.h"

#include <vector>

namespace engine::ikmath
{
/// Turns the chain, root first, so that the ray from `aim` along its local `axis` points at `target`: each bone
/// takes an even share of the turn still missing, the last one the rest; repeated `iterations` times, since
/// turning a bone also moves the aim's origin. Bones that are not above `aim` in the hierarchy stay.
void AimChain(const std::vector<Transform*>& chain, const Transform& aim, const Vector3& axis, const Vector3& target,
              int iterations);

/// Blends each bone's local rotation from `from` (same order as `chain`) to its current one by `weight` in [0, 1].
void BlendFrom(const std::vector<Transform*>& chain, const std::vector<Quaternion>& from, float weight);

/// The local rotations of the chain.
std::vector<Quaternion> LocalRotations(const std::vector<Transform*>& chain);

/// Places a two-bone limb (upper, middle, end) so that `end` reaches `goal`, or stretches toward it when out of
/// reach. The limb bends in the plane it bends in now, leaning toward `bendGoal` by `bendWeight`; a straight limb
/// without a bend goal bends toward its upper bone's +z.
void SolveTwoBone(Transform& upper, Transform& middle, const Transform& end, const Vector3& goal,
                  const Vector3* bendGoal, float bendWeight);
} // namespace engine::ikmath
