/*
 * Small builders and a recording script shared by the physics tests. Place creates an object,
 * AddBox and AddSphere give it a collider, and Ground combines them into a floor. PhysicsRecorder,
 * once its type is registered and it is added to an object, keeps a text log of callbacks that
 * tests count with Count, plus copies of the contacts.
 */
#pragma once

#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineHarness.h"

#include <string>
#include <vector>

namespace physicstest
{
using namespace engine;

inline SceneObject* Place(const std::string& name, Vector3 position, int layer = 0, SceneObject* parent = nullptr)
{
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetLayer(layer);
    // Set after the parent is attached and meant as a place in the world, not an offset: tests
    // pass a child the same coordinates as its parent to put both in one spot.
    o->GetTransform()->SetPosition(position);
    return o;
}

inline BoxCollider* AddBox(SceneObject* o, Vector3 size, bool trigger = false)
{
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->RaiseTrigger(trigger);
    return box;
}

inline SphereCollider* AddSphere(SceneObject* o, float radius, bool trigger = false)
{
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->RaiseTrigger(trigger);
    return sphere;
}

/// A ground slab whose top face is at y = 0.
inline SceneObject* Ground(float halfSize = 50, int layer = 0)
{
    // The slab is 1 thick and centred at -0.5, which puts its top at 0. Its sides are twice
    // halfSize, so 50 gives 100 x 100.
    SceneObject* g = Place("Ground", {0, -0.5f, 0}, layer);
    AddBox(g, {2 * halfSize, 1, 2 * halfSize});
    return g;
}

/// Records every physics callback it receives, as "Begin Other", "TriggerEnd Other" and so on.
class PhysicsRecorder : public Script
{
    ENGINE_COMPONENT(PhysicsRecorder, Script)
public:
    std::vector<std::string> log;
    // Copies of what the contact callbacks received, begin, persist and end alike, in order;
    // trigger callbacks add nothing. Pointers inside a copy do not keep their objects alive.
    std::vector<Collision> contacts;
    void OnContactBegin(const Collision& c) override { Add("Begin", c); }
    void OnContactPersist(const Collision& c) override { Add("Persist", c); }
    void OnContactEnd(const Collision& c) override { Add("End", c); }
    void OnTriggerBegin(Collider& c) override { log.push_back("TriggerBegin " + c.GetSceneObject()->Name()); }
    void OnTriggerPersist(Collider& c) override { log.push_back("TriggerPersist " + c.GetSceneObject()->Name()); }
    void OnTriggerEnd(Collider& c) override { log.push_back("TriggerEnd " + c.GetSceneObject()->Name()); }
    int Count(const std::string& entry) const
    {
        int n = 0;
        for (const auto& e : log)
            n += e == entry;
        return n;
    }

private:
    void Add(const char* phase, const Collision& c)
    {
        // Stores the name as text, so the log stays readable after the other object is destroyed.
        // The name is read on end callbacks too, so the other object must still be readable when
        // an end is reported.
        log.push_back(std::string(phase) + " " + c.sceneObject->Name());
        contacts.push_back(c);
    }
};
} // namespace physicstest
