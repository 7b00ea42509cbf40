/*
 * Asks a view volume which spheres, each a centre and a radius, can be seen, for a perspective
 * camera and then for a map camera looking down. Both tests build the volume from projection times
 * view matrix, the eye's position and a sight distance.
 */
#include "frontend/Frustum.h"

#include <gtest/gtest.h>

#include "frontend/RenderMath.h"

using namespace busrun;

namespace {

// A camera at the origin looking along +z, 60 degrees up and down, 16:9,
// seeing 100 m.
Frustum aheadView() {
    const Pose eye{{0, 0, 0}, Quat{}, {1, 1, 1}};
    return Frustum(perspective(60, 16.0f / 9.0f, 0.3f, 1500) * viewMatrix(eye), eye.position, 100);
}

struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    bool seen;
};

}  // namespace

TEST(Frustum, SeesWhatLiesAheadWithinSightAndNothingBehindBesideOrBeyond) {
    const Frustum view = aheadView();
    // At 20 m ahead the view reaches 20 * tan 30 = 11.5 m up and 20.5 m sideways, so y = 40 and x
    // = 60 fall outside. At 120 m a radius of 25 reaches back to 95, within the sight of 100; a
    // radius of 5 stops at 115.
    const Case cases[] = {
        {"straight ahead", {0, 0, 20}, 1, true},
        {"behind the eye", {0, 0, -20}, 1, false},
        {"behind, but large enough to reach round the eye", {0, 0, -2}, 3, true},
        {"far to the right of the view", {60, 0, 20}, 1, false},
        {"its edge just inside the right side", {20, 0, 20}, 6, true},
        {"high above the view", {0, 40, 20}, 1, false},
        {"beyond the sight", {0, 0, 120}, 5, false},
        {"large enough to reach back into the sight", {0, 0, 120}, 25, true},
    };
    for (const Case& c : cases) EXPECT_EQ(view.sees(c.centre, c.radius), c.seen) << c.what;
}

TEST(Frustum, AMapCameraSeesASquareAroundWhatItLooksDownOn) {
    // Looking straight down from 100 m, 50 m up and down the picture.
    const Pose eye{{0, 100, 0}, Quat::axisAngle({1, 0, 0}, 90), {1, 1, 1}};
    // The sight is so long that only the picture's sides can reject a sphere here. They lie 50 m
    // from the middle, so x = 30 is in, while the sphere at 80 begins at 79.
    const Frustum view(orthographic(50, 1, 0.3f, 1500) * viewMatrix(eye), eye.position, 1.0e9f);
    EXPECT_TRUE(view.sees({30, 0, -30}, 1));
    EXPECT_FALSE(view.sees({80, 0, 0}, 1));
    EXPECT_FALSE(view.sees({0, 0, 80}, 1));
}
