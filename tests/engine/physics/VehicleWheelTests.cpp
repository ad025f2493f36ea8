#include "PhysicsTestSupport.h"

#include "engine/physics/VehicleWheel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace physicstest
{
namespace
{
/// A 1000 kg car body (2 x 0.6 x 4) with four wheels (radius 0.5, travel 0.3) at its corners, on a wide ground.
class WheelColliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ground(200);
        car = Place("Car", {0, 1.0f, 0});
        body = car->AddComponent<RigidBody>();
        body->SetMass(1000);
        body->SetCenterOfMass({0, -0.3f, 0});
        AddBox(Place("Chassis", {0, 1.0f, 0}, 0, car), {2, 0.6f, 4});
        const Vector3 corners[4] = {{-1, 0.7f, 1.5f}, {1, 0.7f, 1.5f}, {-1, 0.7f, -1.5f}, {1, 0.7f, -1.5f}};
        for (int i = 0; i < 4; ++i)
            wheels[i] = Place("Wheel" + std::to_string(i), corners[i], 0, car)->AddComponent<VehicleWheel>();
        harness.Simulate(1.5f); // settle on the springs
    }

    void Drive(float torque, float steer, float brake, float seconds)
    {
        for (int i = 0; i < 4; ++i)
        {
            wheels[i]->SetMotorTorque(i >= 2 ? torque : 0);
            wheels[i]->SetSteerAngle(i < 2 ? steer : 0);
            wheels[i]->SetBrakeTorque(brake);
        }
        harness.Simulate(seconds);
    }

    /// Speed over the ground. (The suspension's push comes after each step's motion, so a car at rest shows the
    /// one step of gravity it cancels, about 0.15 upward.)
    float Speed() const { return body->Velocity().XZ().Length(); }

    testsupport::EngineHarness harness;
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
    VehicleWheel* wheels[4] = {};
};

TEST_F(WheelColliderTest, RestsOnItsSpringsWithEveryWheelGrounded)
{
    for (VehicleWheel* w : wheels)
    {
        EXPECT_TRUE(w->IsGrounded());
        EXPECT_EQ(w->Body(), body);
        WheelContact hit;
        ASSERT_TRUE(w->GroundContact(hit));
        EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "Ground");
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 1000.0f);
    }
    EXPECT_LT(Speed(), 0.05f);
    // Wheel bottoms on the ground: hard points 0.5 + (0.3 - 1000 * 9.81 / 4 / 35000) up, the body 0.3 above them.
    EXPECT_NEAR(car->GetTransform()->Position().y, 0.5f + 0.3f - 0.07f + 0.3f, 0.02f);
}

TEST_F(WheelColliderTest, AcceleratesForwardUnderMotorTorque)
{
    Drive(800, 0, 0, 2);
    EXPECT_GT(body->Velocity().z, 2.0f);
    EXPECT_LT(std::abs(body->Velocity().x), 0.1f);
    EXPECT_GT(car->GetTransform()->Position().z, 2.0f);
    EXPECT_GT(wheels[2]->Rpm(), 10.0f);
}

TEST_F(WheelColliderTest, TurnsRightWithPositiveSteer)
{
    Drive(800, 0, 0, 1.5f);
    float yaw0 = car->GetTransform()->EulerAngles().y;
    Drive(400, 25, 0, 1.5f);
    float turned = std::remainder(car->GetTransform()->EulerAngles().y - yaw0, 360.0f);
    EXPECT_GT(turned, 10.0f);
    EXPECT_GT(car->GetTransform()->Position().x, 0.3f);
}

TEST_F(WheelColliderTest, StopsUnderBrake)
{
    Drive(1200, 0, 0, 2);
    ASSERT_GT(Speed(), 3.0f);
    Drive(0, 0, 3000, 3);
    EXPECT_LT(Speed(), 0.1f);
}

TEST_F(WheelColliderTest, RollsFreelyWithoutTorqueOrBrake)
{
    Drive(1200, 0, 0, 2);
    float speed = Speed();
    Drive(0, 0, 0, 0.5f);
    EXPECT_GT(Speed(), 0.8f * speed);
}

TEST_F(WheelColliderTest, DisabledWheelLeavesTheVehicle)
{
    wheels[0]->SetEnabled(false);
    EXPECT_EQ(wheels[0]->Body(), nullptr);
    EXPECT_FALSE(wheels[0]->IsGrounded());
    harness.Simulate(1);
    EXPECT_TRUE(wheels[1]->IsGrounded());
    wheels[0]->SetEnabled(true);
    harness.Frame();
    EXPECT_TRUE(wheels[0]->IsGrounded());
}
} // namespace
} // namespace physicstest
