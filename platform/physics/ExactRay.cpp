/*
 * Finds the nearest hit in two stages. Bullet's broadphase walk only collects candidate objects,
 * and rayShape() then tests each one, going down into compounds and sending boxes to rayBox() and
 * the rest to rayOther(). One Hit is passed through all of these tests, and its fraction shrinks
 * as nearer surfaces are found.
 */
#include "platform/physics/ExactRay.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <vector>

namespace busrun {

namespace {

struct Segment {
    btVector3 from, to;
};

using Hit = ExactRayHit;

// Gathers the objects whose bounds the ray crosses, using Bullet's
// broadphase walk; the narrow tests are ours.
struct Candidates : btCollisionWorld::RayResultCallback {
    explicit Candidates(const RayFilter& passesThrough) : passesThrough_(passesThrough) {}

    // Returning false keeps Bullet from running its own narrow test; the object is noted on the
    // way, which is why the list is mutable in a const method.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (RayResultCallback::needsCollision(proxy) && !passesThrough_(*object)) found.push_back(object);
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }

    const RayFilter& passesThrough_;
    mutable std::vector<const btCollisionObject*> found;
};

// Slab test in the box's own frame. A ray that starts inside the box does
// not hit it: the wheel is then deep in something the chassis meets anyway.
void rayBox(const Segment& ray, const btTransform& pose, const btBoxShape& box, const btCollisionObject& object,
            Hit& best) {
    const btVector3 a = pose.invXform(ray.from);
    const btVector3 d = pose.invXform(ray.to) - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    // Starting from the best fraction so far rejects boxes that lie behind an earlier hit.
    btScalar enter = 0, leave = best.fraction;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, so the ray either misses
        // outright or this axis sets no limit.
        if (std::fabs(d[i]) < SIMD_EPSILON) {
            if (a[i] < -half[i] || a[i] > half[i]) return;
            continue;
        }
        btScalar near = (-half[i] - a[i]) / d[i];
        btScalar far = (half[i] - a[i]) / d[i];
        if (near > far) std::swap(near, far);
        // With half size 1 and x running from -3 to 1, near is 2/4 = 0.5 and far is 4/4 = 1, so
        // the ray enters at 0.5 through the -x face. From x = 0, near is negative, enter stays 0
        // and no axis is chosen.
        if (near > enter) {
            enter = near;
            axis = i;
            side = d[i] > 0 ? -1 : 1;
        }
        leave = std::min(leave, far);
        if (enter > leave) return;
    }
    if (axis < 0) return;
    btVector3 normal(0, 0, 0);
    normal[axis] = side;
    best = {enter, pose.getBasis() * normal, &object};
}

// Anything but a box: Bullet's own test.
void rayOther(const Segment& ray, const btTransform& pose, const btCollisionShape& shape,
              const btCollisionObject& object, Hit& best) {
    btCollisionWorld::ClosestRayResultCallback result(ray.from, ray.to);
    // Bullet then looks only for hits nearer than the best one.
    result.m_closestHitFraction = best.fraction;
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(ray.from);
    to.setOrigin(ray.to);
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), &shape, pose, result);
    if (!result.hasHit() || result.m_closestHitFraction >= best.fraction) return;
    best = {result.m_closestHitFraction, result.m_hitNormalWorld.normalized(), &object};
}

void rayShape(const Segment& ray, const btTransform& pose, const btCollisionShape& shape,
              const btCollisionObject& object, Hit& best) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        rayBox(ray, pose, static_cast<const btBoxShape&>(shape), object, best);
        return;
    }
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // Child poses are relative to the compound, and a hit on a child is reported as the outer
        // object.
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            rayShape(ray, pose * compound.getChildTransform(i), *compound.getChildShape(i), object, best);
        return;
    }
    rayOther(ray, pose, shape, object, best);
}

}  // namespace

std::optional<ExactRayHit> exactRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                    const RayFilter& passesThrough) {
    Candidates candidates(passesThrough);
    world.rayTest(from, to, candidates);
    const Segment ray{from, to};
    Hit best;
    for (const btCollisionObject* object : candidates.found)
        rayShape(ray, object->getWorldTransform(), *object->getCollisionShape(), *object, best);
    // No object means that no test replaced the initial Hit.
    if (!best.object) return std::nullopt;
    return best;
}

}  // namespace busrun
