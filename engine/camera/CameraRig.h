#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class VirtualCamera;
class Vignette;

/// The driver on a real camera's object: each late-frame step it takes the live virtual camera
/// (VirtualCamera::Live), moves that camera's object to its targets, and copies its pose to this object and its
/// field of view to the Camera here. Without a live virtual camera nothing moves.
class CameraRig : public Component
{
    ENGINE_COMPONENT(CameraRig, Component)
public:
    /// The virtual camera copied in the last step, or null.
    VirtualCamera* LiveCamera() const;
    /// The vignette in effect: the live virtual camera's when its object has one, else the one on this object
    /// (null when neither has one).
    Vignette* ActiveVignette() const;

    /// Takes the live virtual camera's pose now (the late-frame step calls it).
    void Drive();

    /// Drives every active and enabled rig (engine internal).
    static void DriveAll();
    static void ResetRegistry();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> m_live;
};
} // namespace engine
