#pragma once
// Moves its object along a list of waypoints at a steady speed in game
// time, turning it (about the vertical only) to face where it goes. The
// waypoints are the world positions of the children of path, or, without a
// path, the points given. A kinematic Rigidbody on the object follows by
// itself, since the physics world reads such bodies from their objects.

#include <cstdint>
#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class PathFollower : public Behaviour<PathFollower> {
public:
    static constexpr const char* kClassName = "PathFollower";

    Ref<Object> path;
    std::vector<Vec3> points;
    float speed = 5;  // metres per second of game time
    // After the last waypoint: on to the first again, or stay at the last.
    bool loop = true;
    // The waypoint it is heading for.
    int currentWaypoint = 0;

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // The waypoints as they stand now, in world space.
    std::vector<Vec3> waypoints() const;

    void update() override;

    static void describe(Describe<PathFollower>& d);

private:
    // The path's waypoints, worked out again only when a waypoint (or the
    // path) has moved or the path has changed.
    const std::vector<Vec3>& routeNow();
    void travel(const std::vector<Vec3>& route, float distance);
    bool advance(std::size_t count);
    void face(Vec3 heading);

    bool paused_ = false;
    std::vector<Vec3> route_;
    const Object* routeOf_ = nullptr;
    std::size_t routeCount_ = 0;
    std::uint64_t routeStamp_ = 0;
};

}  // namespace busrun
