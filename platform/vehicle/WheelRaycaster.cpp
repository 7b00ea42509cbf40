/*
 * Answers each wheel ray with the nearest road hit from exactRay, which skips whatever the filter
 * names, and translates it into Bullet's result record.
 */
#include "platform/vehicle/WheelRaycaster.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/ExactRay.h"
#include "platform/physics/PhysicsWorld.h"

namespace busrun {

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // Not road: the chassis the rays start in, triggers, objects without
    // contact response.
    const auto notRoad = [this](const btCollisionObject& o) {
        return &o == &chassis_ || !o.hasContactResponse() || PhysicsWorld::isTrigger(&o);
    };
    const auto hit = exactRay(world_, from, to, notRoad);
    // On a miss the result is left unfilled, so nullptr is the whole answer.
    if (!hit) return nullptr;
    // The fraction runs along the ray: 0.25 of a 2 m ray is 0.5 m from its start.
    result.m_hitPointInWorld = from.lerp(to, hit->fraction);
    result.m_hitNormalInWorld = hit->normal;
    result.m_distFraction = hit->fraction;
    return const_cast<btCollisionObject*>(hit->object);
}

}  // namespace busrun
