/*
 * Runs one busy scene twice in the same process and compares hashes of the final state of all
 * bodies. RunScene builds the scene in a harness of its own, drives it with inputs that depend on
 * the frame number alone, and hands over to HashBodies while the bodies still exist. The result
 * depends on the exact bits and on the order in which the bodies are visited, so a difference in
 * either shows up.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Find.h"
#include "engine/physics/VehicleWheel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace physicstest
{
namespace
{
/// FNV-1a over the exact bits of every body's pose and velocities.
std::uint64_t HashBodies()
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f)
    {
        std::uint32_t bits;
        // Copies the bits instead of converting the value, so two floats that differ in the last
        // bit, or 0.0 and -0.0, give different hashes.
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i)
        {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    // Each byte is mixed into the running hash, so the visiting order counts: both runs must list
    // the bodies in the same order to match.
    for (RigidBody* body : FindAll<RigidBody>())
    {
        Vector3 p = body->GetTransform()->Position(), v = body->Velocity(), w = body->AngularVelocity();
        Quaternion q = body->GetTransform()->Rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z})
            mix(f);
    }
    return h;
}

/// A stack of crates knocked over by a ball, a bouncing pile of spheres and a car driving through them, at a
/// frame time that does not divide the fixed step.
std::uint64_t RunScene()
{
    testsupport::EngineHarness harness;
    Ground(100);
    for (int i = 0; i < 6; ++i)
    {
        // Each crate sits flush on the one below but 0.1 further along x, so the stack leans
        // before it is hit.
        SceneObject* crate = Place("Crate" + std::to_string(i), {0.1f * i, 0.5f + i, 6});
        AddBox(crate, {1, 1, 1});
        crate->AddComponent<RigidBody>()->SetMass(5);
    }
    for (int i = 0; i < 12; ++i)
    {
        // Four columns 0.7 apart, with each ball 1 higher and 0.3 further along z than the last:
        // ball 5 starts at (-3.3, 8, -1.5).
        SceneObject* ball = Place("Ball" + std::to_string(i), {-4 + 0.7f * (i % 4), 3.0f + i, -3 + 0.3f * i});
        AddSphere(ball, 0.3f)->SetMaterial({0.4f, 0.8f});
        ball->AddComponent<RigidBody>();
    }
    SceneObject* shot = Place("Shot", {0, 2.5f, -2});
    AddSphere(shot, 0.4f);
    auto* shotBody = shot->AddComponent<RigidBody>();
    shotBody->SetMass(20);
    shotBody->SetVelocity({0, 1, 12});

    SceneObject* car = Place("Car", {6, 1, -10});
    auto* carBody = car->AddComponent<RigidBody>();
    carBody->SetMass(800);
    AddBox(Place("Chassis", {6, 1, -10}, 0, car), {2, 0.6f, 4});
    std::vector<VehicleWheel*> wheels;
    for (Vector3 c :
         {Vector3{5, 0.7f, -8.5f}, Vector3{7, 0.7f, -8.5f}, Vector3{5, 0.7f, -11.5f}, Vector3{7, 0.7f, -11.5f}})
        wheels.push_back(Place("Wheel", c, 0, car)->AddComponent<VehicleWheel>());

    for (int frame = 0; frame < 300; ++frame)
    {
        for (std::size_t i = 0; i < wheels.size(); ++i)
        {
            // Wheels 0 and 1 are the pair at z = -8.5 and steer; 2 and 3, at -11.5, drive. This
            // relies on the order of the list above.
            wheels[i]->SetMotorTorque(i >= 2 ? 600.0f : 0.0f);
            // The angle comes from the frame number and not from a clock, so both runs steer
            // alike.
            wheels[i]->SetSteerAngle(i < 2 ? 20.0f * std::sin(frame * 0.05f) : 0.0f);
        }
        harness.Frame(1.0f / 60);
    }
    // The hash is computed before the local harness is destroyed on return.
    return HashBodies();
}

TEST(PhysicsDeterminism, TheSameSceneTwiceGivesBitIdenticalBodies)
{
    // The runs are compared with each other, not with a stored value, so a deliberate change to
    // the simulation needs no new number here. State left over from the first run would show as a
    // difference.
    std::uint64_t first = RunScene();
    std::uint64_t second = RunScene();
    EXPECT_EQ(first, second);
}
} // namespace
} // namespace physicstest
