#pragma once
// Moves its object along a list of waypoints at a steady speed in game
// time, turning it (about the vertical only) to face where it goes. The
// waypoints are the world positions of the children of path, or, without a
// path, the points given. A kinematic Rigidbody on the object follows by
// itself, since the physics world reads such bodies from their objects.
// With a gap, it keeps that much of the path between itself and the next
// follower ahead of it on the same path object (paused or not), so that
// cars on one lane queue instead of driving into each other.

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
    // Metres of path kept to the follower ahead on the same path, from
    // origin to origin; 0 keeps none.
    float gap = 0;

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Metres per second it went in its last frame: 0 while paused or
    // waiting behind the follower ahead.
    float currentSpeed() const { return paused_ ? 0.0f : speedNow_; }

    // The waypoints as they stand now, in world space.
    std::vector<Vec3> waypoints() const;

    void onEnable() override;
    void start() override;
    void update() override;

    static void describe(Describe<PathFollower>& d);

private:
    // The path's waypoints, worked out again only when a waypoint (or the
    // path) has moved or the path has changed.
    const std::vector<Vec3>& routeNow();
    void travel(const std::vector<Vec3>& route, float distance);
    // How far it may go before it is within gap of the follower ahead.
    float roomAhead(const std::vector<Vec3>& route) const;
    // Metres along the route (from its first waypoint) to where a follower
    // heading for waypoint `heading` stands.
    float along(const std::vector<Vec3>& route, int heading, Vec3 at) const;
    bool advance(std::size_t count);
    // Once round the route and back to its first waypoint.
    static float lapOf(const std::vector<Vec3>& route);
    static Quat facing(Vec3 heading);

    bool paused_ = false;
    float speedNow_ = 0;
    std::vector<Vec3> route_;
    const Object* routeOf_ = nullptr;
    std::size_t routeCount_ = 0;
    std::uint64_t routeStamp_ = 0;
    std::vector<float> marks_;  // metres along the route to each waypoint
    float length_ = 0;          // of the whole route, the way back to the first included when it loops
    float lap_ = 0;             // lapOf(route_)
    // The followers on the same path object, found when it starts.
    std::vector<Ref<PathFollower>> others_;
};

}  // namespace busrun
