/*
 * Keeps a pair count on each collision object and uses it to skip Bullet's scans of the whole pair
 * list. The nested Counter is installed as the cache's ghost callback, so it hears of each pair
 * made or dropped, adjusts both objects and forwards the call to the ghost objects' own handling.
 */
#include "platform/physics/PairCache.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cassert>

namespace busrun {

namespace {

btCollisionObject& objectOf(const btBroadphaseProxy& proxy) {
    return *static_cast<btCollisionObject*>(proxy.m_clientObject);
}

void count(const btBroadphaseProxy& proxy, int change) {
    btCollisionObject& o = objectOf(proxy);
    o.setUserIndex3(o.getUserIndex3() + change);
}

}  // namespace

PairCache::PairCache() {
    btOverlappingPairCache& cache = *this;
    cache.setInternalGhostPairCallback(&counter_);
}

void PairCache::startCounting(btCollisionObject& object) { object.setUserIndex3(0); }
int PairCache::pairsOf(const btCollisionObject& object) { return object.getUserIndex3(); }

bool PairCache::hasPairs(const btBroadphaseProxy& proxy) {
    if (pairsOf(objectOf(proxy)) != 0) return true;
#ifndef NDEBUG
    // Debug builds confirm a zero count by the very scan that it saves.
    const btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) assert(pairs[i].m_pProxy0 != &proxy && pairs[i].m_pProxy1 != &proxy);
#endif
    return false;
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // The scan drops its matches one by one through the Counter, which brings the counts back
    // down.
    if (hasPairs(*proxy)) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (hasPairs(*proxy)) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
}

btBroadphasePair* PairCache::Counter::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    // Both sides count the pair, and removal must mirror this exactly, or a zero would no longer
    // prove that there are none.
    count(*a, 1);
    count(*b, 1);
    return ghosts.addOverlappingPair(a, b);
}

void* PairCache::Counter::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
    count(*a, -1);
    count(*b, -1);
    return ghosts.removeOverlappingPair(a, b, dispatcher);
}

void PairCache::Counter::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ghosts.removeOverlappingPairsContainingProxy(proxy, dispatcher);
}

}  // namespace busrun
