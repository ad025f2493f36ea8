#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <vector>

class TweenTransform;

/// Angles relative to an object's facing and lists of an object's children. Angles are degrees; y is up, +z
/// forward and +x right.
class TransformExtend
{
public:
    /// The signed angle between `t`'s forward axis and the vector from `t`'s position to the point `p`: 0..180,
    /// negative when `p` lies on `t`'s right, 0 when either vector is (nearly) zero.
    static float Angle180(const engine::Transform* t, engine::Vector3 p);
    /// VectorExtend::Angle360 from `t`'s forward axis to the direction `v`.
    static float Angle360(const engine::Transform* t, engine::Vector3 v);
    /// The sector of Angle360(t, v), as VectorExtend::Direction.
    static int Direction(const engine::Transform* t, engine::Vector3 v);

    /// The objects of `t`'s direct children, in child order.
    static std::vector<engine::SceneObject*> GetChildsObj(const engine::Transform* t);
    /// For each direct child of `t` in order, its first component of type T; children without one are skipped.
    template <class T>
    static std::vector<T*> GetChildsComponent(const engine::Transform* t)
    {
        std::vector<T*> out;
        for (std::size_t i = 0; i < t->ChildCount(); ++i)
            if (T* c = t->Child(i)->GetSceneObject()->GetComponent<T>())
                out.push_back(c);
        return out;
    }
    /// The same for a component class given at run time (`type`, the element type of the wanted list).
    static std::vector<engine::Component*> GetChildsComponent(const engine::Transform* t, const engine::TypeInfo& type);
    /// Moves `t` through `points` at `speed` scene units per second on the tween manager (TweenManager::TweenPos).
    static std::shared_ptr<TweenTransform> TweenPos(engine::Transform* t, float speed,
                                                    std::vector<engine::Vector3> points);
};
