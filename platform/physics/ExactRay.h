#pragma once
// Rays against the physics world that hit boxes exactly. Bullet's general
// ray test is only as precise as a fraction of a box's size: on a 500 m
// ground slab it is centimetres off and misses some rays outright. Roads,
// kerbs and ground are boxes, so the wheels of the bus and every other ray
// of the game go through here; other shapes use Bullet's own test.

#include <LinearMath/btVector3.h>

#include <functional>
#include <optional>

class btCollisionObject;
class btCollisionWorld;

namespace busrun {

struct ExactRayHit {
    btScalar fraction = 1;  // along the segment
    btVector3 normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
};

// True for objects the ray passes through.
using RayFilter = std::function<bool(const btCollisionObject&)>;

// The nearest hit on the segment, or nullopt. A ray that starts inside a box
// does not hit that box.
std::optional<ExactRayHit> exactRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                    const RayFilter& passesThrough);

}  // namespace busrun
