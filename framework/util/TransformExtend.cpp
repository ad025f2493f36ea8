/*
 * Works out how a point or direction lies relative to a transform's facing, gathers objects and
 * components from its direct children, and passes movement on to the tween manager. The angle
 * functions take axes and position from the transform and leave the geometry to VectorExtend. No
 * state is kept here, and the transform pointer must not be null where it is dereferenced.
 */
#include "framework/util/TransformExtend.h"

#include "framework/managers/TweenManager.h"
#include "framework/util/VectorExtend.h"

float TransformExtend::Angle180(const engine::Transform* t, engine::Vector3 p)
{
    const engine::Vector3 d = p - t->Position();
    const float u = VectorExtend::UnsignedAngle(d, t->Forward());
    // The dot product with the right axis tells the side: a point straight to the right is 90
    // degrees off and returns -90, one straight to the left returns 90. Directly behind, the
    // product is 0 and the result stays 180.
    return engine::Vector3::Dot(d, t->Right()) > 0 ? -u : u;
}

float TransformExtend::Angle360(const engine::Transform* t, engine::Vector3 v)
{
    return VectorExtend::Angle360(t->Forward(), v);
}

int TransformExtend::Direction(const engine::Transform* t, engine::Vector3 v)
{
    return VectorExtend::Sector(Angle360(t, v));
}

std::vector<engine::SceneObject*> TransformExtend::GetChildsObj(const engine::Transform* t)
{
    std::vector<engine::SceneObject*> out;
    out.reserve(t->ChildCount());
    for (std::size_t i = 0; i < t->ChildCount(); ++i)
        out.push_back(t->Child(i)->GetSceneObject());
    return out;
}

std::vector<engine::Component*> TransformExtend::GetChildsComponent(const engine::Transform* t,
                                                                    const engine::TypeInfo& type)
{
    std::vector<engine::Component*> out;
    // A child without a match adds nothing, so positions in the result need not match child
    // indexes.
    for (std::size_t i = 0; i < t->ChildCount(); ++i)
        if (engine::Component* c = t->Child(i)->GetSceneObject()->GetComponent(type))
            out.push_back(c);
    return out;
}

std::shared_ptr<TweenTransform> TransformExtend::TweenPos(engine::Transform* t, float speed,
                                                          std::vector<engine::Vector3> points)
{
    return TweenManager::TweenPos(t, speed, std::move(points));
}
