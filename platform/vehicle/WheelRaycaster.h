#pragma once
// The wheel rays of a raycast vehicle. They find the road under each wheel
// and pass through what is not road: trigger volumes (stop zones, speed
// cameras, checkpoints lie across the road and would lift the bus onto
// their top), objects without contact response, and the vehicle's own
// chassis, inside which the rays start.
//
// Boxes, which is what roads and kerbs are made of, are hit exactly. Bullet's
// general ray test is only as precise as a fraction of the box's size: on a
// 500 m ground slab it is centimetres off and misses some rays outright,
// which shakes a standing bus and drops wheels through the road.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace busrun {

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    // The object hit, or nullptr; the vehicle only tests it for presence.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
};

}  // namespace busrun
