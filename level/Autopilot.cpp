#include "level/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/GameManagerU.h"
#include "level/LevelRoute.h"
#include "platform/ui/Image.h"
#include "platform/PathFollower.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {

namespace {

constexpr float kKmhPerMs = 3.6f;

// At a stop.
constexpr float kStandstillKmh = 0.5f;
constexpr float kStopToleranceMetres = 1.5f;  // short of the stop's centre that still counts as there
constexpr float kStopMarginMetres = 0.3f;     // aim this much short, the brakes take the rest
constexpr float kApproachSlackMetres = 10;    // "stopping" starts this far before the braking distance
// A lower limit is reached this far before its sign, the pedals being a little behind the plan.
constexpr float kSignLeadMetres = 5;
// A stop holds the bus as soon as the bus touches its volume, with the
// bus's centre well short of the stop's; a hold further away is not the stop's.
constexpr float kHoldReachMetres = 20;

// Bends: their sharpness is the turn over a stretch of twice this length,
// looked for this far ahead, every so many metres.
constexpr float kBendHalfWindowMetres = 5;
constexpr float kBendHorizonMetres = 60;
constexpr float kBendSampleMetres = 2;
// Looking out for what moves: how far ahead, how wide, the gap it keeps.
constexpr float kLookOutMetres = 30;
constexpr float kLaneHalfWidthMetres = 2.6f;
constexpr float kGapMetres = 5;
constexpr float kLookOutSeconds = 3;  // cars that will cross the lane by then count
constexpr float kLookOutStep = 0.25f;
constexpr float kBusNoseMetres = 2.5f;  // the bus's front beyond its front axle
constexpr float kBusTailMetres = 3.4f;  // the bus's tail behind its rear axle
// Segments the bus may have moved on by since the last step.
constexpr int kTrackWindow = 4;

// Pedals: a steady share of throttle that holds a speed against drag, plus
// a correction for the difference; light braking beyond a small band.
constexpr float kCruiseThrottlePerKmh = 0.006f;
constexpr float kThrottlePerKmh = 0.08f;
constexpr float kBrakePerKmh = 0.12f;
constexpr float kSpeedBandKmh = 1.5f;
constexpr float kHoldBrake = 1;

// The story burn rate of a moving bus, per second, and a tank that counts as full.
constexpr float kBurnPerSecond = 0.0035173518f;
constexpr float kFullTank = 0.999f;

// The fuel left, or nothing when the level has no gauge.
const Image* fuelGauge() {
    const GameManagerU* gm = GameManagerU::instance.get();
    return gm ? gm->fuelImage.get() : nullptr;
}

float turnBetween(float from, float to) {
    float d = to - from;
    while (d > kPi) d -= 2 * kPi;
    while (d < -kPi) d += 2 * kPi;
    return d;
}

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void Autopilot::onEnable() {
    route_.reset();
    state = kDriving;
}

void Autopilot::onDisable() {
    // Let go of the pedals and the wheel.
    if (bus_) bus_->input = VehicleInput{};
}

void Autopilot::Release() {
    if (state == kWaiting || state == kStopping) leaveStop();
}

void Autopilot::fixedUpdate() {
    if (!findBus()) return;
    VehicleController& bus = *bus_;
    if (startEngine && !bus.engineRunning && !bus.engineStarting) bus.startEngine();
    if (!findRoute(bus.transform().position())) {
        state = kFinished;
        holdStill(bus);
        return;
    }
    track(bus.transform().position(), kTrackWindow);
    // A careful driver moves off in a forward gear.
    if (bus.currentGear() < 0) bus.changeGear(0);
    if (watchPump(bus.forwardSpeedKmh())) {
        holdStill(bus);
        return;
    }
    watchStop(*body_, bus.forwardSpeedKmh());
    if (state == kWaiting || state == kFinished) {
        holdStill(bus);
        return;
    }
    follow(bus);
}

// ---- finding what to drive and where ---------------------------------------------

bool Autopilot::findBus() {
    if (bus_ && body_ && bus_->object().activeInHierarchy()) return true;
    bus_.reset();
    body_.reset();
    Object* bus = runtime().findWithTag(tags::Player);
    if (!bus) return false;
    auto* controller = bus->get<VehicleController>();
    auto* body = bus->get<Rigidbody>();
    if (!controller || !body) return false;
    bus_ = Ref<VehicleController>(controller);
    body_ = Ref<Rigidbody>(body);
    return true;
}

// The route of the layout that is on. A newly found one is joined where the
// bus is, with the stops already behind it left out: the autopilot may be
// switched on anywhere along the way.
bool Autopilot::findRoute(Vec3 busPosition) {
    if (route_ && route_->object().activeInHierarchy()) return true;
    route_.reset();
    for (Component* c : runtime().componentsOfClass(LevelRoute::kClassName)) {
        auto* route = dynamic_cast<LevelRoute*>(c);
        if (!route || !route->object().activeInHierarchy() || route->points.size() < 2) continue;
        route_ = Ref<LevelRoute>(route);
        break;
    }
    if (!route_) return false;
    // The traffic, looked for once: walkers pass through the bus, what it
    // waits for is solid.
    cars_.clear();
    for (Component* c : runtime().componentsOfClass(PathFollower::kClassName))
        if (auto* follower = dynamic_cast<PathFollower*>(c); follower && c->object().get<Collider>())
            cars_.emplace_back(follower);
    marks_.clear();
    for (std::size_t i = 0; i < route_->points.size(); ++i) marks_.push_back(route_->distanceTo(static_cast<int>(i)));
    segment_ = 0;
    track(busPosition, static_cast<int>(route_->points.size()));
    nextStop = 0;
    while (nextStop < route_->stopCount() && distanceToNextStop() < -kStopToleranceMetres) ++nextStop;
    nextPump = 0;
    sawHeld_ = false;
    state = kDriving;
    return true;
}

// ---- following the route -----------------------------------------------------------

void Autopilot::follow(VehicleController& bus) {
    const float speedKmh = bus.forwardSpeedKmh();
    const float speed = std::max(0.0f, speedKmh / kKmhPerMs);
    const float limit = speedLimitMs();
    const float stop = std::sqrt(2 * comfortDecelerationMs2 * std::max(0.0f, distanceToNextHalt() - kStopMarginMetres));
    const float wanted = std::min({limit, bendSpeedLimitMs(), stop, clearAheadMs(bus)});
    targetSpeedKmh_ = wanted * kKmhPerMs;
    bus.input.steer = steerFor(bus, speed);
    bus.input.handbrake = false;
    pedals(bus, targetSpeedKmh_, speedKmh);
}

// Traffic keeps to its paths; a car in the lane ahead, or about to cross
// it at the speed it goes now (none while it waits), is waited for with
// room to spare.
float Autopilot::clearAheadMs(const VehicleController& bus) const {
    const auto [rearAxle, base] = axles(bus);
    const Vec3 front = bus.transform().transformPoint({0, 0, rearAxle + base + kBusNoseMetres});
    const Quat towards = bus.transform().rotation().inverse();
    float nearest = std::numeric_limits<float>::max();
    for (const Ref<PathFollower>& car : cars_) {
        const PathFollower* follower = car.get();
        if (!follower || !follower->object().activeInHierarchy()) continue;
        const Object& mover = follower->object();
        const Vec3 at = towards * flat(mover.transform().position() - front);
        // A car behind the bus is held there by the bus's rear volume.
        if (at.z < -(base + kBusNoseMetres + kBusTailMetres)) continue;
        const Vec3 heading = towards * flat(mover.transform().rotation() * Vec3{0, 0, 1});
        const float speed = follower->currentSpeed();
        // One in the bus's own lane behind its nose queues behind the bus.
        if (at.z < -kBusNoseMetres && std::fabs(at.x) <= kLaneHalfWidthMetres) continue;
        // Where it is now or soon will be, crossing into the lane ahead.
        for (float t = 0; t <= kLookOutSeconds; t += kLookOutStep) {
            const Vec3 p = at + heading * (speed * t);
            if (p.z < -kBusNoseMetres || p.z > kLookOutMetres || std::fabs(p.x) > kLaneHalfWidthMetres) continue;
            nearest = std::min(nearest, std::max(p.z, 0.0f));
            break;
        }
    }
    if (nearest == std::numeric_limits<float>::max()) return nearest;
    return std::sqrt(2 * comfortDecelerationMs2 * std::max(0.0f, nearest - kGapMetres));
}

// Pure pursuit: the arc from the rear axle through a point ahead on the
// route gives the wheel angle.
float Autopilot::steerFor(const VehicleController& bus, float speedMs) const {
    const auto [rearAxle, base] = axles(bus);
    const Vec3 rear = bus.transform().transformPoint({0, 0, rearAxle});
    const float ahead = std::clamp(lookAheadSeconds * speedMs, minLookAheadMetres, maxLookAheadMetres);
    const Vec3 target = pointAt(along_ + ahead);
    const Vec3 local = bus.transform().rotation().inverse() * flat(target - rear);
    const float reach = local.x * local.x + local.z * local.z;
    const float lock = VehicleController::maxSteerDegrees(speedMs * kKmhPerMs);
    if (reach < 1e-4f) return 0;
    if (local.z <= 0) return local.x >= 0 ? 1.0f : -1.0f;  // the point is behind: turn round it
    const float wheel = std::atan(base * 2 * local.x / reach) * kRadToDeg;
    return std::clamp(wheel / lock, -1.0f, 1.0f);
}

void Autopilot::pedals(VehicleController& bus, float wantedKmh, float speedKmh) const {
    VehicleInput& in = bus.input;
    if (wantedKmh <= kStandstillKmh) {
        in.throttle = 0;
        in.brake = kHoldBrake;
        return;
    }
    const float error = wantedKmh - speedKmh;
    if (error >= -kSpeedBandKmh) {
        in.brake = 0;
        in.throttle = std::clamp(kCruiseThrottlePerKmh * wantedKmh + kThrottlePerKmh * error, 0.0f, 1.0f);
        return;
    }
    in.throttle = 0;
    in.brake = std::clamp(kBrakePerKmh * (-error - kSpeedBandKmh), 0.0f, 1.0f);
}

// The limit here, or a lower one ahead that the bus must be down to by its sign.
float Autopilot::speedLimitMs() const {
    float allowed = route_->speedLimitKmh(segment_) / kKmhPerMs;
    const std::size_t count = std::min(route_->limitFrom.size(), route_->limitKmh.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int from = route_->limitFrom[i];
        if (from <= segment_ || from >= static_cast<int>(marks_.size())) continue;
        const float ahead = std::max(0.0f, marks_[static_cast<std::size_t>(from)] - along_ - kSignLeadMetres);
        const float limit = route_->limitKmh[i] / kKmhPerMs;
        allowed = std::min(allowed, std::sqrt(limit * limit + 2 * comfortDecelerationMs2 * ahead));
    }
    return allowed;
}

// The slowest a bend ahead asks for, by what the bus can shed before it.
float Autopilot::bendSpeedLimitMs() const {
    float slowest = std::numeric_limits<float>::max();
    const float end = marks_.back();
    // The samples go forwards, so each end of the window looks on from the
    // segment where it was last.
    std::size_t behind = 0, ahead = 0;
    for (float d = 0; d <= kBendHorizonMetres && along_ + d <= end; d += kBendSampleMetres) {
        const float s = along_ + d;
        const float turn = std::fabs(turnBetween(headingAt(s - kBendHalfWindowMetres, behind), headingAt(s + kBendHalfWindowMetres, ahead)));
        if (turn < 1e-3f) continue;
        const float bendSpeed = std::sqrt(lateralAccelerationMs2 * 2 * kBendHalfWindowMetres / turn);
        slowest = std::min(slowest, std::sqrt(bendSpeed * bendSpeed + 2 * comfortDecelerationMs2 * d));
    }
    return slowest;
}

// The rear axle's place along the bus and the distance to the steering axle.
std::pair<float, float> Autopilot::axles(const VehicleController& bus) const {
    const auto& wheels = bus.wheelPositions;
    if (wheels.empty()) return {0, 1};
    float front = wheels.front().z;
    for (const Vec3& w : wheels) front = std::max(front, w.z);
    float rear = 0;
    int behind = 0;
    for (const Vec3& w : wheels) {
        if (w.z >= front - 0.01f) continue;
        rear += w.z;
        ++behind;
    }
    if (behind == 0) return {front, 1};
    rear /= static_cast<float>(behind);
    return {rear, std::max(front - rear, 0.1f)};
}

// ---- stops -----------------------------------------------------------------------------

void Autopilot::watchStop(const Rigidbody& body, float speedKmh) {
    if (nextStop >= route_->stopCount()) {
        state = kFinished;
        return;
    }
    const float toStop = distanceToNextStop();
    if (body.isKinematic() && toStop < kHoldReachMetres) {
        sawHeld_ = true;
        state = kWaiting;
        return;
    }
    if (sawHeld_) {
        leaveStop();
        return;
    }
    if (state == kWaiting) return;
    if (std::fabs(speedKmh) < kStandstillKmh && toStop < kStopToleranceMetres) {
        state = kWaiting;
        return;
    }
    const float speed = speedKmh / kKmhPerMs;
    state = toStop < speed * speed / (2 * comfortDecelerationMs2) + kApproachSlackMetres ? kStopping : kDriving;
}

void Autopilot::holdStill(VehicleController& bus) {
    bus.input.throttle = 0;
    bus.input.brake = kHoldBrake;
    bus.input.steer = 0;
    targetSpeedKmh_ = 0;
}

void Autopilot::leaveStop() {
    ++nextStop;
    sawHeld_ = false;
    state = nextStop < route_->stopCount() ? kDriving : kFinished;
}

// ---- refuel points ----------------------------------------------------------------------

// True while it stands filling the tank.
bool Autopilot::watchPump(float speedKmh) {
    const int pumps = static_cast<int>(route_->pumpIndices.size());
    if (state == kRefuelling) {
        const Image* gauge = fuelGauge();
        if (gauge && gauge->fillAmount() < kFullTank) return true;
        ++nextPump;
        state = kDriving;
        return false;
    }
    while (nextPump < pumps && distanceToNextPump() < -kStopToleranceMetres) ++nextPump;
    if (!pumpWanted()) return false;
    if (std::fabs(speedKmh) >= kStandstillKmh || std::fabs(distanceToNextPump()) > kStopToleranceMetres) return false;
    state = kRefuelling;
    return true;
}

// The next pump is worth a stop: the fuel there would not last, with the
// reserve, from it to the pump after or to the end of the route.
bool Autopilot::pumpWanted() const {
    const auto& pumps = route_->pumpIndices;
    if (nextPump >= static_cast<int>(pumps.size())) return false;
    const Image* gauge = fuelGauge();
    if (!gauge) return false;
    const float metresPerSecond = planSpeedKmh / kKmhPerMs;
    const std::size_t here = static_cast<std::size_t>(pumps[static_cast<std::size_t>(nextPump)]);
    const std::size_t after = static_cast<std::size_t>(nextPump) + 1;
    const float onward = (after < pumps.size() ? marks_[static_cast<std::size_t>(pumps[after])] : marks_.back()) - marks_[here];
    const float atPump = gauge->fillAmount() - std::max(0.0f, distanceToNextPump()) / metresPerSecond * kBurnPerSecond;
    return atPump < onward / metresPerSecond * kBurnPerSecond + fuelReserve;
}

float Autopilot::distanceToNextPump() const {
    const auto& pumps = route_->pumpIndices;
    if (nextPump >= static_cast<int>(pumps.size())) return std::numeric_limits<float>::max();
    return marks_[static_cast<std::size_t>(pumps[static_cast<std::size_t>(nextPump)])] - along_;
}

float Autopilot::distanceToNextHalt() const {
    const float stop = distanceToNextStop();
    return pumpWanted() ? std::min(stop, distanceToNextPump()) : stop;
}

// ---- the bus's place on the route ---------------------------------------------------

// The nearest point on the segments from the current one to `window`
// ahead; the bus never goes back along the route.
void Autopilot::track(Vec3 position, int window) {
    const auto& points = route_->points;
    const int last = std::min(segment_ + window, static_cast<int>(points.size()) - 2);
    float best = std::numeric_limits<float>::max();
    for (int i = segment_; i <= last; ++i) {
        const Vec3 a = flat(points[static_cast<std::size_t>(i)]);
        const Vec3 b = flat(points[static_cast<std::size_t>(i) + 1]);
        const Vec3 ab = b - a;
        const float length = ab.length();
        const float t = length > 0 ? std::clamp(dot(flat(position) - a, ab) / (length * length), 0.0f, 1.0f) : 0.0f;
        const float gap = distance(flat(position), a + ab * t);
        if (gap >= best) continue;
        best = gap;
        segment_ = i;
        along_ = marks_[static_cast<std::size_t>(i)] + t * length;
    }
    targetIndex = segment_ + 1;
}

float Autopilot::distanceToNextStop() const {
    if (nextStop >= route_->stopCount()) return std::numeric_limits<float>::max();
    const int index = route_->stopIndices[static_cast<std::size_t>(nextStop)];
    return marks_[static_cast<std::size_t>(index)] - along_;
}

// The point `metres` along the route; past its end, straight on.
Vec3 Autopilot::pointAt(float metres) const {
    const auto& points = route_->points;
    std::size_t i = 0;
    while (i + 2 < points.size() && marks_[i + 1] < metres) ++i;
    const Vec3 a = points[i];
    const Vec3 b = points[i + 1];
    const float length = marks_[i + 1] - marks_[i];
    const float t = length > 0 ? (metres - marks_[i]) / length : 0.0f;
    return a + (b - a) * std::max(t, 0.0f);
}

float Autopilot::headingAt(float metres, std::size_t& from) const {
    const auto& points = route_->points;
    std::size_t& i = from;
    while (i + 2 < points.size() && marks_[i + 1] < metres) ++i;
    const Vec3 d = points[i + 1] - points[i];
    return std::atan2(d.x, d.z);
}

// ---- description ------------------------------------------------------------------------

void Autopilot::describe(Describe<Autopilot>& d) {
    d.field("startEngine", &Autopilot::startEngine)
     .field("comfortDecelerationMs2", &Autopilot::comfortDecelerationMs2)
     .field("lateralAccelerationMs2", &Autopilot::lateralAccelerationMs2)
     .field("lookAheadSeconds", &Autopilot::lookAheadSeconds)
     .field("minLookAheadMetres", &Autopilot::minLookAheadMetres)
     .field("maxLookAheadMetres", &Autopilot::maxLookAheadMetres)
     .field("state", &Autopilot::state)
     .field("targetIndex", &Autopilot::targetIndex)
     .field("nextStop", &Autopilot::nextStop)
     .field("nextPump", &Autopilot::nextPump)
     .field("planSpeedKmh", &Autopilot::planSpeedKmh)
     .field("fuelReserve", &Autopilot::fuelReserve)
     .property("targetSpeedKmh", &Autopilot::targetSpeedKmh)
     .property("enabled", &Autopilot::isOn)
     .operation("setEnabled", &Autopilot::setOn)
     .operation("On", &Autopilot::On)
     .operation("Off", &Autopilot::Off)
     .operation("Release", &Autopilot::Release);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Autopilot)
