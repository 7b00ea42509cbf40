#pragma once
// Bullet's tree of bounding boxes, in which the objects of one collision
// group (bodies the game moves itself, as the traffic) sit in roomier boxes
// stretched ahead the way they move. A car driving on stays inside its box
// for several steps: the tree is sorted again and searched for the car's new
// pairs only when it leaves the box, not every step.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace busrun {

class Broadphase : public btDbvtBroadphase {
public:
    Broadphase(btOverlappingPairCache& pairs, int roomyGroup);

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    int roomyGroup_;
};

}  // namespace busrun
