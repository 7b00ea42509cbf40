#include "platform/PathFollower.h"

#include <algorithm>

#include <cmath>

#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

std::vector<Vec3> PathFollower::waypoints() const {
    const Object* route = path.get();
    if (!route) return points;
    std::vector<Vec3> found;
    found.reserve(route->childCount());
    for (std::size_t i = 0; i < route->childCount(); ++i) found.push_back(route->child(i)->transform().position());
    return found;
}

const std::vector<Vec3>& PathFollower::routeNow() {
    const Object* route = path.get();
    if (!route) return points;
    std::uint64_t stamp = 0;
    for (std::size_t i = 0; i < route->childCount(); ++i)
        stamp = std::max(stamp, route->child(i)->transform().changeStamp());
    if (route != routeOf_ || route->childCount() != routeCount_ || stamp != routeStamp_) {
        route_ = waypoints();
        routeOf_ = route;
        routeCount_ = route->childCount();
        routeStamp_ = stamp;
    }
    return route_;
}

void PathFollower::update() {
    if (paused_ || speed <= 0) return;
    const std::vector<Vec3>& route = routeNow();
    if (route.empty()) return;
    travel(route, speed * runtime().time().deltaTime);
}

void PathFollower::travel(const std::vector<Vec3>& route, float distanceLeft) {
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(route.size())) currentWaypoint = 0;
    Vec3 position = transform().position();
    Vec3 heading{};
    // A frame's distance may round several corners; waypoints on top of
    // each other cost nothing, so a route of one spot must not spin forever.
    std::size_t hopsInPlace = 0;
    while (distanceLeft > 0 && hopsInPlace <= route.size()) {
        const Vec3 target = route[static_cast<std::size_t>(currentWaypoint)];
        const float gap = distance(position, target);
        if (gap > distanceLeft) {
            heading = target - position;
            position = moveTowards(position, target, distanceLeft);
            break;
        }
        if (gap > 0) heading = target - position;
        hopsInPlace = gap > 0 ? 0 : hopsInPlace + 1;
        position = target;
        distanceLeft -= gap;
        if (!advance(route.size())) break;
    }
    transform().setPosition(position);
    face(heading);
}

bool PathFollower::advance(std::size_t count) {
    if (currentWaypoint + 1 < static_cast<int>(count)) {
        ++currentWaypoint;
        return true;
    }
    if (!loop) return false;
    currentWaypoint = 0;
    return true;
}

void PathFollower::face(Vec3 heading) {
    // Cars keep their wheels on the road: a climb does not tip them.
    if (heading.x == 0 && heading.z == 0) return;
    const float yaw = std::atan2(heading.x, heading.z) * kRadToDeg;
    transform().setRotation(Quat::euler({0, yaw, 0}));
}

void PathFollower::describe(Describe<PathFollower>& d) {
    d.field("path", &PathFollower::path)
     .field("points", &PathFollower::points)
     .field("speed", &PathFollower::speed)
     .field("loop", &PathFollower::loop)
     .field("currentWaypoint", &PathFollower::currentWaypoint)
     .property("isPaused", &PathFollower::isPaused)
     .operation("pause", &PathFollower::pause)
     .operation("resume", &PathFollower::resume);
}

}  // namespace busrun
