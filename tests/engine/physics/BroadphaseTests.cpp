/*
 * Checks that the broadphase forms candidate pairs just between kinds of objects that can touch,
 * while ray and box queries still find all of them. The first fixture drives a bare Bullet world:
 * objects are added and moved, Detect runs one detection pass, and a filter callback records each
 * pair offered. The second runs the engine frame by frame and reads the size of the pair cache,
 * along with the trigger and contact events that components hear.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PartitionedBroadphase.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace physicstest
{
namespace
{
using detail::PairClass;
using detail::PairClassBit;
using detail::PairClassMask;

/// Counts the candidate pairs the broadphase offers, and accepts them all.
struct OfferCounter final : btOverlapFilterCallback
{
    // Pointers are stored in sorted order, so (a, b) and (b, a) are one entry. The counter rises
    // on each call, so an offer repeated for the same pair still shows there although the set
    // drops it.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        ++offered;
        pairs.insert(std::minmax(a->m_clientObject, b->m_clientObject));
        return true;
    }
    // Bullet calls the filter through a const method, so the records must be mutable.
    mutable int offered = 0;
    mutable std::set<std::pair<void*, void*>> pairs;
};

/// A bare collision world on the partitioned broadphase, with objects of given classes at given places.
class PartitionedBroadphaseTest : public ::testing::Test
{
protected:
    // The callback is set before a test can add its first object, so no pair escapes the count.
    PartitionedBroadphaseTest() : dispatcher(&config), world(&dispatcher, &broadphase, &config)
    {
        world.getPairCache()->setOverlapFilterCallback(&counter);
    }
    // Members are destroyed in reverse order, which frees the objects before the world. Removing
    // them first keeps the world's destructor from reaching freed objects.
    ~PartitionedBroadphaseTest() override
    {
        for (auto& object : objects)
            world.removeCollisionObject(object.get());
    }
    // Shape and transform are set before the object joins the world, because Bullet computes its
    // first bounds from them at that point. The returned pointer stays valid when the vector
    // grows, as the vector moves the owning pointers and not the objects.
    btCollisionObject* Add(int group, int mask, btVector3 at)
    {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&box);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(object.get(), group, mask);
        objects.push_back(std::move(object));
        return objects.back().get();
    }
    btCollisionObject* Add(PairClass c, btVector3 at) { return Add(PairClassBit(c), PairClassMask(c), at); }
    // Passes the new bounds to the broadphase at once, so the move is known before the next
    // Detect.
    void MoveTo(btCollisionObject* object, btVector3 at)
    {
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.updateSingleAabb(object);
    }
    // Forgets earlier offers first, so the counts afterwards describe this pass alone. Pairs
    // already in the world's cache are kept.
    void Detect()
    {
        counter.offered = 0;
        counter.pairs.clear();
        world.performDiscreteCollisionDetection();
    }

    // The order of these members matters: the world is built from pointers to the three above it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    detail::PartitionedBroadphase broadphase;
    btCollisionWorld world;
    // Half extents of 0.5 make a cube one unit wide, shared by every object of the fixture.
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    OfferCounter counter;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

TEST_F(PartitionedBroadphaseTest, ACrowdThatCanNeverTouchIsNeverOfferedAsPairsYetEveryQueryFindsIt)
{
    // Hit zones and controllers of a crowd, all in one place and all moving: no candidate pair at all.
    std::vector<btCollisionObject*> crowd;
    // Twenty of each class at x 0 to 0.39. The cubes are 1 wide, so each overlaps all the others
    // and distance cannot explain a missing pair.
    for (int i = 0; i < 40; ++i)
        crowd.push_back(Add(i % 2 ? PairClass::Fixed : PairClass::Mover, btVector3(0.01f * i, 0, 0)));
    for (int step = 1; step <= 3; ++step)
    {
        for (std::size_t i = 0; i < crowd.size(); ++i)
            MoveTo(crowd[i], btVector3(0.01f * static_cast<float>(i), 0.3f * static_cast<float>(step), 0));
        Detect();
        EXPECT_EQ(counter.offered, 0) << "step " << step;
    }
    EXPECT_EQ(world.getPairCache()->getNumOverlappingPairs(), 0);

    // The cubes reach from between -0.5 and -0.11 to between 0.5 and 0.89 in x, so a ray straight
    // down at 0.2 crosses all 40.
    btCollisionWorld::AllHitsRayResultCallback ray(btVector3(0.2f, 10, 0), btVector3(0.2f, -10, 0));
    world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    EXPECT_EQ(ray.m_collisionObjects.size(), 40);
    struct Boxes final : btBroadphaseAabbCallback
    {
        bool process(const btBroadphaseProxy*) override
        {
            ++found;
            return true;
        }
        int found = 0;
    } boxes;
    world.getBroadphase()->aabbTest(btVector3(-1, -1, -1), btVector3(1, 2, 1), boxes);
    EXPECT_EQ(boxes.found, 40);
    btVector3 lo, hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    // After three steps the centres are at y = 0.9, so the lowest edge is at 0.4, and the last
    // cube ends at x = 0.39 + 0.5 = 0.89. The bounds may be larger than this but must not be
    // smaller.
    EXPECT_LE(lo.y(), 0.4f);
    EXPECT_GE(hi.x(), 0.89f);
}

TEST_F(PartitionedBroadphaseTest, EachClassMeetsOnlyTheClassesItCanPairWith)
{
    // The five cubes lie within 0.4 of each other on each axis and so all overlap; what is paired
    // depends on class alone.
    btCollisionObject* fixed = Add(PairClass::Fixed, {0, 0, 0});
    btCollisionObject* mover = Add(PairClass::Mover, {0.2f, 0, 0});
    btCollisionObject* sensor = Add(PairClass::Sensor, {0.4f, 0, 0});
    btCollisionObject* active = Add(PairClass::Active, {0, 0.2f, 0});
    // An object added with Bullet's own filter groups pairs with anything.
    btCollisionObject* plain = Add(btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, {0, -0.2f, 0});
    Detect();
    // Sorts the two pointers as the callback does; otherwise a lookup could miss a pair stored the
    // other way round.
    auto met = [&](btCollisionObject* a, btCollisionObject* b)
    { return counter.pairs.count(std::minmax<void*>(a, b)) > 0; };
    EXPECT_FALSE(met(fixed, mover));
    EXPECT_FALSE(met(fixed, sensor));
    EXPECT_TRUE(met(mover, sensor));
    for (btCollisionObject* other : {fixed, mover, sensor, plain})
        EXPECT_TRUE(met(active, other));
    for (btCollisionObject* other : {fixed, mover, sensor})
        EXPECT_TRUE(met(plain, other));
    // Five objects make 10 possible pairs; fixed with mover and fixed with sensor are ruled out,
    // which leaves 8. The active one takes part in 4 of them, so moving it away leaves 4.
    EXPECT_EQ(world.getPairCache()->getNumOverlappingPairs(), 8);

    // Apart, the pairs go; together again, they come back.
    MoveTo(active, {0, 50, 0});
    Detect();
    EXPECT_EQ(world.getPairCache()->getNumOverlappingPairs(), 4);
    MoveTo(active, {0, 0.2f, 0});
    Detect();
    EXPECT_EQ(world.getPairCache()->getNumOverlappingPairs(), 8);
    // A moved object is paired with the ones it meets only: the others are not offered again.
    EXPECT_EQ(counter.offered, 4);
}

class PhysicsCrowdTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TypeRegistry::Register<PhysicsRecorder>(); }
    // Reads the cache of the active scene's own world, so it counts candidate pairs whether or not
    // the shapes really touch.
    static int Pairs()
    {
        return PhysicsWorld::Of(*SceneManager::ActiveScene()).Impl().World().getPairCache()->getNumOverlappingPairs();
    }
    testsupport::EngineHarness harness;
};

TEST_F(PhysicsCrowdTest, ControllersAndHitZonesOfACrowdArePairedOnlyWithWhatCanTouchThem)
{
    // 30 walkers in one spot, each a controller with four hit boxes on layer 14, moving every frame.
    std::vector<SceneObject*> walkers;
    // In all 150 colliders: 30 controllers and 120 hit boxes.
    for (int i = 0; i < 30; ++i)
    {
        SceneObject* walker = Place("Walker", {0.02f * static_cast<float>(i), 1, 0});
        auto* controller = walker->AddComponent<CharacterController>();
        controller->SetRadius(0.3f);
        controller->SetHeight(1.8f);
        for (int zone = 0; zone < 4; ++zone)
            AddBox(Place("HitZone", {0, 0.4f * static_cast<float>(zone) - 0.6f, 0}, 14, walker), {0.5f, 0.4f, 0.5f});
        walkers.push_back(walker);
    }
    for (int frame = 0; frame < 8; ++frame)
    {
        for (SceneObject* walker : walkers)
            walker->GetTransform()->SetPosition(walker->GetTransform()->Position() + Vector3{0.05f, 0, 0});
        harness.Frame();
    }
    EXPECT_EQ(Pairs(), 0);
    // Walker 15 began at x = 0.3 and moved 8 times 0.05, so the centre is at x = 0.7, and a radius
    // of 3 takes in the whole crowd.
    const Vector3 centre = walkers[15]->GetTransform()->Position();
    EXPECT_EQ(Physics::CollidersInSphere(centre, 3, ~0u).size(), 150);
    EXPECT_EQ(Physics::CollidersInSphere(centre, 3, 1u << 14).size(), 120);
    // The hit boxes were placed at the origin, then moved 0.4 along x with their walkers.
    EXPECT_EQ(Physics::RaycastEvery({0.4f, 6, 0}, Vector3::Down(), 10, 1u << 14).size(), 120);

    // A zone trigger over the crowd hears each controller, never a hit box.
    SceneObject* zone = Place("Zone", centre);
    AddBox(zone, {4, 4, 4}, true);
    auto* heard = zone->AddComponent<PhysicsRecorder>();
    harness.Frames(2);
    EXPECT_EQ(heard->Count("TriggerBegin Walker"), 30);
    EXPECT_EQ(heard->Count("TriggerBegin HitZone"), 0);
    // One pair for each controller with the zone; a single paired hit box would raise the number.
    EXPECT_EQ(Pairs(), 30);
}

TEST_F(PhysicsCrowdTest, AKinematicBodyMadeDynamicMeetsTheGroundItRestsOn)
{
    Ground();
    // The cube's lower face starts at y = -0.05, already in the ground, so the lack of contact
    // while kinematic comes from the kind of body and not from a gap.
    SceneObject* crate = Place("Crate", {0, 0.45f, 0});
    AddBox(crate, {1, 1, 1});
    auto* body = crate->AddComponent<RigidBody>();
    body->SetKinematic(true);
    auto* heard = crate->AddComponent<PhysicsRecorder>();
    harness.Frames(4);
    EXPECT_EQ(heard->Count("Begin Ground"), 0) << "a kinematic body and a static collider never meet";
    // The body now has to pair with ground it already overlaps. Without that pair it would fall
    // through, which the height check below would show.
    body->SetKinematic(false);
    harness.Frames(30);
    EXPECT_EQ(heard->Count("Begin Ground"), 1);
    EXPECT_GT(crate->GetTransform()->Position().y, 0.4f) << "it rests on the ground, not under it";
}
} // namespace
} // namespace physicstest
