#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine
{
/// Change counters of the UI toolkit. Rectangle caches and the hit-test list compare them with the value they were
/// built at, so that reads between layout passes stay correct without walking the tree.
class UIStamp
{
public:
    /// Moves on whenever something that places or hit-tests UI changes: a rectangle or canvas setting, a canvas
    /// group, a graphic's hit-test flag, a UI component becoming active or inactive, the screen size.
    static std::uint64_t Layout();
    /// Moves on when a UI component is awakened or destroyed (the per-object component caches).
    static std::uint64_t Parts();
    static void TouchLayout();
    static void TouchParts();
    /// Back to the start (engine boot and shutdown).
    static void Reset();
};

/// Base of the toolkit's components: keeps the change counters in step with their lifecycle. Derived classes use
/// the OnUI* hooks instead of the Component ones.
class UIComponent : public Component
{
    ENGINE_COMPONENT(UIComponent, Component)
protected:
    virtual void OnUIAwake() {}
    virtual void OnUIEnable() {}
    virtual void OnUIDisable() {}
    virtual void OnUIDestroy() {}

private:
    void OnAwake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
};
} // namespace engine
