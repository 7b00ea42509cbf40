#include "platform/PathFollower.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "platform/Runtime.h"

namespace busrun {

namespace {

// Every path follower of a runtime, found once for all the followers that
// start in the same frame (a town starts hundreds at once), and found again
// in a later frame or once another follower has been enabled.
struct AllFollowers {
    const Runtime* runtime = nullptr;
    long long frame = -1;
    std::uint64_t generation = 0;
    std::vector<Ref<PathFollower>> list;
};

AllFollowers& allFollowers() {
    static AllFollowers cache;
    return cache;
}

std::uint64_t followersEnabled = 0;

}  // namespace

void PathFollower::onEnable() { ++followersEnabled; }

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
    // The waypoints' own changes, then those of the path and what is above
    // it, which all of them share.
    std::uint64_t stamp = 0;
    for (std::size_t i = 0; i < route->childCount(); ++i)
        stamp = std::max(stamp, route->child(i)->transform().ownChangeStamp());
    if (route->childCount() > 0) stamp = std::max(stamp, route->transform().changeStamp());
    if (route != routeOf_ || route->childCount() != routeCount_ || stamp != routeStamp_) {
        route_ = waypoints();
        marks_.assign(1, 0.0f);
        for (std::size_t i = 1; i < route_.size(); ++i) marks_.push_back(marks_.back() + distance(route_[i - 1], route_[i]));
        length_ = marks_.back() + (loop && !route_.empty() ? distance(route_.back(), route_.front()) : 0.0f);
        lap_ = lapOf(route_);
        routeOf_ = route;
        routeCount_ = route->childCount();
        routeStamp_ = stamp;
    }
    return route_;
}

void PathFollower::start() {
    if (gap <= 0 || !path) return;
    AllFollowers& all = allFollowers();
    const long long frame = runtime().time().frameCount;
    if (all.runtime != &runtime() || all.frame != frame || all.generation != followersEnabled) {
        all.list.clear();
        for (Component* c : runtime().componentsOfClass(kClassName))
            if (auto* follower = dynamic_cast<PathFollower*>(c)) all.list.emplace_back(follower);
        all.runtime = &runtime();
        all.frame = frame;
        all.generation = followersEnabled;
    }
    for (const Ref<PathFollower>& ref : all.list)
        if (PathFollower* other = ref.get(); other && other != this && other->path.get() == path.get())
            others_.push_back(ref);
}

void PathFollower::update() {
    speedNow_ = 0;
    if (paused_ || speed <= 0) return;
    const std::vector<Vec3>& route = routeNow();
    if (route.empty()) return;
    const float seconds = runtime().time().deltaTime;
    const float step = std::min(speed * seconds, roomAhead(route));
    if (seconds > 0) speedNow_ = std::max(0.0f, step) / seconds;
    if (step > 0) travel(route, step);
}

float PathFollower::roomAhead(const std::vector<Vec3>& route) const {
    float nearest = std::numeric_limits<float>::max();
    if (others_.empty() || route.size() < 2) return nearest;
    const float here = along(route, currentWaypoint, transform().position());
    for (const Ref<PathFollower>& ref : others_) {
        const PathFollower* other = ref.get();
        if (!other || !other->isActiveAndEnabled() || other->path.get() != path.get()) continue;
        float ahead = along(route, other->currentWaypoint, other->transform().position()) - here;
        if (loop && ahead < 0) ahead += length_;
        if (ahead > 0) nearest = std::min(nearest, ahead);
    }
    if (nearest == std::numeric_limits<float>::max()) return nearest;
    return std::max(0.0f, nearest - gap);
}

float PathFollower::along(const std::vector<Vec3>& route, int heading, Vec3 at) const {
    const int count = static_cast<int>(route.size());
    if (heading < 0 || heading >= count || (heading == 0 && !loop)) return 0;
    const std::size_t from = static_cast<std::size_t>(heading == 0 ? count - 1 : heading - 1);
    const float leg = distance(route[from], route[static_cast<std::size_t>(heading)]);
    return marks_[from] + std::min(distance(route[from], at), leg);
}

void PathFollower::travel(const std::vector<Vec3>& route, float distanceLeft) {
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(route.size())) currentWaypoint = 0;
    Vec3 position = transform().position();
    Vec3 heading{};
    // Whole laps of a closed route end where they began: only the rest is
    // driven. Past that a frame's distance rounds each corner at most
    // once more, so the hops are bounded whatever the speed, even where
    // the float step no longer changes the distance left (or it is not a
    // number), and a route of one spot does not spin either.
    if (loop) {
        const float lap = &route == &route_ ? lap_ : lapOf(route);
        if (lap > 0 && distanceLeft > lap) distanceLeft = std::fmod(distanceLeft, lap);
    }
    const std::size_t mostHops = 2 * route.size() + 1;
    for (std::size_t hops = 0; distanceLeft > 0 && hops < mostHops; ++hops) {
        const Vec3 target = route[static_cast<std::size_t>(currentWaypoint)];
        const float toTarget = distance(position, target);
        if (toTarget > distanceLeft) {
            heading = target - position;
            position = moveTowards(position, target, distanceLeft);
            break;
        }
        if (toTarget > 0) heading = target - position;
        position = target;
        distanceLeft -= toTarget;
        if (!advance(route.size())) break;
    }
    // Cars keep their wheels on the road: a climb does not tip them.
    if (heading.x == 0 && heading.z == 0) transform().setPosition(position);
    else transform().setPositionAndRotation(position, facing(heading));
}

float PathFollower::lapOf(const std::vector<Vec3>& route) {
    if (route.empty()) return 0;
    float lap = distance(route.back(), route.front());
    for (std::size_t i = 1; i < route.size(); ++i) lap += distance(route[i - 1], route[i]);
    return lap;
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

// The turn about the vertical that faces the heading (x and z not both 0),
// from its direction alone: the half-angle's cosine and sine come from the
// whole angle's, which are the heading's z and x over its length.
Quat PathFollower::facing(Vec3 heading) {
    const float length = std::sqrt(heading.x * heading.x + heading.z * heading.z);
    const float cosine = heading.z / length;
    const float halfCos = std::sqrt(std::max(0.0f, (1 + cosine) * 0.5f));
    const float halfSin = std::copysign(std::sqrt(std::max(0.0f, (1 - cosine) * 0.5f)), heading.x);
    return {0, halfSin, 0, halfCos};
}

void PathFollower::describe(Describe<PathFollower>& d) {
    d.field("path", &PathFollower::path)
     .field("points", &PathFollower::points)
     .field("speed", &PathFollower::speed)
     .field("loop", &PathFollower::loop)
     .field("currentWaypoint", &PathFollower::currentWaypoint)
     .field("gap", &PathFollower::gap)
     .property("isPaused", &PathFollower::isPaused)
     .property("currentSpeed", &PathFollower::currentSpeed)
     .operation("pause", &PathFollower::pause)
     .operation("resume", &PathFollower::resume);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(PathFollower)
