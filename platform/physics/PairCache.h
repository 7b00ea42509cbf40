#pragma once
// The broadphase's pairs, kept as Bullet keeps them, together with how many
// pairs each Bullet object is in (in its third user index). Taking an object
// out of the world makes Bullet scan every pair for the object's: one that
// is in none, as most of a town's walls, kerbs and trees are, skips the scan.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

class btCollisionObject;

namespace busrun {

class PairCache : public btHashedOverlappingPairCache {
public:
    PairCache();

    // Call as the object is made, before it first enters the world.
    static void startCounting(btCollisionObject& object);
    static int pairsOf(const btCollisionObject& object);

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    // Told of each pair as it is made and dropped; passes it on to the
    // trigger volumes' lists of what overlaps them.
    struct Counter : btOverlappingPairCallback {
        btGhostPairCallback ghosts;
        btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
        void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
        void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    };

    bool hasPairs(const btBroadphaseProxy& proxy);

    Counter counter_;
};

}  // namespace busrun
