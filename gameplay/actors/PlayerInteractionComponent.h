#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "framework/world/ComponentBase.h"

class Player;
class InteractionItem;

/// The player's use of the map's interactables: each frame it looks for one under the crosshair within reach and
/// offers the interact button (or the E key); the first use runs a progress bar of the object's `openTime`; the
/// key again, or walking away from where the object was found, leaves it. Last in the player's update order.
class PlayerInteractionComponent : public ComponentBase
{
    ENGINE_TYPE(PlayerInteractionComponent, ComponentBase)
public:
    /// Interactables are on this physics layer.
    static constexpr int Layer = 20;
    /// Ray length and reach, scene units.
    static constexpr float RayLength = 10;
    static constexpr float Reach = 2;

    Player* _player = nullptr;
    /// The interactable last found in front of the player; handles, so a destroyed one reads as none.
    engine::Ref<InteractionItem> _interactionItem;
    /// The interactable being opened or used; none while searching.
    engine::Ref<InteractionItem> _interactionItem2;
    /// The hit that found it; its point is where the reach is measured from.
    engine::RayHit _hit;
    /// An object is being opened or used (its handle may since have gone null).
    bool _using = false;

    void ComponentOnAwake() override;
    void ComponentOnUpdate() override;

    /// Starts using the object found: at once when it has been opened before, else after its progress bar.
    void Use();
    /// Leaves the object and clears the component; an opening in progress is cancelled.
    void Out();

private:
    void Search();
    void Watch();
    /// Clears the component without a leave call, for an object that is gone.
    void Drop();
    static void Offer(bool shown, Player* player);
    /// The progress bar's ticket of the opening in progress, 0 when none.
    int _ticket = 0;
};
