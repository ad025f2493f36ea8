#pragma once
// Private to engine/physics: a broadphase that keeps objects in separate trees by what they can ever pair with.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <vector>

namespace engine::detail
{
/// The pairing classes. An object's collision filter group is the bit of its class, its mask the bits of the classes
/// it can form a pair with. The bits lie above Bullet's own filter groups: any other group pairs like an Active object.
enum class PairClass
{
    Active, ///< dynamic bodies and triggers riding a body: may pair with anything
    Sensor, ///< triggers without a body: only with Active and Mover objects
    Mover,  ///< character controllers and kinematic bodies: only with Active and Sensor objects
    Fixed,  ///< solid colliders without a body (hit zones that follow an animated object too): only with Active ones
};
constexpr int kPairClassCount = 4;
constexpr int kPairClassShift = 8;
constexpr int PairClassBit(PairClass c)
{
    return 1 << (kPairClassShift + static_cast<int>(c));
}
/// The bits of the classes that `c` can pair with (the relation is symmetric).
constexpr int PairClassesOf(PairClass c)
{
    switch (c)
    {
    case PairClass::Active:
        return ((1 << kPairClassCount) - 1) << kPairClassShift;
    case PairClass::Sensor:
        return PairClassBit(PairClass::Active) | PairClassBit(PairClass::Mover);
    case PairClass::Mover:
        return PairClassBit(PairClass::Active) | PairClassBit(PairClass::Sensor);
    case PairClass::Fixed:
        return PairClassBit(PairClass::Active);
    }
    return 0;
}
/// The collision filter mask of class `c`: its classes, and every bit outside them, so that Bullet's own group tests
/// (in query callbacks that keep them) pass as they do for any object.
constexpr int PairClassMask(PairClass c)
{
    return PairClassesOf(c) | ~PairClassesOf(PairClass::Active);
}

/// One bounding-volume tree per pairing class. A proxy that moved out of its tree's box is checked, at the next
/// step, only against the trees of the classes it can pair with, so objects that can never touch (a crowd's
/// controllers and hit zones) are never walked against each other. Queries (rays, sweeps, box tests) walk every
/// tree and see every object.
class PartitionedBroadphase final : public btBroadphaseInterface
{
public:
    PartitionedBroadphase();
    ~PartitionedBroadphase() override;
    PartitionedBroadphase(const PartitionedBroadphase&) = delete;
    PartitionedBroadphase& operator=(const PartitionedBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &m_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &m_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher*) override {}
    void printStats() override {}

    /// Whether a change of `other` matters to the watch of `self`.
    using WatchFilter = bool (*)(const btBroadphaseProxy* self, const btBroadphaseProxy* other);
    /// Watches a box for `self` (a proxy of this broadphase): any other proxy that `matters` (null: any) added,
    /// removed, or given a box, that meets it before or after, marks it changed, as does MarkAllChanged. A proxy
    /// watches one box at a time; its watch ends with it.
    void Watch(btBroadphaseProxy* self, const btVector3& aabbMin, const btVector3& aabbMax, WatchFilter matters);
    void Unwatch(btBroadphaseProxy* self);
    /// Whether `self` watches a box in which nothing has changed.
    bool Unchanged(const btBroadphaseProxy* self) const;
    /// Counts as a change everywhere (the collision matrix changed).
    void MarkAllChanged();

    struct Proxy;

private:
    void MarkMoved(Proxy& proxy);
    void DropSeparatedPairs(btDispatcher* dispatcher);
    void NoteChange(const Proxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax);

    btDbvt m_trees[kPairClassCount];
    btHashedOverlappingPairCache m_pairs;
    std::vector<Proxy*> m_moved;
    int m_nextId = 1;
    std::vector<Proxy*> m_watchers;
    int m_queryDepth = 0;
    // Kept between calls so that steps and queries allocate nothing once they have grown.
    btNodeStack m_pairStack;
    btNodeStack m_boxStack;
    btAlignedObjectArray<const btDbvtNode*> m_rayStack;
};
} // namespace engine::detail
