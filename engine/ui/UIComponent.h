#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine
{
/// Change counters of the UI toolkit. Rectangle caches and the hit-test list compare them with the value they were
/// built at, so that reads between layout passes stay correct without walking the tree, and so that a frame in
/// which nothing changed runs no layout pass at all.
class UIStamp
{
public:
    /// Moves on whenever something that places, sizes, draws or hit-tests UI changes: a rectangle, canvas, group,
    /// layout, fitter, layout-hint or scroll-view setting, a graphic's hit-test flag or preferred size (a text, a
    /// sprite), a UI component becoming active or inactive or coming and going, the screen size, a camera canvas's
    /// viewport.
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
    /// Sets a setting that the layout pass reads, and tells the layout when that changes it.
    template <class T>
    static void SetLaidOut(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        UIStamp::TouchLayout();
    }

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
