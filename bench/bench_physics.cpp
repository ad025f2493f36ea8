// Ray casts and sphere sweeps of 20-50 units against a 3000 x 3000 ground and 500 colliders: through the
// engine's queries and through Bullet's own rayTest and convexSweepTest on an identical world, in the same run.
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

using namespace engine;

namespace
{
// One set of random colliders is built twice, in the engine's scene and in a bare Bullet world,
// and one list of random queries is run against both. Worlds does this once, on first use, and the
// benchmarks then only read it. Each times one side alone, while Paired alternates the sides in
// batches. Equal hit counts from the two sides of Each are the sign that the worlds match, so a
// change to one half of Worlds needs the same change in the other.
constexpr int kColliders = 500;
constexpr int kQueries = 100000;
constexpr float kSweepRadius = 0.5f;

// The engine takes the direction and length as they are; Bullet gets the end point origin +
// direction * length.
struct Query
{
    Vector3 origin;
    Vector3 direction;
    float length;
};

/// The same ground and colliders as a scene of the engine and as a bare Bullet world.
class Worlds
{
public:
    static Worlds& Get()
    {
        static Worlds worlds;
        return worlds;
    }

    std::vector<Query> queries;
    // These four are initialised in the order of declaration, and each one takes the address of
    // those before it, so they must not be reordered.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld raw{&dispatcher, &broadphase, &config};

private:
    Worlds()
    {
        EngineConfig cfg;
        cfg.persistentPath = (std::filesystem::temp_directory_path() / "blightgate-bench").string();
        Engine::Boot(cfg);
        Log::SetConsole(false);
        SceneManager::CreateEmpty("Bench");
        // Bullet then refreshes the bounds of active objects only. Nothing here moves, and the
        // objects are put to sleep in AddRaw.
        raw.setForceUpdateAllAabbs(false);

        SceneObject* ground = SceneObject::Create("Ground");
        ground->SetLayer(19);
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->GetTransform()->SetLocalScale({3000, 1, 3000});
        ground->AddComponent<BoxCollider>();
        // Bullet's box takes half sizes: 1500, 0.5 and 1500 stand for the scaled 3000 x 1 x 3000
        // ground.
        AddRaw(std::make_unique<btBoxShape>(btVector3(1500, 0.5f, 1500)), {0, -0.5f, 0}, 0);

        std::mt19937 rng(1);
        std::uniform_real_distribution<float> spread(-100, 100), size(0.5f, 3), yaw(0, 360);
        // The shapes take turns by i % 3, which gives 167 boxes, 167 spheres and 166 capsules.
        for (int i = 0; i < kColliders; ++i)
        {
            SceneObject* o = SceneObject::Create(benchsupport::Numbered("C", i));
            float s = size(rng), turn = yaw(rng);
            // Half the size above y = 0, so each shape rests on the ground. The same s, position
            // and turn feed both worlds.
            Vector3 at{spread(rng), s * 0.5f, spread(rng)};
            o->GetTransform()->SetPosition(at);
            o->GetTransform()->SetEulerAngles({0, turn, 0});
            o->SetLayer(i % 3 == 0 ? 14 : 0);
            if (i % 3 == 0)
            {
                o->AddComponent<BoxCollider>()->SetSize({s, s, s});
                AddRaw(std::make_unique<btBoxShape>(btVector3(s, s, s) * 0.5f), at, turn);
            }
            else if (i % 3 == 1)
            {
                o->AddComponent<SphereCollider>()->SetRadius(s * 0.5f);
                AddRaw(std::make_unique<btSphereShape>(s * 0.5f), at, turn);
            }
            else
            {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->SetRadius(s * 0.25f);
                c->SetHeight(s);
                // The engine's capsule height is the whole length, Bullet's only the cylinder
                // between the caps. For s = 2 the radius is 0.5 and the length 2, so the cylinder
                // is 2 - 2 * 0.5 = 1, which is s * 0.5.
                AddRaw(std::make_unique<btCapsuleShape>(s * 0.25f, s * 0.5f), at, turn);
            }
        }
        // Runs one frame after all colliders have their size and place, and before any query is
        // made.
        Engine::Frame(1.0f / 64);

        std::uniform_real_distribution<float> height(0.5f, 3), pitch(-30, 5), length(20, 50);
        // The queries are drawn in advance, so random numbers cost nothing in the timed loops and
        // each benchmark sees the same list.
        for (int i = 0; i < kQueries; ++i)
        {
            Vector3 origin{spread(rng), height(rng), spread(rng)};
            Vector3 direction = Quaternion::FromEuler(-pitch(rng), yaw(rng), 0) * Vector3::Forward();
            queries.push_back({origin, direction, length(rng)});
        }
    }

    // Bullet keeps plain pointers to the object and its shape, so both are stored in the vectors
    // below. Moving the unique_ptrs is harmless: the things they point to stay where they are.
    void AddRaw(std::unique_ptr<btCollisionShape> shape, Vector3 at, float yawDegrees)
    {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        // The turn goes through the engine's own quaternion, so both worlds share one convention
        // for angles.
        Quaternion q = Quaternion::FromEuler(0, yawDegrees, 0);
        object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(at.x, at.y, at.z)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
        raw.addCollisionObject(object.get());
        m_shapes.push_back(std::move(shape));
        m_objects.push_back(std::move(object));
    }

    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
};

btVector3 Bt(Vector3 v)
{
    return {v.x, v.y, v.z};
}

/// One query of each kind, through the engine and through Bullet directly: 1 when it hit something.
int EngineRaycast(const Query& q)
{
    RayHit hit;
    return int(Physics::Raycast(q.origin, q.direction, hit, q.length));
}

int RawRaycast(Worlds& w, const Query& q)
{
    btVector3 from = Bt(q.origin), to = Bt(q.origin + q.direction * q.length);
    // This callback keeps the nearest hit, so Bullet cannot stop at the first collider it meets.
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    w.raw.rayTest(from, to, callback);
    return int(callback.hasHit());
}

int EngineSphereCast(const Query& q)
{
    RayHit hit;
    return int(Physics::SweepSphere(q.origin, kSweepRadius, q.direction, hit, q.length));
}

int RawSphereCast(Worlds& w, const Query& q)
{
    // Built once and shared by all sweeps, so that its construction is not measured with each
    // query.
    static btSphereShape sphere(kSweepRadius);
    // A sphere looks the same from all sides, so the sweep needs no rotation.
    btTransform from(btQuaternion::getIdentity(), Bt(q.origin));
    btTransform to(btQuaternion::getIdentity(), Bt(q.origin + q.direction * q.length));
    btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
    w.raw.convexSweepTest(&sphere, from, to, callback);
    return int(callback.hasHit());
}

/// Every query through `query` (which returns its hit count) per iteration.
template <class Run>
void Each(benchmark::State& state, Run query)
{
    // Fetched before the loop, so building the worlds is never timed.
    Worlds& w = Worlds::Get();
    int hits = 0;
    for (auto _ : state)
    {
        // Reset on each pass: the counter shows the hits of one pass over the queries, whatever
        // the number of iterations.
        hits = 0;
        for (const Query& q : w.queries)
            hits += query(w, q);
    }
    // Shown as time per query: a pass of 100 ms over 100000 queries gives 1 microsecond.
    state.counters["per_query"] =
        benchmark::Counter(kQueries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["hits"] = hits;
}

void BM_Raycast_Engine(benchmark::State& state)
{
    // The engine's queries are static calls on its active scene, so the Worlds argument is left
    // unused.
    Each(state, [](Worlds&, const Query& q) { return EngineRaycast(q); });
}

void BM_Raycast_RawBullet(benchmark::State& state)
{
    Each(state, &RawRaycast);
}

void BM_SphereCast_Engine(benchmark::State& state)
{
    Each(state, [](Worlds&, const Query& q) { return EngineSphereCast(q); });
}

void BM_SphereCast_RawBullet(benchmark::State& state)
{
    Each(state, &RawSphereCast);
}

void BM_SphereCastAll_Engine(benchmark::State& state)
{
    // Counts all the colliders a sweep returns and not just whether it hit, so this counter can
    // exceed the number of queries.
    Each(state, [](Worlds&, const Query& q)
         { return static_cast<int>(Physics::SweepSphereEvery(q.origin, kSweepRadius, q.direction, q.length).size()); });
}

/// Both in turn over the same queries, batch by batch, so that the machine's load falls on both alike.
template <class Ours, class Raw>
void Paired(benchmark::State& state, Ours ours, Raw raw)
{
    using Clock = std::chrono::steady_clock;
    Worlds& w = Worlds::Get();
    double engine = 0, bullet = 0;
    int sink = 0;
    for (auto _ : state)
        for (std::size_t begin = 0; begin < w.queries.size(); begin += 1000)
        {
            // Batches of 1000 give 100 turns for each side per iteration. The minimum guards a
            // shorter last batch, should the query count stop being a multiple of 1000.
            std::size_t end = std::min(begin + 1000, w.queries.size());
            auto t0 = Clock::now();
            for (std::size_t i = begin; i < end; ++i)
                sink += ours(w.queries[i]);
            auto t1 = Clock::now();
            for (std::size_t i = begin; i < end; ++i)
                sink += raw(w, w.queries[i]);
            auto t2 = Clock::now();
            engine += std::chrono::duration<double, std::micro>(t1 - t0).count();
            bullet += std::chrono::duration<double, std::micro>(t2 - t1).count();
        }
    // Uses the summed hits, so the compiler cannot drop the queries as dead code.
    benchmark::DoNotOptimize(sink);
    // Each side runs every query once per iteration, so one divisor serves both means.
    double queries = static_cast<double>(state.iterations()) * kQueries;
    state.counters["engine_us"] = engine / queries;
    state.counters["raw_us"] = bullet / queries;
    state.counters["ratio"] = engine / bullet;
}

void BM_Raycast_Paired(benchmark::State& state)
{
    Paired(state, &EngineRaycast, &RawRaycast);
}

void BM_SphereCast_Paired(benchmark::State& state)
{
    Paired(state, &EngineSphereCast, &RawSphereCast);
}

BENCHMARK(BM_Raycast_Paired)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereCast_Paired)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raycast_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raycast_RawBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereCast_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereCast_RawBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereCastAll_Engine)->Unit(benchmark::kMillisecond);
} // namespace
