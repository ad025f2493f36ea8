#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine
{
/// The pose and lens a virtual camera hands to the camera rig.
struct CameraPose
{
    Vector3 position;
    Quaternion rotation;
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
};

/// A camera placement that drives the real camera through a CameraRig while it is the live one: the
/// highest-priority active and enabled virtual camera (on equal priorities, the one that became active last).
///
/// Each late-frame step the rig moves the live camera's object: with a follow target to the target's position plus
/// `followOffset` in the target's own axes, taking the target's rotation; with a look-at target turned so that
/// +z faces it, with the world's up as up. The object keeps its pose where it has neither. `roll` turns the output
/// about the view direction without turning the object.
class VirtualCamera : public Component
{
    ENGINE_COMPONENT(VirtualCamera, Component)
public:
    /// The live virtual camera (the rule above), or null when none is active.
    static VirtualCamera* Live();
    /// Every active and enabled virtual camera, in the order they became active.
    static std::vector<VirtualCamera*> All();

    Transform* Follow() const { return m_follow.Get(); }
    void SetFollow(Transform* target) { m_follow = target; }
    Transform* LookAt() const { return m_lookAt.Get(); }
    void SetLookAt(Transform* target) { m_lookAt = target; }
    /// Offset from the follow target, in the target's axes, scene units.
    Vector3 FollowOffset() const { return m_followOffset; }
    void SetFollowOffset(const Vector3& offset) { m_followOffset = offset; }

    /// Vertical field of view, degrees in [1, 179].
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Turn about the view direction, degrees (positive tilts the camera's top to the left).
    float Roll() const { return m_roll; }
    void SetRoll(float degrees) { m_roll = degrees; }
    /// Higher priorities win.
    int Priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }

    /// Moves the object to its follow and look-at targets (the rig calls it for the live camera).
    void UpdatePose();
    /// The pose and lens to hand to the real camera: the object's pose with roll applied.
    CameraPose Output() const;

    static void DeclareFields(FieldList<VirtualCamera>& f);
    static void ResetRegistry();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Transform> m_follow;
    Ref<Transform> m_lookAt;
    Vector3 m_followOffset{};
    float m_fieldOfView = 60.0f;
    float m_roll = 0.0f;
    int m_priority = 10;
};
} // namespace engine
