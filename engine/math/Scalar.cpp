#include "engine/math/Scalar.h"

namespace engine::Scalar
{
float CriticallyDamped(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Pade-style approximation of exp(-x), accurate to well under a percent for the steps games take.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;

    // The approximation may step past the goal on large steps: land on it instead.
    if ((goal - current > 0.0f) == (result > goal))
    {
        result = goal;
        velocity = 0.0f;
    }
    return result;
}
} // namespace engine::Scalar
