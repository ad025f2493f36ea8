/*
 * Walks a loaded scene from its roots and gathers the static colliders as bake geometry, each
 * placed by its object's local-to-world matrix. A destroyed object, or an inactive one when those
 * are not included, ends the walk for its whole subtree.
 */
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavSceneFile.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <functional>

namespace engine
{
NavBakeGeometry CollectSceneGeometry(const Scene& scene, const NavBakeSettings& settings)
{
    NavBakeGeometry out;
    std::function<void(const SceneObject&, bool)> visit = [&](const SceneObject& o, bool underBody)
    {
        if (o.IsDestroyed() || (!settings.includeInactive && !o.ActiveInTree()))
            return;
        // `underBody` is this call's own copy, so a body affects its descendants but not its
        // siblings.
        underBody |= o.GetComponent<RigidBody>() != nullptr;
        auto has = [&](const std::vector<int>& layers)
        { return std::find(layers.begin(), layers.end(), o.Layer()) != layers.end(); };
        bool obstacle = has(settings.obstacleLayers);
        bool chosen = obstacle || settings.layers.empty() || has(settings.layers);
        // CharacterController is itself a Collider, so it needs its own test to keep characters'
        // capsules out of the mesh.
        if (!underBody && chosen)
            for (Collider* c : o.GetComponents<Collider>())
                if (c->Enabled() && !c->IsTrigger() && !dynamic_cast<CharacterController*>(c))
                    out.AddShape(c->Shape(), o.GetTransform()->LocalToWorld(), obstacle);
        for (std::size_t i = 0; i < o.ChildCount(); ++i)
            visit(*o.Child(i), underBody);
    };
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        visit(*scene.Root(i), false);
    return out;
}
} // namespace engine
