/*
 * Builds a tank's tracks and wheel lists, then moves the tank one drive step at a time. SetupDrive
 * turns the children of each track parent into a ring of rest slots with one moving link per slot,
 * collects the wheels and stills the body. SetWheel(dir) then does the driving: it sets the rigid
 * body's velocity and spin directly, advances both tracks and uses the wheel colliders just to
 * brake or roll free. Links store indexes into their slot list, so slots and links must be rebuilt
 * together.
 */
#include "engine/core/Time.h"
#include "gameplay/combat/Tank.h"

#include <cmath>

namespace
{
// Children without a wheel component are skipped, so an index in `wheels` need not match the
// child's index. A missing parent leaves the list empty, and SetWheel then sets nothing on that
// side.
void CollectWheels(engine::Transform* parent, std::vector<engine::Ref<engine::VehicleWheel>>& wheels)
{
    wheels.clear();
    if (!parent)
        return;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        if (auto* wheel = parent->Child(i)->GetSceneObject()->GetComponent<engine::VehicleWheel>())
            wheels.emplace_back(wheel);
}
} // namespace

void Tank::SetupDrive()
{
    leftCaterpillarNodes.clear();
    rightCaterpillarNodes.clear();
    leftCaterpillarInfos.clear();
    rightCaterpillarInfos.clear();
    SetCaterillar(transLeftCaterpillar.Get(), leftCaterpillarNodes, leftCaterpillarInfos);
    SetCaterillar(transRightCaterpillar.Get(), rightCaterpillarNodes, rightCaterpillarInfos);
    CollectWheels(transLeftWheel.Get(), leftWheels);
    CollectWheels(transRightWheel.Get(), rightWheels);
    tankRigidbody = GetSceneObject()->GetComponent<engine::RigidBody>();
    engine::RigidBody* body = tankRigidbody.Get();
    // A tank without a rigid body still gets its tracks and wheels; SetWheel tests for the body
    // again before it uses it.
    if (!body)
        return;
    if (engine::Transform* centre = transCenterOfMass.Get())
        body->SetCenterOfMass(centre->LocalPosition());
    body->SetVelocity(engine::Vector3::Zero());
    body->SetAngularVelocity(engine::Vector3::Zero());
}

bool Tank::SetCaterillar(engine::Transform* parent, std::vector<CaterpillarNode>& nodes,
                         std::vector<CaterpillarInfo>& infos)
{
    nodes.clear();
    infos.clear();
    // The ring's neighbours of a single link would be itself and a slot that does not exist.
    if (!parent || parent->ChildCount() < 2)
        return false;
    const int n = static_cast<int>(parent->ChildCount());
    nodes.reserve(static_cast<std::size_t>(n));
    infos.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        engine::Transform* link = parent->Child(static_cast<std::size_t>(i));
        CaterpillarNode node;
        // The ring closes at both ends. With 4 links, slot 0 has front 3 and back 1, and slot 3
        // has front 2 and back 0.
        node.front = i == 0 ? n - 1 : i - 1;
        node.back = i == n - 1 ? 0 : i + 1;
        node.pos = link->LocalPosition();
        node.rota = link->LocalRotation();
        nodes.push_back(node);
    }
    for (int i = 0; i < n; ++i)
    {
        CaterpillarInfo info;
        info.cur = i;
        info.front = nodes[static_cast<std::size_t>(i)].front;
        info.back = nodes[static_cast<std::size_t>(i)].back;
        info.transSelfCaterpillar = parent->Child(static_cast<std::size_t>(i));
        // This is the address of the caller's vector, not of its elements, so that vector must
        // stay in place for as long as the links are used.
        info.caterpillarNodes = &nodes;
        infos.push_back(info);
    }
    return true;
}

void Tank::CaterpillarInfo::OnUpdate(float speed)
{
    engine::Transform* link = transSelfCaterpillar.Get();
    if (!link || !caterpillarNodes || speed == 0)
        return;
    const std::vector<CaterpillarNode>& nodes = *caterpillarNodes;
    const float d = speed * engine::Time::DeltaTime();
    const CaterpillarNode& target = nodes[static_cast<std::size_t>(speed > 0 ? front : back)];
    // The sign picks the target and the step stays positive: speed -0.5 over a 0.02 s frame gives
    // d = -0.01, so the link heads for its back slot by 0.01.
    const float step = speed > 0 ? d : -d;
    link->SetLocalPosition(engine::Vector3::StepToward(link->LocalPosition(), target.pos, step));
    link->SetLocalRotation(engine::Quaternion::RotateToward(link->LocalRotation(), target.rota, 180 * step));
    const engine::Vector3 at = link->LocalPosition();
    // Squared lengths are compared, so 1e-10 means a distance of 0.00001. In between the two slots
    // `reach` is left as it was; Reach is what sets it back to 0.
    if ((at - nodes[static_cast<std::size_t>(front)].pos).LengthSquared() < 1e-10f)
        reach = 1;
    else if ((at - nodes[static_cast<std::size_t>(back)].pos).LengthSquared() < 1e-10f)
        reach = -1;
}

void Tank::CaterpillarInfo::Reach()
{
    const std::vector<CaterpillarNode>& nodes = *caterpillarNodes;
    const CaterpillarNode& slot = nodes[static_cast<std::size_t>(cur)];
    // `cur` has to change before the neighbours are read, since they belong to the new slot. In a
    // ring of 4, a link at slot 2 with reach 1 gets cur 1, front 0 and back 2.
    cur = reach == 1 ? slot.front : slot.back;
    front = nodes[static_cast<std::size_t>(cur)].front;
    back = nodes[static_cast<std::size_t>(cur)].back;
    reach = 0;
}

void Tank::AdvanceTrack(std::vector<CaterpillarInfo>& infos, float speed)
{
    for (CaterpillarInfo& info : infos)
        info.OnUpdate(speed);
    if (infos.empty())
        return;
    // One link still travelling holds back the whole track. Links that have arrived keep their old
    // target until the last one is there, then all step on in the same frame.
    for (const CaterpillarInfo& info : infos)
        if (info.reach == 0)
            return;
    for (CaterpillarInfo& info : infos)
        info.Reach();
}

void Tank::UpdataLeftCateroillar(float speed)
{
    AdvanceTrack(leftCaterpillarInfos, speed);
}

void Tank::UpdataRightCateroillar(float speed)
{
    AdvanceTrack(rightCaterpillarInfos, speed);
}

void Tank::SetWheel(float motorTorque, float steerAngle, float brakeTorque)
{
    for (auto* side : {&leftWheels, &rightWheels})
        for (const engine::Ref<engine::VehicleWheel>& ref : *side)
            if (engine::VehicleWheel* wheel = ref.Get())
            {
                wheel->SetMotorTorque(motorTorque);
                wheel->SetSteerAngle(steerAngle);
                wheel->SetBrakeTorque(brakeTorque);
            }
}

void Tank::SetWheel(engine::Vector3 dir)
{
    // A wreck does not drive: it stands braked whatever the stick says.
    if (dir.LengthSquared() < 1e-10f || IsDestroyed())
    {
        SetWheel(0, 0, moveSpeed);
        PlayClip(defClip);
        return;
    }
    engine::RigidBody* body = tankRigidbody.Get();
    const float dt = engine::Time::DeltaTime();
    if (dir.z != 0)
    {
        if (body)
        {
            const engine::Vector3 v = body->Velocity();
            const engine::Vector3 target = GetTransform()->Forward() * (dir.z * moveSpeed * dt);
            // Closes a fifth of the gap to the target on each call: from rest the speed is 20% of
            // the target after one call, 36% after two. The whole vector is blended, vertical part
            // included.
            body->SetVelocity(v + (target - v) * 0.2f);
        }
        UpdataLeftCateroillar(dir.z);
        UpdataRightCateroillar(dir.z);
    }
    if (dir.x != 0)
    {
        if (body)
        {
            const engine::Vector3 w = body->AngularVelocity();
            // Just the spin about y is replaced; x and z keep what the physics gave them, so the
            // hull can still pitch and roll.
            body->SetAngularVelocity({w.x, dir.x * rotaSpeed * dt, w.z});
        }
        UpdataLeftCateroillar(std::abs(dir.x));
        UpdataRightCateroillar(std::abs(dir.x));
    }
    // Lifts the brake that the idle branch put on; without this the wheels would stay braked after
    // the first stop.
    SetWheel(0, 0, 0);
    PlayClip(moveClip);
}
