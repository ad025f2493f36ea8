#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine
{
/// Surface response of a collider. Two touching colliders use the average of their values.
struct PhysicsMaterial
{
    /// Coulomb friction coefficient, >= 0 (0: ice, 1: rubber on concrete).
    float friction = 0.6f;
    /// Share of the normal speed kept after an impact, 0..1 (0: no bounce, 1: no loss).
    float bounciness = 0.0f;

    static void DeclareFields(FieldList<PhysicsMaterial>& f)
    {
        f.Add<&PhysicsMaterial::friction>("friction");
        f.Add<&PhysicsMaterial::bounciness>("bounciness");
    }
};
} // namespace engine
