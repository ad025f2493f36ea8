#include "engine/physics/PartitionedBroadphase.h"

#include <algorithm>
#include <bit>

namespace engine::detail
{
namespace
{
/// How far a moved proxy's tree box reaches beyond its shape's, all round and, ahead of it, as a multiple of its
/// last move: while it stays within that box, the tree and its pairs stay as they are. Larger boxes would cost the
/// queries in a crowd more than the tree updates they save.
constexpr btScalar kMovingMargin = 0.05f;
constexpr btScalar kAheadFactor = 1.0f;
constexpr btScalar kAheadLimit = 0.5f;

constexpr int kAllClasses = PairClassesOf(PairClass::Active);

/// Whether a collision filter group names exactly one class and nothing else.
bool HasClass(int group)
{
    return std::has_single_bit(static_cast<unsigned>(group)) && (group & kAllClasses) != 0;
}

/// The tree of a group.
int ClassIndex(int group)
{
    return HasClass(group) ? std::countr_zero(static_cast<unsigned>(group)) - kPairClassShift
                           : static_cast<int>(PairClass::Active);
}
} // namespace

struct PartitionedBroadphase::Proxy final : btBroadphaseProxy
{
    Proxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask)
        : btBroadphaseProxy(aabbMin, aabbMax, userPtr, group, mask)
    {
    }
    btDbvtNode* leaf = nullptr;
    int tree = 0;
    /// The classes this proxy pairs with, by tree index.
    int pairsWith = 0;
    bool moved = false;
    bool watching = false;
    bool watchChanged = false;
    btVector3 watchMin, watchMax;
    WatchFilter watchMatters = nullptr;
};

namespace
{
using Proxy = PartitionedBroadphase::Proxy;

Proxy& Of(btBroadphaseProxy* proxy)
{
    return *static_cast<Proxy*>(proxy);
}

/// Hands each leaf of a tree walk to a query's callback.
struct QueryLeaves final : btDbvt::ICollide
{
    explicit QueryLeaves(btBroadphaseAabbCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
    btBroadphaseAabbCallback& callback;
};

/// Pairs a moved proxy with the leaves its box meets in a tree of a class it pairs with.
struct PairLeaves final : btDbvt::ICollide
{
    PairLeaves(Proxy& moved, btOverlappingPairCache& pairs) : moved(moved), pairs(pairs) {}
    void Process(const btDbvtNode* leaf) override
    {
        Proxy& other = *static_cast<Proxy*>(leaf->data);
        if (&other == &moved || !((other.pairsWith >> moved.tree) & 1))
            return;
        // Two moved proxies meet from both sides: the one later in the walk adds the pair.
        if (other.moved && other.getUid() < moved.getUid())
            return;
        pairs.addOverlappingPair(&moved, &other);
    }
    Proxy& moved;
    btOverlappingPairCache& pairs;
};
} // namespace

PartitionedBroadphase::PartitionedBroadphase() = default;

PartitionedBroadphase::~PartitionedBroadphase()
{
    // Objects still in the world when it goes: their proxies go with it.
    struct Free final : btDbvt::ICollide
    {
        void Process(const btDbvtNode* leaf) override { delete static_cast<Proxy*>(leaf->data); }
    } free;
    for (btDbvt& tree : m_trees)
        if (tree.m_root)
            btDbvt::enumLeaves(tree.m_root, free);
}

btBroadphaseProxy* PartitionedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                      void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                      btDispatcher*)
{
    auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->m_uniqueId = m_nextId++;
    proxy->tree = ClassIndex(collisionFilterGroup);
    proxy->pairsWith =
        (HasClass(collisionFilterGroup) ? collisionFilterMask & kAllClasses : kAllClasses) >> kPairClassShift;
    proxy->leaf = m_trees[proxy->tree].insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    NoteChange(proxy, aabbMin, aabbMax);
    MarkMoved(*proxy);
    return proxy;
}

void PartitionedBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher)
{
    Proxy& proxy = Of(base);
    m_trees[proxy.tree].remove(proxy.leaf);
    m_pairs.removeOverlappingPairsContainingProxy(&proxy, dispatcher);
    if (proxy.moved)
        m_moved.erase(std::find(m_moved.begin(), m_moved.end(), &proxy));
    Unwatch(&proxy);
    NoteChange(&proxy, proxy.m_aabbMin, proxy.m_aabbMax);
    delete &proxy;
}

void PartitionedBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                                    btDispatcher*)
{
    Proxy& proxy = Of(base);
    if (!m_watchers.empty())
    {
        // Even within its box the object may have turned or moved: where it was and where it is both change.
        NoteChange(&proxy, proxy.m_aabbMin, proxy.m_aabbMax);
        NoteChange(&proxy, aabbMin, aabbMax);
    }
    const btVector3 move = (aabbMin + aabbMax - proxy.m_aabbMin - proxy.m_aabbMax) * btScalar(0.5f);
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (proxy.leaf->volume.Contain(box))
        return;
    const btVector3 margin(kMovingMargin, kMovingMargin, kMovingMargin);
    btVector3 lo = aabbMin - margin, hi = aabbMax + margin;
    // A jump (a teleport, an object taken from a pool) leaves no long box behind: the reach ahead is bounded.
    const btVector3 ahead = move * kAheadFactor;
    for (int axis = 0; axis < 3; ++axis)
        (ahead[axis] < 0 ? lo : hi)[axis] += std::clamp(ahead[axis], -kAheadLimit, kAheadLimit);
    btDbvtVolume grown = btDbvtVolume::FromMM(lo, hi);
    m_trees[proxy.tree].update(proxy.leaf, grown);
    MarkMoved(proxy);
}

void PartitionedBroadphase::getAabb(btBroadphaseProxy* base, btVector3& aabbMin, btVector3& aabbMax) const
{
    aabbMin = base->m_aabbMin;
    aabbMax = base->m_aabbMax;
}

void PartitionedBroadphase::MarkMoved(Proxy& proxy)
{
    if (proxy.moved)
        return;
    proxy.moved = true;
    m_moved.push_back(&proxy);
}

void PartitionedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                    btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                    const btVector3& aabbMax)
{
    QueryLeaves leaves(rayCallback);
    // A query made from inside another one's callback walks with its own stack.
    btAlignedObjectArray<const btDbvtNode*> nested;
    auto& stack = m_queryDepth++ == 0 ? m_rayStack : nested;
    for (const btDbvt& tree : m_trees)
        if (tree.m_root)
            tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                                 rayCallback.m_lambda_max, aabbMin, aabbMax, stack, leaves);
    --m_queryDepth;
}

void PartitionedBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                     btBroadphaseAabbCallback& callback)
{
    QueryLeaves leaves(callback);
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    btNodeStack nested;
    btNodeStack& stack = m_queryDepth++ == 0 ? m_boxStack : nested;
    for (const btDbvt& tree : m_trees)
        tree.collideTVNoStackAlloc(tree.m_root, box, stack, leaves);
    --m_queryDepth;
}

void PartitionedBroadphase::Watch(btBroadphaseProxy* self, const btVector3& aabbMin, const btVector3& aabbMax,
                                  WatchFilter matters)
{
    Proxy& proxy = Of(self);
    if (!proxy.watching)
        m_watchers.push_back(&proxy);
    proxy.watching = true;
    proxy.watchChanged = false;
    proxy.watchMin = aabbMin;
    proxy.watchMax = aabbMax;
    proxy.watchMatters = matters;
}

void PartitionedBroadphase::Unwatch(btBroadphaseProxy* self)
{
    Proxy& proxy = Of(self);
    if (!proxy.watching)
        return;
    proxy.watching = false;
    m_watchers.erase(std::find(m_watchers.begin(), m_watchers.end(), &proxy));
}

bool PartitionedBroadphase::Unchanged(const btBroadphaseProxy* self) const
{
    const Proxy& proxy = *static_cast<const Proxy*>(self);
    return proxy.watching && !proxy.watchChanged;
}

void PartitionedBroadphase::MarkAllChanged()
{
    for (Proxy* watcher : m_watchers)
        watcher->watchChanged = true;
}

void PartitionedBroadphase::NoteChange(const Proxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax)
{
    for (Proxy* watcher : m_watchers)
        if (watcher != proxy && TestAabbAgainstAabb2(aabbMin, aabbMax, watcher->watchMin, watcher->watchMax) &&
            (!watcher->watchMatters || watcher->watchMatters(watcher, proxy)))
            watcher->watchChanged = true;
}

void PartitionedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    for (Proxy* proxy : m_moved)
    {
        PairLeaves pair(*proxy, m_pairs);
        for (int t = 0; t < kPairClassCount; ++t)
            if ((proxy->pairsWith >> t) & 1)
                m_trees[t].collideTVNoStackAlloc(m_trees[t].m_root, proxy->leaf->volume, m_pairStack, pair);
    }
    for (Proxy* proxy : m_moved)
        proxy->moved = false;
    const bool anyMoved = !m_moved.empty();
    m_moved.clear();
    if (anyMoved)
        DropSeparatedPairs(dispatcher);
    for (btDbvt& tree : m_trees)
        if (tree.m_root)
            tree.optimizeIncremental(1);
}

void PartitionedBroadphase::DropSeparatedPairs(btDispatcher* dispatcher)
{
    struct Separated final : btOverlapCallback
    {
        bool processOverlap(btBroadphasePair& pair) override
        {
            return !Intersect(Of(pair.m_pProxy0).leaf->volume, Of(pair.m_pProxy1).leaf->volume);
        }
    } separated;
    m_pairs.processAllOverlappingPairs(&separated, dispatcher);
}

void PartitionedBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    bool any = false;
    btDbvtVolume bounds;
    for (const btDbvt& tree : m_trees)
        if (tree.m_root)
        {
            if (any)
                Merge(bounds, tree.m_root->volume, bounds);
            else
                bounds = tree.m_root->volume;
            any = true;
        }
    if (!any)
        bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}
} // namespace engine::detail
