/*
 * Decides by calculation alone whether two placed shapes touch, and keeps nothing between calls.
 * test() picks the routine from the two shape types, and boxes are first reduced to a centre, axes
 * and half extents in world space. Comparisons are written so that exact contact counts as
 * touching.
 */
#include "platform/physics/ShapeOverlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>

namespace busrun {

namespace {

// Edge pairs closer to parallel than this give no axis of their own: the
// face axes decide for them.
constexpr btScalar kParallelEdges = btScalar(1e-6);

struct Box {
    btVector3 centre;
    btMatrix3x3 axes;  // columns: the box's own axes in the world
    btVector3 half;
};

Box boxOf(const btBoxShape& shape, const btTransform& pose) {
    return {pose.getOrigin(), pose.getBasis(), shape.getHalfExtentsWithMargin()};
}

// The box's reach along a unit (or any) direction.
btScalar reach(const Box& b, const btVector3& direction) {
    // The absolute values make each axis add to the reach whichever way it points. Half extents
    // (1, 2, 3) turned 90 degrees about z reach 2 along world x.
    return b.half.x() * std::fabs(b.axes.getColumn(0).dot(direction)) +
           b.half.y() * std::fabs(b.axes.getColumn(1).dot(direction)) +
           b.half.z() * std::fabs(b.axes.getColumn(2).dot(direction));
}

bool separatedAlong(const Box& a, const Box& b, const btVector3& axis, const btVector3& between) {
    // Both sides scale with the axis length, so the axis need not be a unit vector. Centres 2
    // apart with reaches of 1 and 1 compare 2 > 2, which is false: they touch.
    return std::fabs(between.dot(axis)) > reach(a, axis) + reach(b, axis);
}

bool boxesOverlap(const Box& a, const Box& b) {
    const btVector3 between = b.centre - a.centre;
    for (int i = 0; i < 3; ++i) {
        if (separatedAlong(a, b, a.axes.getColumn(i), between)) return false;
        if (separatedAlong(a, b, b.axes.getColumn(i), between)) return false;
    }
    // Two boxes can pass edge to edge with no face axis between them, so the nine edge cross
    // products are tried as well.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const btVector3 axis = a.axes.getColumn(i).cross(b.axes.getColumn(j));
            if (axis.length2() < kParallelEdges) continue;
            if (separatedAlong(a, b, axis, between)) return false;
        }
    return true;
}

bool sphereTouchesBox(const btVector3& centre, btScalar radius, const Box& b) {
    // In Bullet a vector times a matrix applies the transpose, which undoes the box's rotation.
    const btVector3 local = (centre - b.centre) * b.axes;  // into the box's axes
    const btVector3 nearest(btClamped(local.x(), -b.half.x(), b.half.x()), btClamped(local.y(), -b.half.y(), b.half.y()),
                            btClamped(local.z(), -b.half.z(), b.half.z()));
    // A centre inside the box clamps to itself, so its distance is 0 and it counts as touching.
    return (local - nearest).length2() <= radius * radius;
}

}  // namespace

bool ShapeOverlap::supported(const btCollisionShape& shape) {
    return shape.getShapeType() == BOX_SHAPE_PROXYTYPE || shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

bool ShapeOverlap::test(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                        const btTransform& poseB) {
    // Whatever is not a box is cast to a sphere below, so both shapes must have passed
    // supported().
    const bool aBox = a.getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool bBox = b.getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (aBox && bBox)
        return boxesOverlap(boxOf(static_cast<const btBoxShape&>(a), poseA), boxOf(static_cast<const btBoxShape&>(b), poseB));
    if (aBox)
        return sphereTouchesBox(poseB.getOrigin(), static_cast<const btSphereShape&>(b).getRadius(),
                                boxOf(static_cast<const btBoxShape&>(a), poseA));
    if (bBox)
        return sphereTouchesBox(poseA.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(),
                                boxOf(static_cast<const btBoxShape&>(b), poseB));
    const btScalar reachBoth = static_cast<const btSphereShape&>(a).getRadius() + static_cast<const btSphereShape&>(b).getRadius();
    return (poseA.getOrigin() - poseB.getOrigin()).length2() <= reachBoth * reachBoth;
}

}  // namespace busrun
