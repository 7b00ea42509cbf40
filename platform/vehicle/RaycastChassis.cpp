#include "platform/vehicle/RaycastChassis.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/BulletMath.h"
#include "platform/vehicle/WheelRaycaster.h"

namespace busrun {

namespace {

constexpr float kGravity = 9.81f;               // m/s^2
constexpr float kSuspensionRestLength = 0.35f;  // m
constexpr float kSuspensionTravelCm = 25;       // either way from rest
// Bullet scales spring and damper rates by the body's mass, so these are
// per kilogram: with four wheels the body bounces at about 1.4 Hz and
// settles within a bounce or two, like a loaded bus on air springs.
constexpr float kSuspensionStiffness = 20;      // 1/s^2
constexpr float kDampingCompression = 2.5f;     // 1/s
constexpr float kDampingRelaxation = 4.0f;      // 1/s
// Bullet's default limit (6000 N) is far below the static load of a 12 t
// bus's wheel (about 30 kN); the limit is a multiple of that load, so that
// braking, bumps and cornering never bottom the springs out.
constexpr float kSuspensionForceHeadroom = 5;
// Tyre grip as a friction coefficient: a bus slides at about 1.1 g, below
// the roughly 1.2 g at which a low-slung bus would tip.
constexpr float kTyreGrip = 1.1f;
// Side forces act at this share of the height between the road and the
// centre of mass. The body still leans into bends (about 3 degrees at the
// grip limit), but the lever that could tip it is halved: even a centre of
// mass 1.9 m up on a 2.1 m track slides before it tips.
constexpr float kRollInfluence = 0.5f;
constexpr float kAxleTolerance = 0.2f;  // m along the body: wheels this close share an axle


// Right, up and forward are the body's x, y and z: the axle points left so
// that the wheels roll forward along +z.
const btVector3 kWheelDown(0, -1, 0);
const btVector3 kWheelAxle(-1, 0, 0);

}  // namespace

RaycastChassis::RaycastChassis(btDynamicsWorld& world, btRigidBody& body, const std::vector<Vec3>& wheelCentres,
                               float wheelRadius)
    : world_(world), body_(body), raycaster_(std::make_unique<WheelRaycaster>(world, body)) {
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &body_, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    addWheels(wheelCentres, wheelRadius);
    setParked(false);
}

RaycastChassis::~RaycastChassis() { setParked(true); }

void RaycastChassis::addWheels(const std::vector<Vec3>& centres, float radius) {
    const float mass = body_.getInvMass() > 0 ? 1.0f / body_.getInvMass() : 0.0f;
    const float staticLoad = centres.empty() ? 0.0f : mass * kGravity / static_cast<float>(centres.size());
    float frontZ = std::numeric_limits<float>::lowest();
    for (Vec3 c : centres) frontZ = std::max(frontZ, c.z);
    bool anyDriven = false;
    for (Vec3 c : centres) anyDriven |= c.z < frontZ - kAxleTolerance;

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = kSuspensionStiffness;
    tuning.m_suspensionCompression = kDampingCompression;
    tuning.m_suspensionDamping = kDampingRelaxation;
    tuning.m_maxSuspensionTravelCm = kSuspensionTravelCm;
    tuning.m_frictionSlip = kTyreGrip;
    tuning.m_maxSuspensionForce = kSuspensionForceHeadroom * staticLoad;
    for (Vec3 c : centres) {
        const bool front = c.z >= frontZ - kAxleTolerance;
        const btVector3 top = bt(c) - kWheelDown * kSuspensionRestLength;
        btWheelInfo& info =
            vehicle_->addWheel(top, kWheelDown, kWheelAxle, kSuspensionRestLength, radius, tuning, front);
        info.m_rollInfluence = kRollInfluence;
        wheels_.push_back({front, !front || !anyDriven});
    }
}

void RaycastChassis::setParked(bool parked) {
    if (parked == parked_) return;
    parked_ = parked;
    if (parked) {
        world_.removeAction(vehicle_.get());
        return;
    }
    keepAwake();
    vehicle_->resetSuspension();
    world_.addAction(vehicle_.get());
}

void RaycastChassis::keepAwake() {
    if (body_.getActivationState() != DISABLE_DEACTIVATION) body_.setActivationState(DISABLE_DEACTIVATION);
}

std::size_t RaycastChassis::drivenCount() const {
    const auto driven = std::count_if(wheels_.begin(), wheels_.end(), [](const Wheel& w) { return w.drives; });
    return static_cast<std::size_t>(driven);
}

int RaycastChassis::wheelsOnGround() const {
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

void RaycastChassis::setDriveForce(std::size_t wheel, float newtons) {
    vehicle_->applyEngineForce(newtons, static_cast<int>(wheel));
}

// Bullet's brake is the largest impulse the wheel may take in one step.
void RaycastChassis::setBrakeForce(std::size_t wheel, float newtons, float stepSeconds) {
    vehicle_->setBrake(newtons * stepSeconds, static_cast<int>(wheel));
}

void RaycastChassis::setSteering(std::size_t wheel, float degrees) {
    vehicle_->setSteeringValue(degrees * kDegToRad, static_cast<int>(wheel));
}

void RaycastChassis::push(Vec3 newtons) { body_.applyCentralForce(bt(newtons)); }

WheelPose RaycastChassis::wheelPose(std::size_t wheel, Quat bodyRotation) const {
    const int i = static_cast<int>(wheel);
    // Brings the wheel's cached world transform up to the body's pose; the
    // interpolated pose would come from the motion state, which is stale.
    vehicle_->updateWheelTransform(i, false);
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    const Quat steer = Quat::axisAngle({0, 1, 0}, info.m_steering * kRadToDeg);
    const Quat roll = Quat::axisAngle({1, 0, 0}, info.m_rotation * kRadToDeg);
    return {vec(vehicle_->getWheelTransformWS(i).getOrigin()), bodyRotation * steer * roll};
}

}  // namespace busrun
