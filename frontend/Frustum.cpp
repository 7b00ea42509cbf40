#include "frontend/Frustum.h"

namespace busrun {

// A point is inside when -w <= x, y, z <= w in clip space: each bound is
// the fourth row plus or minus one of the first three.
Frustum::Frustum(const Mat4& clip, Vec3 eye, float sight) : eye_(eye), sight_(sight) {
    std::size_t next = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            const Vec3 n{clip.at(3, 0) + sign * clip.at(axis, 0), clip.at(3, 1) + sign * clip.at(axis, 1),
                         clip.at(3, 2) + sign * clip.at(axis, 2)};
            const float d = clip.at(3, 3) + sign * clip.at(axis, 3);
            const float len = n.length();
            const float inverse = len > 0 ? 1.0f / len : 0.0f;
            planes_[next++] = {n * inverse, d * inverse};
        }
    }
}

bool Frustum::sees(Vec3 centre, float radius) const {
    const Vec3 away = centre - eye_;
    const float reach = sight_ + radius;
    if (dot(away, away) > reach * reach) return false;
    for (const Plane& p : planes_)
        if (dot(p.normal, centre) + p.offset < -radius) return false;
    return true;
}

}  // namespace busrun
