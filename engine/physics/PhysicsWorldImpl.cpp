/*
 * Keeps the colliders, bodies and wheels of one scene registered in a Bullet world. A collider
 * lives either as a child of a body's compound shape or as a standalone collision object, and
 * AddCollider, RebuildShape and ReattachSubtree choose between the two as bodies and shapes
 * change. An ObjectTag behind the Bullet user pointer tells PairFilter and ClassOf what an object
 * is, so it must be filled in before Join adds the object. When a member's scene changes, Migrate
 * takes its whole hierarchy out and adds it to the world of the new scene.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/VehicleWheel.h"

#include <algorithm>

namespace engine::detail
{
namespace
{
bool IsDynamicBody(const ObjectTag* tag)
{
    return tag->kind == ObjectTag::Kind::Body && !tag->body->owner->IsKinematic();
}

// Kinematic bodies count as moving here, although IsDynamicBody leaves them out; a trigger moves
// only when it rides on a body.
bool IsMoving(const ObjectTag* tag)
{
    return tag->kind == ObjectTag::Kind::Body || tag->kind == ObjectTag::Kind::Controller ||
           (tag->kind == ObjectTag::Kind::Trigger && tag->body);
}

/// The broadphase class of an object: which kinds it can ever pair with, by PairFilter's rule on kinds.
PairClass ClassOf(const ObjectTag& tag)
{
    switch (tag.kind)
    {
    case ObjectTag::Kind::Body:
        // Two kinematic bodies need no contact with each other or with a static collider, as
        // PairFilter wants a dynamic body on one side of a solid pair.
        return tag.body->owner->IsKinematic() ? PairClass::Mover : PairClass::Active;
    case ObjectTag::Kind::Trigger:
        // A trigger on a body can meet even a static collider, because it moves itself; one
        // without a body needs the other side to move.
        return tag.body ? PairClass::Active : PairClass::Sensor;
    case ObjectTag::Kind::Controller:
        return PairClass::Mover;
    case ObjectTag::Kind::Static:
        return PairClass::Fixed;
    }
    return PairClass::Active;
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value)
{
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

Vector3 ComOffset(const RigidBody& body)
{
    return Vector3::Scale(body.CenterOfMass(), body.GetTransform()->WorldScale());
}

/// Combined surface values: the average of both sides.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}
} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const auto* a =
        static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(proxy0->m_clientObject)->getUserPointer());
    const auto* b =
        static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(proxy1->m_clientObject)->getUserPointer());
    if (!a || !b || LayersIgnore(a->layer, b->layer))
        return false;
    // Keeps a trigger that rides on a body from meeting that same body. The null test matters,
    // since two objects without a body share a null pointer.
    if (a->body && a->body == b->body)
        return false;
    if (a->kind == ObjectTag::Kind::Trigger || b->kind == ObjectTag::Kind::Trigger)
        return IsMoving(a) || IsMoving(b);
    // Without a dynamic body there is nothing that a contact could push, so pairs made up of
    // static colliders, kinematic bodies and controllers are left out.
    return IsDynamicBody(a) || IsDynamicBody(b);
}

PhysicsWorldImpl::PhysicsWorldImpl()
    : m_dispatcher(&m_config), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_config)
{
    // These two hooks are global to Bullet, so they apply to all worlds in the process, and each
    // new world sets them to the same functions.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    // Bounds are then updated for active objects only. Sleeping static ones rely on the
    // updateSingleAabb calls in Sync.
    m_world.setForceUpdateAllAabbs(false);
    m_world.getPairCache()->setOverlapFilterCallback(&m_filter);
    m_world.setGravity(ToBullet(Settings().gravity));
}

PhysicsWorldImpl::~PhysicsWorldImpl()
{
    // Members whose objects moved to another scene since the last step (kept across scenes in the frame of a
    // scene change) would otherwise leave physics for good.
    MoveForeignMembers();
    // The components may outlive this world, so they are left ready for another: no backend, no
    // registered body on the wheels, and velocities stored for the next AddBody.
    for (RigidBody* body : m_bodies)
    {
        auto& backend = BodyAccess::Backend(*body);
        if (backend->vehicle)
            m_world.removeVehicle(backend->vehicle.get());
        for (VehicleWheel* wheel : backend->wheels)
            wheel->RegisteredBody().Reset();
        for (Collider* child : backend->children)
            ColliderAccess::Backend(*child).reset();
        m_world.removeRigidBody(backend->body.get());
        BodyAccess::StoredVelocity(*body) = FromBullet(backend->body->getLinearVelocity());
        BodyAccess::StoredAngularVelocity(*body) = FromBullet(backend->body->getAngularVelocity());
        backend.reset();
    }
    for (Collider* collider : m_standalone)
    {
        auto& backend = ColliderAccess::Backend(*collider);
        m_world.removeCollisionObject(backend->object.get());
        backend.reset();
    }
}

std::size_t PhysicsWorldImpl::ColliderCount() const
{
    std::size_t n = m_standalone.size();
    for (RigidBody* body : m_bodies)
        n += body->Backend()->children.size();
    return n;
}

// Bullet's body origin is the centre of mass. A pivot at (0, 1, 0) without rotation, scale 2 and
// centre of mass (0, -0.5, 0) gives an offset of (0, -1, 0) and a frame at the origin. WriteBack
// subtracts the same offset.
btTransform PhysicsWorldImpl::BodyFrame(const RigidBody& body)
{
    const Transform* t = body.GetTransform();
    Quaternion rotation = t->Rotation();
    return ToBullet(t->Position() + rotation * ComOffset(body), rotation);
}

void PhysicsWorldImpl::DropFilteredPairs()
{
    // What blocks a controller may have changed anywhere.
    m_broadphase.MarkAllChanged();
    struct Drop : btOverlapCallback
    {
        explicit Drop(const PairFilter& filter) : filter(filter) {}
        bool processOverlap(btBroadphasePair& pair) override
        {
            // True tells the pair cache to delete the pair, so the filter's answer is turned
            // round.
            return !filter.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
        const PairFilter& filter;
    } drop(m_filter);
    m_world.getPairCache()->processAllOverlappingPairs(&drop, &m_dispatcher);
}

// Colliders ---------------------------------------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& collider)
{
    // A collider has at most one backend. An existing one, even in another world, makes this call
    // do nothing, so moving a collider means removing it first.
    auto& backend = ColliderAccess::Backend(collider);
    if (backend)
        return;
    SceneObject* object = collider.GetSceneObject();
    Transform* t = collider.GetTransform();
    backend = std::make_unique<ColliderBackend>();
    backend->world = this;
    backend->scene = m_scene;
    backend->layer = object->Layer();
    backend->scale = t->WorldScale();
    backend->transformVersion = t->Version();
    backend->shape = BuildShape(collider, backend->scale, *backend);

    RigidBody* rb = FindEnabledBody(object);
    // A body that is live but not yet added here does not count. The collider then starts out
    // standalone, and AddBody fetches it later through ReattachSubtree.
    BodyBackend* body = rb && rb->Backend() && rb->Backend()->world == this ? rb->Backend() : nullptr;
    bool compoundable = !collider.IsTrigger() && !dynamic_cast<CharacterController*>(&collider) &&
                        IsCompoundable(collider.Shape().kind);
    if (body && compoundable)
        AttachToBody(collider, *backend, *body);
    else
        AddStandalone(collider, *backend, body);
}

void PhysicsWorldImpl::AddStandalone(Collider& collider, ColliderBackend& backend, BodyBackend* attachedBody)
{
    bool controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
    auto& tag = backend.tag;
    tag.kind = controller             ? ObjectTag::Kind::Controller
               : collider.IsTrigger() ? ObjectTag::Kind::Trigger
                                      : ObjectTag::Kind::Static;
    tag.collider = &collider;
    // The collider stays standalone, but the body link makes PairFilter treat a trigger as moving
    // and keeps it away from its own body.
    tag.body = attachedBody;
    tag.layer = backend.layer;
    tag.queryLayers = 1u << (backend.layer & 31);

    backend.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *backend.object;
    object.setCollisionShape(backend.shape.get());
    object.setWorldTransform(ColliderPose(collider));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    object.setFriction(collider.Material().friction);
    object.setRestitution(collider.Material().bounciness);
    // The tag sits in the backend, so its address holds until the backend is freed, which happens
    // after the object has left the world.
    object.setUserPointer(&tag);
    int flags = controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.IsTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Static colliders sleep so that the step leaves their bounds alone; Sync updates the ones that moved.
    // Triggers and controllers stay awake: two sleeping objects never meet.
    object.forceActivationState(tag.kind == ObjectTag::Kind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    Join(object, tag);
    m_standalone.push_back(&collider);
}

void PhysicsWorldImpl::AttachToBody(Collider& collider, ColliderBackend& backend, BodyBackend& body)
{
    backend.body = &body;
    body.children.push_back(&collider);
    RebuildCompound(body);
}

void PhysicsWorldImpl::DetachFromBody(Collider& collider, ColliderBackend& backend)
{
    BodyBackend* body = backend.body;
    EraseValue(body->children, &collider);
    backend.body = nullptr;
    backend.childIndex = -1;
    // The old compound still points to the collider's shape, so it must be replaced before the
    // caller frees the backend.
    RebuildCompound(*body);
}

void PhysicsWorldImpl::RemoveCollider(Collider& collider)
{
    auto& backend = ColliderAccess::Backend(collider);
    if (!backend || backend->world != this)
        return;
    m_contacts.Forget(collider);
    if (backend->body)
        DetachFromBody(collider, *backend);
    else
    {
        m_world.removeCollisionObject(backend->object.get());
        EraseValue(m_standalone, &collider);
    }
    backend.reset();
}

void PhysicsWorldImpl::RebuildShape(Collider& collider)
{
    auto& backend = ColliderAccess::Backend(collider);
    if (!backend || backend->world != this)
        return;
    // Kind changes (trigger or not) change where the collider lives: add it anew, keeping its touches.
    bool wasTrigger = backend->tag.kind == ObjectTag::Kind::Trigger;
    bool wasStandalone = backend->body == nullptr;
    bool compoundable = !collider.IsTrigger() && !dynamic_cast<CharacterController*>(&collider) &&
                        IsCompoundable(collider.Shape().kind);
    // The home changes in three cases: the trigger flag flipped, an attached collider can no
    // longer be a child shape, or a standalone one with a body link now can.
    bool rehome = wasTrigger != collider.IsTrigger() || (!wasStandalone && !compoundable) ||
                  (wasStandalone && compoundable && backend->tag.body);
    if (rehome)
    {
        if (backend->body)
            DetachFromBody(collider, *backend);
        else
        {
            m_world.removeCollisionObject(backend->object.get());
            EraseValue(m_standalone, &collider);
        }
        backend.reset();
        AddCollider(collider);
        return;
    }
    // Holds the old shape to the end of the function, since the object or the compound points to
    // it until the new one is set.
    std::unique_ptr<btCollisionShape> old = std::move(backend->shape);
    backend->scale = collider.GetTransform()->WorldScale();
    backend->shape = BuildShape(collider, backend->scale, *backend);
    if (backend->body)
    {
        RebuildCompound(*backend->body);
        return;
    }
    btCollisionObject& object = *backend->object;
    // Bullet's stored pairs hold collision algorithms chosen for the old shape; taking the object
    // out drops them.
    m_world.removeCollisionObject(&object);
    object.setCollisionShape(backend->shape.get());
    object.setWorldTransform(ColliderPose(collider));
    object.setFriction(collider.Material().friction);
    object.setRestitution(collider.Material().bounciness);
    Join(object, backend->tag);
}

// Needed when a layer or pair class changes, as Bullet takes the class bits only on adding and
// keeps pairs it has already accepted. Removal drops those pairs and Join works out the class
// afresh.
void PhysicsWorldImpl::ReaddObject(btCollisionObject& object, ObjectTag& tag)
{
    if (tag.kind == ObjectTag::Kind::Body)
        m_world.removeRigidBody(static_cast<btRigidBody*>(&object));
    else
        m_world.removeCollisionObject(&object);
    Join(object, tag);
}

void PhysicsWorldImpl::Join(btCollisionObject& object, ObjectTag& tag)
{
    PairClass pairClass = ClassOf(tag);
    tag.pairClass = static_cast<int>(pairClass);
    if (tag.kind == ObjectTag::Kind::Body)
        m_world.addRigidBody(static_cast<btRigidBody*>(&object), PairClassBit(pairClass), PairClassMask(pairClass));
    else
        m_world.addCollisionObject(&object, PairClassBit(pairClass), PairClassMask(pairClass));
}

// Bodies ------------------------------------------------------------------------------------------------------

void PhysicsWorldImpl::AddBody(RigidBody& rb)
{
    auto& backend = BodyAccess::Backend(rb);
    if (backend)
        return;
    backend = std::make_unique<BodyBackend>();
    BodyBackend& be = *backend;
    be.world = this;
    be.scene = m_scene;
    be.owner = &rb;
    be.layer = rb.GetSceneObject()->Layer();
    be.transformVersion = rb.GetTransform()->Version();
    // Starts without children: AddCollider attaches only to a body whose backend is already in
    // this world, so they come in through ReattachSubtree below.
    be.compound = std::make_unique<btCompoundShape>();
    // The null motion state means that Bullet does not copy poses by itself; Sync and WriteBack do
    // it. The mass gets its final value in RefreshBodyProperties.
    btRigidBody::btRigidBodyConstructionInfo info(rb.Mass(), nullptr, be.compound.get());
    be.body = std::make_unique<btRigidBody>(info);
    be.body->setWorldTransform(BodyFrame(rb));
    be.body->setInterpolationWorldTransform(be.body->getWorldTransform());
    // Restores the velocity stored while the body had no backend, such as the one saved when it
    // left its last world.
    be.body->setLinearVelocity(ToBullet(BodyAccess::StoredVelocity(rb)));
    be.body->setAngularVelocity(ToBullet(BodyAccess::StoredAngularVelocity(rb)));
    be.tag.kind = ObjectTag::Kind::Body;
    be.tag.body = &be;
    be.tag.layer = be.layer;
    be.body->setUserPointer(&be.tag);
    Join(*be.body, be.tag);
    m_bodies.push_back(&rb);
    ReattachSubtree(*rb.GetSceneObject(), nullptr);
    // Runs even without children, because it also sets mass, flags and gravity through
    // RefreshBodyProperties.
    RebuildCompound(be);
}

void PhysicsWorldImpl::ReattachSubtree(SceneObject& root, RigidBody* except)
{
    for (Collider* collider : root.FindAllBelow<Collider>(false))
    {
        auto& backend = ColliderAccess::Backend(*collider);
        if (!backend || backend->world != this)
            continue;
        RigidBody* found = FindEnabledBody(collider->GetSceneObject());
        // A body that is being removed may still be found, so the search goes on from its parent.
        // With no body to leave out and none found, the result stays null.
        if (found == except)
            found = except ? FindEnabledBody(except->GetSceneObject()->Parent()) : nullptr;
        BodyBackend* target = found && found->Backend() && found->Backend()->world == this ? found->Backend() : nullptr;
        BodyBackend* current = backend->body ? backend->body : backend->tag.body;
        if (current == target)
            continue;
        if (backend->body)
            DetachFromBody(*collider, *backend);
        else
        {
            m_world.removeCollisionObject(backend->object.get());
            EraseValue(m_standalone, collider);
        }
        backend.reset();
        if (collider->IsLive())
            AddCollider(*collider);
        else
            m_contacts.Forget(*collider);
    }
    for (VehicleWheel* wheel : root.FindAllBelow<VehicleWheel>(false))
        if (wheel->IsLive() && !wheel->RegisteredBody())
            if (RigidBody* found = FindEnabledBody(wheel->GetSceneObject()); found && found != except)
                if (found->Backend() && found->Backend()->world == this)
                    AddWheel(*wheel, *found);
}

void PhysicsWorldImpl::RemoveBody(RigidBody& rb)
{
    auto& backend = BodyAccess::Backend(rb);
    if (!backend || backend->world != this)
        return;
    BodyBackend& be = *backend;
    if (be.vehicle)
        m_world.removeVehicle(be.vehicle.get());
    for (VehicleWheel* wheel : be.wheels)
        wheel->RegisteredBody().Reset();
    BodyAccess::StoredVelocity(rb) = FromBullet(be.body->getLinearVelocity());
    BodyAccess::StoredAngularVelocity(rb) = FromBullet(be.body->getAngularVelocity());
    m_world.removeRigidBody(be.body.get());
    EraseValue(m_bodies, &rb);

    // A copy, because the list dies with the backend and is still needed to place the children
    // afterwards.
    std::vector<Collider*> children = be.children;
    for (Collider* child : children)
    {
        auto& cb = ColliderAccess::Backend(*child);
        cb->body = nullptr;
        cb->childIndex = -1;
        cb.reset();
    }
    for (Collider* collider : m_standalone)
    {
        // Standalone colliders linked to this body must lose the link before the backend is freed,
        // or PairFilter would follow a dead pointer.
        auto& cb = ColliderAccess::Backend(*collider);
        if (cb->tag.body == &be)
        {
            cb->tag.body = nullptr;
            // A trigger without its body no longer moves: it pairs as one that stays.
            if (static_cast<int>(ClassOf(cb->tag)) != cb->tag.pairClass)
                ReaddObject(*cb->object, cb->tag);
        }
    }
    backend.reset();
    // Children that stay go on as standalone colliders with their touches; the others leave the world.
    for (Collider* child : children)
        if (child->IsLive())
            AddCollider(*child);
        else
            m_contacts.Forget(*child);
    ReattachSubtree(*rb.GetSceneObject(), &rb);
}

void PhysicsWorldImpl::RebuildCompound(BodyBackend& be)
{
    btTransform inverse = BodyFrame(*be.owner).inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(be.children.size()));
    // Gathers the layers of the children, while pairing uses the layer of the body's own object:
    // children on layers 0 and 3 give 1 | 8 = 9.
    be.tag.queryLayers = 0;
    for (std::size_t i = 0; i < be.children.size(); ++i)
    {
        Collider* child = be.children[i];
        ColliderBackend& cb = *ColliderAccess::Backend(*child);
        cb.childIndex = static_cast<int>(i);
        cb.transformVersion = child->GetTransform()->Version();
        cb.layer = child->GetSceneObject()->Layer();
        compound->addChildShape(inverse * ColliderPose(*child), cb.shape.get());
        be.tag.queryLayers |= 1u << (cb.layer & 31);
    }
    m_world.removeRigidBody(be.body.get());
    be.body->setCollisionShape(compound.get());
    be.compound = std::move(compound);
    if (!be.children.empty())
    {
        // Bullet has one friction and one restitution per body, so the first child's material
        // stands for the whole body. Without children the former values stay.
        const PhysicsMaterial& material = be.children.front()->Material();
        be.body->setFriction(material.friction);
        be.body->setRestitution(material.bounciness);
    }
    Join(*be.body, be.tag);
    RefreshBodyProperties(be);
}

void PhysicsWorldImpl::RefreshBodyProperties(BodyBackend& be)
{
    RigidBody& rb = *be.owner;
    btRigidBody& body = *be.body;
    // Bullet sorts a body by its flags and class when it is added, so these change while it is
    // outside the world.
    m_world.removeRigidBody(&body);
    // Bullet takes mass 0 for an object that cannot move, so a zero or negative mass is raised to
    // a tiny one.
    float mass = std::max(rb.Mass(), 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (be.compound->getNumChildShapes() > 0)
        be.compound->calculateLocalInertia(mass, inertia);
    // Without child shapes there is no inertia to compute, and Bullet reads 0 as no turning at
    // all. A tenth of the mass is used then, which is 1 per axis for mass 10.
    if (inertia.isZero())
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.IsKinematic())
    {
        // Mass 0 makes Bullet set the static flag, so the call that puts the kinematic flag in its
        // place must come after this one.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(flags);
        body.forceActivationState(be.vehicle || !be.wheels.empty() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
    }
    // Bullet's world setGravity skips bodies with this flag, so a later Physics::SetGravity leaves
    // them without gravity.
    body.setFlags(rb.UseGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                  : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setDamping(0, 0);
    body.setAngularFactor(btVector3(rb.LockRotationX() ? 0.0f : 1.0f, rb.LockRotationY() ? 0.0f : 1.0f,
                                    rb.LockRotationZ() ? 0.0f : 1.0f));
    body.updateInertiaTensor();
    Join(body, be.tag);
    // addRigidBody gives every body the world's gravity; a body without gravity keeps none.
    body.setGravity(rb.UseGravity() ? m_world.getGravity() : btVector3(0, 0, 0));
}

// Wheels ------------------------------------------------------------------------------------------------------

void PhysicsWorldImpl::AddWheel(VehicleWheel& wheel, RigidBody& rb)
{
    BodyBackend* be = rb.Backend();
    if (!be || be->world != this || wheel.RegisteredBody())
        return;
    be->wheels.push_back(&wheel);
    wheel.RegisteredBody() = &rb;
    be->vehicleDirty = true;
}

void PhysicsWorldImpl::RemoveWheel(VehicleWheel& wheel)
{
    RigidBody* rb = wheel.RegisteredBody().Get();
    wheel.RegisteredBody().Reset();
    if (!rb || !rb->Backend() || rb->Backend()->world != this)
        return;
    EraseValue(rb->Backend()->wheels, &wheel);
    rb->Backend()->vehicleDirty = true;
}

// Migration between worlds --------------------------------------------------------------------------------------

void PhysicsWorldImpl::MoveForeignMembers()
{
    // Works on copies because Migrate changes the lists. One call moves a whole hierarchy, so
    // later entries may have left already; the world test skips them.
    std::vector<Collider*> standalone = m_standalone;
    for (Collider* c : standalone)
        if (ColliderBackend* b = c->Backend(); b && b->world == this && c->GetSceneObject()->GetScene() != m_scene)
            Migrate(*c);
    std::vector<RigidBody*> bodies = m_bodies;
    for (RigidBody* rb : bodies)
        if (BodyBackend* b = rb->Backend(); b && b->world == this && rb->GetSceneObject()->GetScene() != m_scene)
            MigrateBody(*rb);
}

void PhysicsWorldImpl::MigrateBody(RigidBody& rb)
{
    BodyBackend& be = *rb.Backend();
    // One child is enough to move everything, since Migrate starts from the root of its hierarchy.
    // A body without children goes alone and keeps its velocities through RemoveBody and AddBody.
    if (!be.children.empty())
    {
        Migrate(*be.children.front());
        return;
    }
    RemoveBody(rb);
    if (Scene* target = rb.GetSceneObject()->GetScene())
        PhysicsWorld::Of(*target).Impl().AddBody(rb);
}

void PhysicsWorldImpl::Migrate(Collider& collider)
{
    SceneObject* root = collider.GetSceneObject();
    while (root->Parent())
        root = root->Parent();
    std::vector<Collider*> colliders = root->FindAllBelow<Collider>(false);
    std::vector<RigidBody*> bodies = root->FindAllBelow<RigidBody>(false);
    std::vector<VehicleWheel*> wheels = root->FindAllBelow<VehicleWheel>(false);
    // Wheels go first, because RemoveWheel needs the body to still have a backend to take the
    // wheel off its list.
    for (VehicleWheel* wheel : wheels)
        if (RigidBody* rb = wheel->RegisteredBody().Get(); rb && rb->Backend() && rb->Backend()->world == this)
            RemoveWheel(*wheel);
    for (Collider* c : colliders)
        if (c->Backend() && c->Backend()->world == this)
            RemoveCollider(*c);
    for (RigidBody* rb : bodies)
        if (rb->Backend() && rb->Backend()->world == this)
            RemoveBody(*rb);
    for (Collider* c : colliders) // RemoveBody re-adds its children here: take them out again
        if (c->Backend() && c->Backend()->world == this)
            RemoveCollider(*c);
    // Without a target scene the members stay out of physics with no backend.
    Scene* target = root->GetScene();
    if (!target)
        return;
    PhysicsWorldImpl& world = PhysicsWorld::Of(*target).Impl();
    // Bodies go first, because AddCollider and AddWheel look for a body's backend in the new
    // world; a collider added before its body would start standalone and have to be moved again.
    for (RigidBody* rb : bodies)
        if (rb->IsLive())
            world.AddBody(*rb);
    for (Collider* c : colliders)
        if (c->IsLive())
            world.AddCollider(*c);
    // AddBody may have registered a wheel already through ReattachSubtree; AddWheel then ignores
    // it.
    for (VehicleWheel* wheel : wheels)
        if (wheel->IsLive())
            if (RigidBody* rb = FindEnabledBody(wheel->GetSceneObject()))
                world.AddWheel(*wheel, *rb);
}
} // namespace engine::detail
