#include "platform/physics/Broadphase.h"

namespace busrun {

namespace {

// How far a roomy box reaches ahead of its object, as a share of the
// object's half size along each way it moves.
constexpr btScalar kRoomAhead = 1;

}  // namespace

Broadphase::Broadphase(btOverlappingPairCache& pairs, int roomyGroup) : btDbvtBroadphase(&pairs), roomyGroup_(roomyGroup) {}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    if (proxy->m_collisionFilterGroup != roomyGroup_) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // The tree stretches a box it sorts in by this share ahead; a box still
    // inside the one in the tree leaves the tree as it is.
    const btScalar usual = m_prediction;
    m_prediction = kRoomAhead;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    m_prediction = usual;
}

}  // namespace busrun
