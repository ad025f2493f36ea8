#pragma once

#include "engine/core/Component.h"

namespace engine
{
/// The ears of the scene: spatial sources fade with their distance from the first active and enabled listener
/// (none: no fade). The global volume and pause are process-wide and reset at every boot.
class AudioListener : public Component
{
    ENGINE_COMPONENT(AudioListener, Component)
public:
    /// The listener that hears, or null.
    static AudioListener* Current();

    /// Global volume in [0, 1], applied to everything heard (1 at boot).
    static float Volume();
    static void SetVolume(float volume);
    /// While paused no source advances: clips and overlays hold where they are.
    static bool Paused();
    static void SetPaused(bool paused);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace engine
