// The path follower traffic cars drive by: loops, game time, pausing and
// facing the way it goes.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "platform/PathFollower.h"
#include "platform/Runtime.h"
#include "BootFixture.h"

namespace busrun {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void expectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Loads a scene with one object "Car" carrying the follower.
PathFollower& loadCar(Runtime& runtime, const std::function<void(Scene&, Object&, PathFollower&)>& build) {
    PathFollower* car = nullptr;
    testkit::loadScene(runtime, "Road", [&](Scene& s) {
        Object& o = s.create("Car");
        car = &o.add<PathFollower>();
        build(s, o, *car);
    });
    return *car;
}

void frames(Runtime& runtime, int n) {
    for (int i = 0; i < n; ++i) runtime.frame(kFrame);
}

// A 10 m square, driven at 9 m/s: corners fall inside frames, so the rest of
// a frame's distance must carry on round them.
TEST(PathFollower, LoopsRoundItsWaypointsFacingItsHeading) {
    const Vec3 offset{100, 2, 50};
    const Vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    for (const bool fromPathObject : {true, false}) {
        SCOPED_TRACE(fromPathObject ? "waypoints from the children of a path object" : "waypoints as points");
        Runtime runtime;
        PathFollower& car = loadCar(runtime, [&](Scene& s, Object& o, PathFollower& c) {
            o.transform().setPosition(offset);
            c.speed = 9;
            if (!fromPathObject) {
                for (Vec3 corner : corners) c.points.push_back(corner + offset);
                return;
            }
            Object& path = s.create("Path");
            path.transform().setPosition(offset);
            for (Vec3 corner : corners) path.createChild("Point").transform().setLocalPosition(corner);
            c.path = Ref<Object>(path);
        });
        const Transform& t = car.transform();

        frames(runtime, 240);  // 36 m: 6 m down the fourth side
        expectNear(t.position(), Vec3{0, 0, 4} + offset, 1e-3f, "after 36 m");
        EXPECT_EQ(car.currentWaypoint, 0);
        expectNear(t.forward(), {0, 0, -1}, 1e-4f, "heading back to the first corner");

        frames(runtime, 60);  // 45 m: round again, 5 m along the first side
        expectNear(t.position(), Vec3{5, 0, 0} + offset, 1e-3f, "after 45 m");
        EXPECT_EQ(car.currentWaypoint, 1);
        expectNear(t.forward(), {1, 0, 0}, 1e-4f, "heading along the first side");
    }
}

TEST(PathFollower, WithoutLoopItStopsAtTheLastWaypointAndOnlyTurnsAboutTheVertical) {
    Runtime runtime;
    PathFollower& car = loadCar(runtime, [](Scene&, Object&, PathFollower& c) {
        c.points = {{0, 0, 0}, {0, 3, 4}, {0, 3, 14}};
        c.speed = 5;
        c.loop = false;
    });
    const Transform& t = car.transform();
    frames(runtime, 30);
    expectNear(t.position(), {0, 1.5f, 2}, 1e-3f, "half way up the climb");
    expectNear(t.forward(), {0, 0, 1}, 1e-4f, "level while climbing");

    frames(runtime, 600);
    expectNear(t.position(), {0, 3, 14}, 1e-4f, "at the end");
    EXPECT_EQ(car.currentWaypoint, 2);
    frames(runtime, 60);
    expectNear(t.position(), {0, 3, 14}, 1e-4f, "stays at the end");
}

TEST(PathFollower, PausesWhereItIsAndResumesAtItsSpeedInGameTime) {
    Runtime runtime;
    PathFollower& car = loadCar(runtime, [](Scene&, Object&, PathFollower& c) {
        c.points = {{0, 0, 0}, {0, 0, 100}};
        c.speed = 6;
    });
    const Transform& t = car.transform();
    frames(runtime, 60);
    expectNear(t.position(), {0, 0, 6}, 1e-3f, "after a second");

    car.pause();
    EXPECT_TRUE(car.isPaused());
    frames(runtime, 60);
    expectNear(t.position(), {0, 0, 6}, 1e-3f, "held while paused");

    car.resume();
    EXPECT_FALSE(car.isPaused());
    frames(runtime, 60);
    expectNear(t.position(), {0, 0, 12}, 1e-3f, "on again after resuming");

    runtime.time().timeScale = 0.5f;
    frames(runtime, 60);
    expectNear(t.position(), {0, 0, 15}, 1e-3f, "half as far in a real second at half speed");
}

}  // namespace
}  // namespace busrun

namespace busrun {
namespace {

// The route is the waypoints as they stand now: moving a waypoint, or the
// path object with them, sends the car to where they went.
TEST(PathFollower, FollowsWaypointsThatMove) {
    Runtime runtime;
    Object* pathObject = nullptr;
    PathFollower& car = loadCar(runtime, [&](Scene& s, Object&, PathFollower& c) {
        c.speed = 6;
        c.loop = false;
        Object& path = s.create("Path");
        path.createChild("Start").transform().setLocalPosition({0, 0, 0});
        path.createChild("End").transform().setLocalPosition({0, 0, 20});
        c.path = Ref<Object>(path);
        pathObject = &path;
    });
    frames(runtime, 60);  // 6 m towards the end
    pathObject->child(1)->transform().setLocalPosition({20, 0, 6});
    frames(runtime, 240);
    expectNear(car.transform().position(), {20, 0, 6}, 1e-3f, "at the moved end");
    pathObject->transform().setPosition({0, 0, 100});
    frames(runtime, 1200);  // 100 m at 6 m/s
    expectNear(car.transform().position(), {20, 0, 106}, 1e-3f, "at the end of the moved path");
}

}  // namespace
}  // namespace busrun

namespace busrun {
namespace {

// Two cars on one looping path, the one behind faster: it closes up to the
// gap and keeps it, stands behind the other while that one is paused, and
// follows again when it moves on; across the loop's end as well.
TEST(PathFollower, KeepsItsGapBehindTheFollowerAheadOnTheSamePath) {
    constexpr float kGap = 8;
    Runtime runtime;
    PathFollower* ahead = nullptr;
    PathFollower* behind = nullptr;
    testkit::loadScene(runtime, "Road", [&](Scene& s) {
        // A 100 m by 10 m loop: the long sides run along z.
        Object& path = s.create("Path");
        for (const Vec3 corner : {Vec3{0, 0, 0}, Vec3{0, 0, 100}, Vec3{10, 0, 100}, Vec3{10, 0, 0}})
            path.createChild("Point").transform().setLocalPosition(corner);
        const auto car = [&](const char* name, Vec3 at, float speed, float gap) {
            auto& f = s.create(name).add<PathFollower>();
            f.transform().setPosition(at);
            f.path = Ref<Object>(path);
            f.currentWaypoint = 1;
            f.speed = speed;
            f.gap = gap;
            return &f;
        };
        ahead = car("Ahead", {0, 0, 20}, 5, kGap);
        behind = car("Behind", {0, 0, 0}, 10, kGap);
        // A walker on points of its own is no one's obstacle.
        auto& walker = s.create("Walker").add<PathFollower>();
        walker.transform().setPosition({0, 0, 10});
        walker.points = {{0, 0, 10}};
    });
    const Transform& a = ahead->transform();
    const Transform& b = behind->transform();

    frames(runtime, 60);  // 10 m against the other's 5: still 15 m apart
    expectNear(b.position(), {0, 0, 10}, 1e-3f, "free to drive at its speed");
    frames(runtime, 180);  // the other at 40 m
    expectNear(b.position(), {0, 0, 40 - kGap}, 1e-3f, "closed up to the gap");

    ahead->pause();
    frames(runtime, 120);
    expectNear(b.position(), {0, 0, 40 - kGap}, 1e-3f, "stands behind the paused one");
    ahead->resume();
    frames(runtime, 60);
    expectNear(b.position(), {0, 0, 45 - kGap}, 1e-3f, "follows it on");

    // Round the loop (220 m) until the one ahead is 5 m past its first
    // waypoint: the one behind is on the closing side, the gap still kept.
    frames(runtime, 60 * 36);  // 180 m more: 45 + 180 - 220
    ASSERT_EQ(ahead->currentWaypoint, 1);
    expectNear(a.position(), {0, 0, 5}, 0.01f, "the one ahead, round once");
    expectNear(b.position(), {3, 0, 0}, 0.01f, "gap kept across the loop's end");
}

// A speed so large that a frame's step no longer changes the distance left
// (or is infinite) still ends each frame, with the car on its loop.
TEST(PathFollower, AnyFrameEndsWhateverTheSpeed) {
    const Vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    for (const float speed : {1e30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
        for (const bool fromPathObject : {true, false}) {
            SCOPED_TRACE(std::to_string(speed) + (fromPathObject ? " on a path object" : " on points"));
            Runtime runtime;
            PathFollower& car = loadCar(runtime, [&](Scene& s, Object&, PathFollower& c) {
                c.speed = speed;
                if (!fromPathObject) {
                    for (Vec3 corner : corners) c.points.push_back(corner);
                    return;
                }
                Object& path = s.create("Path");
                for (Vec3 corner : corners) path.createChild("Point").transform().setLocalPosition(corner);
                c.path = Ref<Object>(path);
            });
            frames(runtime, 3);
            const Vec3 at = car.transform().position();
            EXPECT_TRUE(at.x >= 0 && at.x <= 10 && at.z >= 0 && at.z <= 10 && at.y == 0)
                << at.x << ", " << at.y << ", " << at.z;
        }
    }
}

}  // namespace
}  // namespace busrun
