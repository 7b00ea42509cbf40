// The path follower traffic cars drive by: loops, game time, pausing and
// facing the way it goes.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/PathFollower.h"
#include "platform/Runtime.h"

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
    runtime.registerScene({"Road", 0, {}, [&](Scene& s) {
        Object& o = s.create("Car");
        car = &o.add<PathFollower>();
        build(s, o, *car);
    }});
    runtime.loadSceneNow(*runtime.sceneInfo("Road"));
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
