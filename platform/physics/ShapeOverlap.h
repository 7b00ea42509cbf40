#pragma once
// Whether two placed shapes of the physics world touch or overlap: boxes
// and spheres, the only shapes colliders make. A trigger asks this of each
// part of a body near it every step, so it is a direct test with no
// allocation: boxes by their separating axes, spheres by the nearest point.

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace busrun {

// Boxes and spheres are supported; other shapes are left to Bullet.
struct ShapeOverlap {
    static bool supported(const btCollisionShape& shape);
    // Both shapes supported; touching counts as overlapping.
    static bool test(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                     const btTransform& poseB);
};

}  // namespace busrun
