/*
 * Runs rays, sphere sweeps and sphere overlaps against small scenes whose geometry gives the
 * expected answer by hand. A table of cases drives one shared scene of objects lined up along +z:
 * Run turns a case into a query and returns its hits as a list, which a single test body compares
 * with the table. The overlap fixture starts without objects, and its tests place their own before
 * asking. Some of them move, disable, destroy or relayer colliders between queries, so there the
 * order of calls, and whether a frame or a sync stands between them, is part of what is checked.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

namespace physicstest
{
namespace
{
constexpr float Unlimited = Scalar::Infinity;
// The mask has one bit set, so Layer(14) | Layer(20) selects two layers, and Layer(0) is 1, not
// the empty mask 0. l must lie in 0 to 31, as a shift by the full width or more is undefined.
constexpr std::uint32_t Layer(int l)
{
    return 1u << l;
}

enum class Query
{
    Ray,
    RayAll,
    Sphere,
    SphereAll,
};

// One row of the table. radius has no effect on the two ray queries, so their rows give 0, and the
// two single-hit queries can produce at most one entry to compare with hits.
struct QueryCase
{
    const char* name;
    Query query;
    Vector3 origin;
    Vector3 direction;
    float radius;
    float maxDistance;
    std::uint32_t mask;
    QueryTriggers triggers;
    /// Expected hits in order: object name and distance.
    std::vector<std::pair<std::string, float>> hits;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QueryCase. It makes a failure show the case name instead of the raw bytes of the object.
void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << c.name;
}

/// Along +z from the origin at height 1: box A (z 4..6, layer 0), sphere B (z 9..11, layer 14), capsule C
/// (z 14.5..15.5, layer 20), trigger T (z 19..21, layer 0); a ground slab on layer 19 with its top at y = 0.
class PhysicsQueryTest : public ::testing::TestWithParam<QueryCase>
{
protected:
    void SetUp() override
    {
        // The ground is created before the box because overlaps at distance 0 are expected in
        // creation order: SphereAllStartOverlapsByCreationOrder lists Ground first, then A.
        Ground(50, 19);
        AddBox(Place("A", {0, 1, 5}), {2, 2, 2});
        AddSphere(Place("B", {0, 1, 10}, 14), 1);
        // The ray at height 1 meets the capsule's side one radius before its centre, at 15 - 0.5 =
        // 14.5.
        auto* capsule = Place("C", {0, 1, 15}, 20)->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2);
        AddBox(Place("T", {0, 1, 20}), {2, 2, 2}, true);
        harness.Frame();
    }

    // Brings the four kinds of query to one result type. A single-hit query that returns false
    // gives an empty list, so a miss is compared in the same way as an every-hit query that found
    // nothing.
    std::vector<RayHit> Run(const QueryCase& c)
    {
        std::vector<RayHit> hits;
        RayHit hit;
        switch (c.query)
        {
        case Query::Ray:
            if (Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers))
                hits.push_back(hit);
            break;
        case Query::RayAll:
            hits = Physics::RaycastEvery(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
            break;
        case Query::Sphere:
            if (Physics::SweepSphere(c.origin, c.radius, c.direction, hit, c.maxDistance, c.mask, c.triggers))
                hits.push_back(hit);
            break;
        case Query::SphereAll:
            hits = Physics::SweepSphereEvery(c.origin, c.radius, c.direction, c.maxDistance, c.mask, c.triggers);
            break;
        }
        return hits;
    }

    testsupport::EngineHarness harness;
};

TEST_P(PhysicsQueryTest, ReportsExpectedHitsInOrder)
{
    const QueryCase& c = GetParam();
    std::vector<RayHit> hits = Run(c);
    // The sizes must match before the loop uses i on both lists; the ASSERT leaves the test here
    // if they differ.
    ASSERT_EQ(hits.size(), c.hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i)
    {
        ASSERT_NE(hits[i].collider, nullptr);
        EXPECT_EQ(hits[i].collider->GetSceneObject()->Name(), c.hits[i].first) << "hit " << i;
        EXPECT_NEAR(hits[i].distance, c.hits[i].second, 2e-3f) << "hit " << i;
        EXPECT_EQ(hits[i].transform, hits[i].collider->GetTransform());
        // Sweeps that start in overlap pass through here too, so a hit at distance 0 must still
        // carry a unit normal.
        EXPECT_NEAR(hits[i].normal.Length(), 1.0f, 1e-4f);
    }
}

// One unit above the ground's top, so a ray along +z runs through the centres of A, B, C and T,
// while a sphere of radius 0.5 passes 0.5 clear of the ground.
const Vector3 kFromStart{0, 1, 0};
const Vector3 kForward{0, 0, 1};
const auto kAll = Physics::AllLayers;
// Leaves triggers to the global setting, which RayTriggerGlobalDefaultHits expects to include
// them.
const auto kUse = QueryTriggers::UseGlobal;
const auto kIgnore = QueryTriggers::Ignore;
const auto kCollide = QueryTriggers::Collide;

// Ray distances run to the near surface, and a sweep stops one radius earlier: A is at 5 - 1 = 4
// for a ray and 3.5 for a sphere of 0.5. A ray from inside A does not report A, but a sweep that
// starts in overlap reports distance 0. RayFromInsideBoxMissesIt ignores triggers because T is on
// layer 0 as well and would otherwise be hit. RayGroundMaskOnly goes down through A, which its
// mask leaves out, while RayDownToGround passes beside it at z -5. Case names become part of the
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsQueryTest,
    ::testing::Values(
        QueryCase{"RayNearestOfAll", Query::Ray, kFromStart, kForward, 0, Unlimited, kAll, kUse, {{"A", 4}}},
        QueryCase{"RayMaskSkipsToSphere", Query::Ray, kFromStart, kForward, 0, Unlimited, Layer(14), kUse, {{"B", 9}}},
        QueryCase{"RayMaskCapsule", Query::Ray, kFromStart, kForward, 0, Unlimited, Layer(20), kUse, {{"C", 14.5f}}},
        QueryCase{"RayEmptyMask", Query::Ray, kFromStart, kForward, 0, Unlimited, 0, kUse, {}},
        QueryCase{"RayTooShort", Query::Ray, kFromStart, kForward, 0, 3.9f, kAll, kUse, {}},
        QueryCase{"RayLongEnough", Query::Ray, kFromStart, kForward, 0, 4.1f, kAll, kUse, {{"A", 4}}},
        QueryCase{"RayUnnormalisedDirection", Query::Ray, kFromStart, {0, 0, 7}, 0, Unlimited, kAll, kUse, {{"A", 4}}},
        QueryCase{"RayZeroDirection", Query::Ray, kFromStart, {0, 0, 0}, 0, Unlimited, kAll, kUse, {}},
        QueryCase{"RayDownToGround", Query::Ray, {0, 10, -5}, {0, -1, 0}, 0, Unlimited, kAll, kUse, {{"Ground", 10}}},
        QueryCase{
            "RayGroundMaskOnly", Query::Ray, {0, 10, 5}, {0, -1, 0}, 0, Unlimited, Layer(19), kUse, {{"Ground", 10}}},
        QueryCase{"RayFromInsideBoxMissesIt", Query::Ray, {0, 1, 5}, kForward, 0, Unlimited, Layer(0), kIgnore, {}},
        QueryCase{"RayTriggerCollide", Query::Ray, {0, 1, 12}, kForward, 0, Unlimited, Layer(0), kCollide, {{"T", 7}}},
        QueryCase{"RayTriggerIgnore", Query::Ray, {0, 1, 12}, kForward, 0, Unlimited, Layer(0), kIgnore, {}},
        QueryCase{
            "RayTriggerGlobalDefaultHits", Query::Ray, {0, 1, 12}, kForward, 0, Unlimited, Layer(0), kUse, {{"T", 7}}},
        QueryCase{"RayAllInOrder",
                  Query::RayAll,
                  kFromStart,
                  kForward,
                  0,
                  Unlimited,
                  kAll,
                  kCollide,
                  {{"A", 4}, {"B", 9}, {"C", 14.5f}, {"T", 19}}},
        QueryCase{"RayAllWithoutTriggers",
                  Query::RayAll,
                  kFromStart,
                  kForward,
                  0,
                  Unlimited,
                  kAll,
                  kIgnore,
                  {{"A", 4}, {"B", 9}, {"C", 14.5f}}},
        QueryCase{"RayAllLimited", Query::RayAll, kFromStart, kForward, 0, 10, kAll, kCollide, {{"A", 4}, {"B", 9}}},
        QueryCase{"RayAllMasked",
                  Query::RayAll,
                  kFromStart,
                  kForward,
                  0,
                  Unlimited,
                  Layer(14) | Layer(20),
                  kCollide,
                  {{"B", 9}, {"C", 14.5f}}},
        QueryCase{"SphereNearest", Query::Sphere, kFromStart, kForward, 0.5f, Unlimited, kAll, kUse, {{"A", 3.5f}}},
        QueryCase{"SphereMasked", Query::Sphere, kFromStart, kForward, 0.5f, Unlimited, Layer(20), kUse, {{"C", 14}}},
        QueryCase{"SphereTooShort", Query::Sphere, kFromStart, kForward, 0.5f, 3.4f, kAll, kUse, {}},
        QueryCase{
            "SphereStartingInsideIsZero", Query::Sphere, {0, 1, 5}, kForward, 0.5f, Unlimited, kAll, kUse, {{"A", 0}}},
        QueryCase{"SphereOverlappingGroundAtStart",
                  Query::Sphere,
                  {0, 0.3f, -3},
                  kForward,
                  0.5f,
                  Unlimited,
                  kAll,
                  kUse,
                  {{"Ground", 0}}},
        QueryCase{"SphereAllFromInside",
                  Query::SphereAll,
                  {0, 1, 5},
                  kForward,
                  0.5f,
                  20,
                  kAll,
                  kCollide,
                  {{"A", 0}, {"B", 3.5f}, {"C", 9}, {"T", 13.5f}}},
        // B: the sphere at height 0.3 meets B (centre height 1, radius 1) 1.3267 before its centre.
        QueryCase{"SphereAllStartOverlapsByCreationOrder",
                  Query::SphereAll,
                  {0, 0.3f, 4},
                  kForward,
                  0.5f,
                  5,
                  kAll,
                  kIgnore,
                  {{"Ground", 0}, {"A", 0}, {"B", 4.6734f}}},
        QueryCase{"SphereAllMaskedGround",
                  Query::SphereAll,
                  {0, 0.3f, -3},
                  kForward,
                  0.5f,
                  30,
                  Layer(19),
                  kUse,
                  {{"Ground", 0}}},
        QueryCase{"SphereAllWithoutTriggers",
                  Query::SphereAll,
                  kFromStart,
                  kForward,
                  0.5f,
                  Unlimited,
                  kAll,
                  kIgnore,
                  {{"A", 3.5f}, {"B", 8.5f}, {"C", 14}}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

class PhysicsOverlapTest : public ::testing::Test
{
protected:
    testsupport::EngineHarness harness;
};

TEST_F(PhysicsOverlapTest, OverlapSphereListsTouchedCollidersInCreationOrder)
{
    // The near face is at 2 - 0.25 = 1.75, just inside the query radius of 1.8. By distance the
    // order would be Zone (0.5), Rock (1.0), Wall (1.75), so the expected list can't come from
    // sorting by nearness.
    AddBox(Place("Wall", {0, 1, 2}), {4, 2, 0.5f});
    AddSphere(Place("Rock", {1.5f, 1, 0}, 14), 0.5f);
    AddSphere(Place("Zone", {-1, 1, 0}), 0.5f, true);
    AddSphere(Place("Far", {10, 1, 0}), 0.5f);
    harness.Frame();

    auto names = [](const std::vector<Collider*>& colliders)
    {
        std::vector<std::string> out;
        for (Collider* c : colliders)
            out.push_back(c->GetSceneObject()->Name());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(Physics::CollidersInSphere({0, 1, 0}, 1.8f)), (V{"Wall", "Rock", "Zone"}));
    EXPECT_EQ(names(Physics::CollidersInSphere({0, 1, 0}, 1.8f, Physics::AllLayers, QueryTriggers::Ignore)),
              (V{"Wall", "Rock"}));
    EXPECT_EQ(names(Physics::CollidersInSphere({0, 1, 0}, 1.8f, 1u << 14)), (V{"Rock"}));
    // Zone is the nearest collider and its surface is 0.5 away, so a radius of 0.4 touches
    // nothing.
    EXPECT_EQ(names(Physics::CollidersInSphere({0, 1, 0}, 0.4f)), (V{}));
    EXPECT_TRUE(Physics::AnyInSphere({0, 1, 0}, 1.8f));
    EXPECT_FALSE(Physics::AnyInSphere({0, 1, 0}, 0.4f));
    EXPECT_FALSE(Physics::AnyInSphere({0, 1, 0}, 1.8f, 1u << 3));
}

TEST_F(PhysicsOverlapTest, QueriesFollowMovedDisabledAndDestroyedColliders)
{
    SceneObject* box = Place("Box", {0, 0, 5});
    BoxCollider* collider = AddBox(box, {1, 1, 1});
    harness.Frame();
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    box->GetTransform()->SetPosition({0, 0, 8});
    // Hands the new position to the physics side without running a frame; the next ray then
    // expects the near face at 8 - 0.5 = 7.5.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    box->GetTransform()->SetLocalScale({1, 1, 3}); // now z 6.5..9.5
    // This time a frame, not an explicit sync, carries the transform change over, so both routes
    // are covered.
    harness.Frame();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    // No frame or sync stands between these switches and the rays after them: disabling the
    // collider, or deactivating its object, must take effect at once, and so must undoing it.
    collider->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    collider->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The ray must miss straight after the call as well as after the next frame. box and collider
    // must not be used from here on.
    Destroy(box);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    harness.Frame();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsOverlapTest, LayerChangeTakesEffectAtTheNextStep)
{
    SceneObject* box = Place("Box", {0, 0, 5});
    AddBox(box, {1, 1, 1});
    harness.Frame();
    box->SetLayer(14);
    harness.Frame();
    RayHit hit;
    // Asking with both masks shows that the box has left layer 0 as well as joined layer 14.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Unlimited, 1u << 0));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Unlimited, 1u << 14));
}

// The body is on the parent and the colliders are on its children, so a hit has to name two
// different objects: the child through collider and the parent's component through rigidBody.
TEST_F(PhysicsOverlapTest, HitsOnBodyChildrenNameTheChildColliderAndTheBody)
{
    SceneObject* tank = Place("Tank", {0, 0, 10});
    // Gravity would move the tank during the frame and shift the heights that the rays are aimed
    // at.
    tank->AddComponent<RigidBody>()->SetUseGravity(false);
    // Place takes a world position even with a parent: the turret is hit at 10 - 0.5 = 9.5,
    // whereas a local z of 10 under the tank would put its near face at 19.5.
    AddBox(Place("Hull", {0, 0, 10}, 0, tank), {2, 1, 2});
    AddBox(Place("Turret", {0, 2, 10}, 14, tank), {1, 1, 1});
    harness.Frame();

    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "Turret");
    EXPECT_EQ(hit.rigidBody, tank->GetComponent<RigidBody>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "Hull");
    // The mask is tested against the collider's own layer; sharing a body with the hull on layer 0
    // does not let the turret through.
    EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit, Unlimited, 1u << 0)) << "the turret is on layer 14";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Unlimited, 1u << 0));
}
} // namespace
} // namespace physicstest
