#pragma once
// What a camera can see: the six planes of its view volume, taken from its
// projection times view matrix, and how far it looks. The renderer asks it
// about each shape's bounding sphere and skips what lies wholly outside.

#include <array>

#include "frontend/RenderMath.h"
#include "platform/Math.h"

namespace busrun {

class Frustum {
public:
    // clip: projection * view. Things farther than `sight` metres from the
    // eye count as unseen too.
    Frustum(const Mat4& clip, Vec3 eye, float sight);

    // False only when a sphere around centre lies wholly outside.
    bool sees(Vec3 centre, float radius) const;

private:
    struct Plane {
        Vec3 normal;  // of unit length, pointing inwards
        float offset = 0;
    };
    std::array<Plane, 6> planes_{};
    Vec3 eye_;
    float sight_ = 0;
};

}  // namespace busrun
