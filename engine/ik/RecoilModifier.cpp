/*
 * Holds one magnitude per modifier: Fire raises it, Advance lowers it, and HandOffset and
 * HandRotation turn it into the world-space push and pitch that FullBodySolver reads. Enabled
 * modifiers sit in a static list so that AdvanceAll can recover them all with the frame's game
 * time.
 */
#include "engine/ik/RecoilModifier.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace engine
{
namespace
{
// Floor for the recovery speed and the cap, so a kick can build up and still fades in the end.
constexpr float MinRate = 1e-4f;

std::vector<Ref<RecoilModifier>>& Registry()
{
    static std::vector<Ref<RecoilModifier>> list;
    return list;
}

void Unlist(const RecoilModifier* modifier)
{
    std::erase_if(Registry(), [&](const Ref<RecoilModifier>& r) { return !r || r.Get() == modifier; });
}
} // namespace

void RecoilModifier::DeclareFields(FieldList<RecoilModifier>& f)
{
    f.Add<&RecoilModifier::m_aimTransform>("aimTransform");
    f.Add<&RecoilModifier::m_positionKick>("positionKick");
    f.Add<&RecoilModifier::m_rotationKick>("rotationKick");
    f.Add<&RecoilModifier::m_recoverySpeed>("recoverySpeed");
    f.Add<&RecoilModifier::m_maxMagnitude>("maxMagnitude");
}

void RecoilModifier::Fire(float magnitude)
{
    if (!IsLive())
        return;
    // With a cap of 3, firing 1 at a magnitude of 2.5 gives 3, not 3.5.
    m_magnitude = Scalar::Min(m_magnitude + Scalar::Max(magnitude, 0.0f), Scalar::Max(m_maxMagnitude, MinRate));
}

void RecoilModifier::Advance(float seconds)
{
    // At a speed of 4, a step of 0.1 seconds takes off 0.4; a full kick of 3 is gone after 0.75
    // seconds.
    if (seconds > 0.0f)
        m_magnitude = Scalar::StepToward(m_magnitude, 0.0f, Scalar::Max(m_recoverySpeed, MinRate) * seconds);
}

void RecoilModifier::SetRecoverySpeed(float perSecond)
{
    m_recoverySpeed = Scalar::Max(perSecond, MinRate);
}

void RecoilModifier::SetMaxMagnitude(float magnitude)
{
    m_maxMagnitude = Scalar::Max(magnitude, MinRate);
    // Lowering the cap trims a kick already in progress, which keeps the magnitude within its
    // range.
    m_magnitude = Scalar::Min(m_magnitude, m_maxMagnitude);
}

const Transform* RecoilModifier::Aim() const
{
    const Transform* aim = m_aimTransform.Get();
    return aim ? aim : GetTransform();
}

Vector3 RecoilModifier::HandOffset() const
{
    const Transform* aim = Aim();
    if (!aim || m_magnitude <= 0.0f)
        return Vector3::Zero();
    // A magnitude of 2 with a positionKick of 0.05 moves the hands 0.1 units against the aim
    // direction.
    return aim->Forward() * (-m_magnitude * m_positionKick);
}

Quaternion RecoilModifier::HandRotation() const
{
    const Transform* aim = Aim();
    if (!aim || m_magnitude <= 0.0f)
        return Quaternion::Identity();
    // A positive turn about Right takes Up toward Forward, so the kick upward is a negative one.
    return Quaternion::AxisAngle(-m_magnitude * m_rotationKick, aim->Right());
}

void RecoilModifier::AdvanceAll()
{
    float dt = Time::DeltaTime();
    for (const Ref<RecoilModifier>& r : Registry())
        if (RecoilModifier* m = r.Get())
            m->Advance(dt);
}

void RecoilModifier::ResetRegistry()
{
    Registry().clear();
}

void RecoilModifier::OnEnable()
{
    // Unlisting first keeps a single entry; a second one would make the kick recover twice as
    // fast.
    Unlist(this);
    Registry().push_back(Ref<RecoilModifier>(this));
}

void RecoilModifier::OnDisable()
{
    Unlist(this);
    // Enabling the modifier again therefore starts without a leftover kick.
    m_magnitude = 0.0f;
}
} // namespace engine
