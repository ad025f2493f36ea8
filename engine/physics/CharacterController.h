#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace engine
{
/// Which sides of a character controller touched something during its last Move.
enum class CollisionFlags : std::uint8_t
{
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b)
{
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag)
{
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

/// An upright capsule moved only by Move: it collides with every solid collider, slides along walls, climbs
/// steps up to StepOffset and slopes up to SlopeLimit, and keeps to the ground below it within StepOffset
/// while walking. Nothing else moves it (no gravity of its own); dynamic bodies bounce off it.
class CharacterController final : public Collider
{
    ENGINE_COMPONENT(CharacterController, Collider)
public:
    /// Capsule radius, scene units, > 0.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Capsule length from end to end, scene units (at least twice the radius in effect).
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// Steepest walkable slope, degrees in [0, 90].
    float SlopeLimit() const { return m_slopeLimit; }
    void SetSlopeLimit(float degrees)
    {
        m_slopeLimit = degrees;
        m_resting = false;
    }
    /// Highest step climbed while walking, scene units, >= 0.
    float StepOffset() const { return m_stepOffset; }
    void SetStepOffset(float offset)
    {
        m_stepOffset = offset;
        m_resting = false;
    }
    /// Gap kept between the capsule and what it touches, scene units, > 0.
    float SkinWidth() const { return m_skinWidth; }
    void SetSkinWidth(float width)
    {
        m_skinWidth = width;
        m_resting = false;
    }
    /// Moves shorter than this are skipped, scene units.
    float MinStep() const { return m_minStep; }
    void SetMinStep(float distance) { m_minStep = distance; }

    /// Moves by `motion` (world units) with collision; returns what was touched. A disabled controller, or one
    /// on an inactive object, does not move and returns None.
    CollisionFlags Move(Vector3 motion);
    /// Touched the ground during the last Move.
    bool IsGrounded() const { return m_grounded; }
    CollisionFlags Flags() const { return m_flags; }
    /// Velocity of the last Move (its displacement over the frame time), units/s.
    Vector3 Velocity() const { return m_velocity; }

    ColliderShape Shape() const override;
    static void DeclareFields(FieldList<CharacterController>& f);

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    float m_slopeLimit = 45.0f;
    float m_stepOffset = 0.3f;
    float m_skinWidth = 0.08f;
    float m_minStep = 0.001f;
    bool m_grounded = false;
    CollisionFlags m_flags = CollisionFlags::None;
    Vector3 m_velocity{};
    // A grounded controller that a move straight down left where it was rests: while nothing near it changes and
    // it is moved straight down again, it stays there without a sweep.
    bool m_resting = false;
    Vector3 m_restOrigin{};
    Vector3 m_restAxis{};
    float m_restReach = 0;
};
} // namespace engine
