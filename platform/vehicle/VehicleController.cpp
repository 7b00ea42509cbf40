#include "platform/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/RaycastChassis.h"

namespace busrun {

namespace {

constexpr double kCrankSeconds = 1;   // the starter turns before the engine catches
constexpr double kSettleSeconds = 1;  // then the engine settles before it counts as started

// The front wheels lock further at walking pace than at speed, where a bus
// driver only ever needs a few degrees.
constexpr float kMaxSteerDegreesStanding = 35;
constexpr float kMaxSteerDegreesFast = 6;
constexpr float kSteerFadeKmh = 90;
// Steering input per second: buttons swing the wheel at a bus's pace, an
// on-screen wheel or the tilt follows the hand closely.
constexpr float kButtonSteerRate = 2;
constexpr float kAnalogSteerRate = 8;

constexpr float kPedalDeadZone = 0.02f;
constexpr float kServiceBrakeDeceleration = 7;  // m/s^2 at full pedal, before grip runs out
constexpr float kParkingBrakeDeceleration = 3;  // m/s^2, on the driven wheels
// An automatic bus holds itself once it has all but stopped and nothing
// drives it, so that it neither creeps nor drifts.
constexpr float kHoldBelowKmh = 1;
constexpr float kHoldDeceleration = 2;  // m/s^2

constexpr float kGravity = 9.81f;            // m/s^2
constexpr float kAirDensity = 1.2f;          // kg/m^3
constexpr float kDragArea = 5.2f;            // m^2: drag coefficient 0.65 times 8 m^2 of bus front
constexpr float kRollingResistance = 0.008f; // truck tyres on asphalt
constexpr float kRollingFadeSpeed = 0.5f;    // m/s: no resistance pushes a bus that stands

// Playback rate of the engine loop at idle and at the governed engine speed.
constexpr float kIdlePitch = 0.8f;
constexpr float kGovernedPitch = 1.8f;

constexpr float kMetresPerSecondToKmh = 3.6f;


VehicleInput clamped(VehicleInput in) {
    in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    in.tilt = std::clamp(in.tilt, -1.0f, 1.0f);
    return in;
}

}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

// ---- life cycle ---------------------------------------------------------------

void VehicleController::awake() {
    rigidbody_ = Ref<Rigidbody>(object().get<Rigidbody>());
    if (rigidbody_) rigidbody_->linearDamping = 0;
    drivetrain_.setWheelRadius(wheelRadius);
}

void VehicleController::onEnable() {
    runtime().physics().addStepListener(this, [this](float seconds) { physicsStep(seconds); });
    listening_ = true;
}

void VehicleController::onDisable() {
    detach();
    // A start cut short by deactivation would otherwise leave the engine
    // starting for ever.
    if (engineStarting) {
        stopRoutine(startRoutine_);
        engineStarting = false;
    }
}

void VehicleController::onDestroy() { detach(); }

void VehicleController::detach() {
    if (listening_ && runtime().hasPhysics()) runtime().physics().removeStepListener(this);
    listening_ = false;
    releaseChassis();
}

void VehicleController::update() {
    if (canControl && input.throttle > kPedalDeadZone) soundsSilenced_ = false;
    updateEngineSound();
    updateHorn();
    placeWheelVisuals();
}

// ---- engine and gears -----------------------------------------------------------

void VehicleController::startEngine() {
    if (engineRunning || engineStarting) return;
    engineStarting = true;
    soundsSilenced_ = false;
    if (engineStartSound) engineStartSound->play();
    startRoutine_ = startRoutine(startSequence());
}

Routine VehicleController::startSequence() {
    co_await WaitSeconds{kCrankSeconds};
    engineRunning = true;
    fuelInput = 1;
    co_await WaitSeconds{kSettleSeconds};
    engineStarting = false;
}

void VehicleController::stopEngine() {
    stopRoutine(startRoutine_);
    engineStarting = false;
    engineRunning = false;
    fuelInput = 0;
}

void VehicleController::changeGear(int gear) { drivetrain_.changeGear(gear); }

float VehicleController::engineRpm() const { return engineRunning ? drivetrain_.rpm() : 0.0f; }
float VehicleController::revs() const { return engineRunning ? drivetrain_.revs() : 0.0f; }

// ---- readings -------------------------------------------------------------------

float VehicleController::forwardSpeed() const {
    if (!rigidbody_) return 0;
    return dot(rigidbody_->velocity(), transform().forward());
}

float VehicleController::forwardSpeedKmh() const { return forwardSpeed() * kMetresPerSecondToKmh; }

// Along the road only: after each step the body carries the suspension's
// push for the next one (gravity times the step, upwards), which is no
// speed anyone would read off a speedometer.
float VehicleController::speedKmh() const {
    if (!rigidbody_) return 0;
    const Vec3 v = rigidbody_->velocity();
    const Vec3 up = transform().rotation() * Vec3{0, 1, 0};
    return (v - up * dot(v, up)).length() * kMetresPerSecondToKmh;
}

float VehicleController::mass() const { return rigidbody_ ? rigidbody_->mass : 0.0f; }

int VehicleController::wheelsOnGround() const { return chassis_ ? chassis_->wheelsOnGround() : 0; }

void VehicleController::resetVelocity() {
    if (!rigidbody_) return;
    rigidbody_->setVelocity({});
    rigidbody_->setAngularVelocity({});
}

std::vector<VehicleController*> VehicleController::all(const Runtime& runtime) {
    std::vector<VehicleController*> found;
    for (Component* c : runtime.componentsOfClass(kClassName))
        if (auto* v = dynamic_cast<VehicleController*>(c)) found.push_back(v);
    return found;
}

// ---- the physics step -------------------------------------------------------------

void VehicleController::physicsStep(float seconds) {
    syncChassis();
    const VehicleInput in = acceptedInput();
    const bool fed = engineRunning && fuelInput > 0;
    const float throttle = fed ? in.throttle * std::min(fuelInput, 1.0f) : 0.0f;
    drivetrain_.setTopSpeedKmh(topSpeedKmh);
    drivetrain_.setPeakPowerKw(enginePowerKw);
    drivetrain_.step(seconds, forwardSpeed(), throttle, semiAutomaticGear);
    brakeValue_ = in.brake;
    if (!chassis_ || chassis_->parked()) return;
    steer(in, seconds);
    applyWheelForces(in, throttle, seconds);
    applyRoadResistance();
}

VehicleInput VehicleController::acceptedInput() const { return canControl ? clamped(input) : VehicleInput{}; }

// Follows the body through rebuilds (a collider added or changed makes a
// new one) and parks the wheels while the body is kinematic. A body rebuilt
// in the same memory passes for the old one, but may fall asleep: hence
// the wake-up at every step.
void VehicleController::syncChassis() {
    if (!rigidbody_) rigidbody_ = Ref<Rigidbody>(object().get<Rigidbody>());
    const btRigidBody* body = rigidbody_ ? rigidbody_->body() : nullptr;
    if (chassis_ && !chassis_->isFor(body)) releaseChassis();
    if (!chassis_ && body) buildChassis();
    if (!chassis_) return;
    chassis_->setParked(rigidbody_->isKinematic());
    if (!chassis_->parked()) chassis_->keepAwake();
}

void VehicleController::buildChassis() {
    // Asking for the world first: it may rebuild the body.
    btDynamicsWorld& world = runtime().physics().dynamicsWorld();
    btRigidBody* body = rigidbody_->body();
    if (!body) return;
    body->setDamping(0, rigidbody_->angularDamping);
    // The body's frame sits on the centre of mass, unturned.
    std::vector<Vec3> centres;
    for (Vec3 p : wheelPositions) centres.push_back(p - rigidbody_->centerOfMass);
    drivetrain_.setWheelRadius(wheelRadius);
    chassis_ = std::make_unique<RaycastChassis>(world, *body, centres, wheelRadius);
}

void VehicleController::releaseChassis() { chassis_.reset(); }

void VehicleController::steer(const VehicleInput& in, float seconds) {
    const bool analog = useAccelerometerForSteering || useSteeringWheelForSteering;
    const float wanted = useAccelerometerForSteering ? in.tilt : in.steer;
    const float step = (analog ? kAnalogSteerRate : kButtonSteerRate) * seconds;
    steerInput_ += std::clamp(wanted - steerInput_, -step, step);
    steerAngle_ = steerInput_ * maxSteerDegrees(speedKmh());
    for (std::size_t i = 0; i < chassis_->wheelCount(); ++i)
        if (chassis_->steers(i)) chassis_->setSteering(i, steerAngle_);
}

// Bullet lets a wheel's drive force override its brake, so a braking bus
// gets no drive at all.
void VehicleController::applyWheelForces(const VehicleInput& in, float throttle, float seconds) {
    const float speed = forwardSpeed();
    const bool braking = in.brake > kPedalDeadZone || in.handbrake;
    const float drive = braking ? 0.0f : drivetrain_.driveForce(speed, throttle);
    const bool hold = drive == 0 && std::fabs(speed) * kMetresPerSecondToKmh < kHoldBelowKmh;
    const float deceleration = std::max(in.brake * kServiceBrakeDeceleration, hold ? kHoldDeceleration : 0.0f);
    const float service = deceleration * mass() / static_cast<float>(chassis_->wheelCount());
    const float driven = static_cast<float>(std::max<std::size_t>(chassis_->drivenCount(), 1));
    const float parking = in.handbrake ? kParkingBrakeDeceleration * mass() / driven : 0.0f;
    for (std::size_t i = 0; i < chassis_->wheelCount(); ++i) {
        const bool drives = chassis_->drives(i);
        chassis_->setDriveForce(i, drives ? drive / driven : 0.0f);
        chassis_->setBrakeForce(i, service + (drives ? parking : 0.0f), seconds);
    }
}

void VehicleController::applyRoadResistance() {
    const Vec3 v = rigidbody_->velocity();
    const Vec3 flat{v.x, 0, v.z};
    const float speed = flat.length();
    if (speed <= 0) return;
    const bool rolling = chassis_->wheelsOnGround() > 0;
    const float rollingForce =
        rolling ? kRollingResistance * mass() * kGravity * std::min(1.0f, speed / kRollingFadeSpeed) : 0.0f;
    const float dragForce = 0.5f * kAirDensity * kDragArea * speed * speed;
    chassis_->push(flat * (-(rollingForce + dragForce) / speed));
}

// ---- sound and looks -----------------------------------------------------------------

float VehicleController::maxSteerDegrees(float kmh) {
    const float fade = std::clamp(std::fabs(kmh) / kSteerFadeKmh, 0.0f, 1.0f);
    return kMaxSteerDegreesStanding + (kMaxSteerDegreesFast - kMaxSteerDegreesStanding) * fade;
}

void VehicleController::silenceEngineSounds() {
    soundsSilenced_ = true;
    if (engineSound) engineSound->stop();
    if (engineStartSound) engineStartSound->stop();
}

void VehicleController::updateEngineSound() {
    if (!engineSound) return;
    const bool audible = engineRunning && !soundsSilenced_;
    if (audible && !engineSound->isPlaying()) engineSound->play();
    if (!audible && engineSound->isPlaying()) engineSound->stop();
    engineSound->pitch = kIdlePitch + (kGovernedPitch - kIdlePitch) * revs();
}

void VehicleController::updateHorn() {
    if (!hornSound) return;
    const bool sounding = canControl && input.horn;
    if (sounding && !hornSound->isPlaying()) hornSound->play();
    if (!sounding && hornSound->isPlaying()) hornSound->stop();
}

void VehicleController::placeWheelVisuals() {
    if (!chassis_) return;
    const std::size_t n = std::min(wheelVisuals.size(), chassis_->wheelCount());
    for (std::size_t i = 0; i < n; ++i) {
        Object* visual = wheelVisuals[i].get();
        if (!visual) continue;
        const WheelPose pose = chassis_->wheelPose(i, transform().rotation());
        visual->transform().setPositionAndRotation(pose.position, pose.rotation);
    }
}

// ---- description -----------------------------------------------------------------------

void VehicleController::describe(Describe<VehicleController>& d) {
    d.field("input", &VehicleController::input)
     .field("canControl", &VehicleController::canControl)
     .field("engineRunning", &VehicleController::engineRunning)
     .field("engineStarting", &VehicleController::engineStarting)
     .field("fuelInput", &VehicleController::fuelInput)
     .field("topSpeedKmh", &VehicleController::topSpeedKmh)
     .field("enginePowerKw", &VehicleController::enginePowerKw)
     .field("semiAutomaticGear", &VehicleController::semiAutomaticGear)
     .field("useAccelerometerForSteering", &VehicleController::useAccelerometerForSteering)
     .field("useSteeringWheelForSteering", &VehicleController::useSteeringWheelForSteering)
     .field("wheelPositions", &VehicleController::wheelPositions)
     .field("wheelRadius", &VehicleController::wheelRadius)
     .field("wheelVisuals", &VehicleController::wheelVisuals)
     .field("engineSound", &VehicleController::engineSound)
     .field("engineStartSound", &VehicleController::engineStartSound)
     .field("hornSound", &VehicleController::hornSound)
     .property("speedKmh", &VehicleController::speedKmh)
     .property("forwardSpeedKmh", &VehicleController::forwardSpeedKmh)
     .property("brakeValue", &VehicleController::brakeValue)
     .property("engineRpm", &VehicleController::engineRpm)
     .property("revs", &VehicleController::revs)
     .property("currentGear", &VehicleController::currentGear)
     .property("changingGear", &VehicleController::changingGear)
     .property("steerAngle", &VehicleController::steerAngle)
     .property("wheelsOnGround", &VehicleController::wheelsOnGround)
     .operation("startEngine", &VehicleController::startEngine)
     .operation("stopEngine", &VehicleController::stopEngine)
     .operation("changeGear", &VehicleController::changeGear)
     .operation("silenceEngineSounds", &VehicleController::silenceEngineSounds)
     .operation("resetVelocity", &VehicleController::resetVelocity);
}

namespace reflect {

Json Convert<VehicleInput>::toJson(const VehicleInput& in) {
    return {{"throttle", in.throttle}, {"brake", in.brake}, {"steer", in.steer},
            {"handbrake", in.handbrake}, {"horn", in.horn}, {"tilt", in.tilt}};
}

VehicleInput Convert<VehicleInput>::fromJson(const Json& j, const ObjectResolver& r) {
    if (!j.is_object()) throw ReflectError("expected {\"throttle\": ..., ...}, got " + j.dump());
    VehicleInput in;
    auto number = [&](const char* key, float& into) {
        if (j.contains(key)) into = Convert<float>::fromJson(j.at(key), r);
    };
    auto flag = [&](const char* key, bool& into) {
        if (j.contains(key)) into = Convert<bool>::fromJson(j.at(key), r);
    };
    number("throttle", in.throttle);
    number("brake", in.brake);
    number("steer", in.steer);
    number("tilt", in.tilt);
    flag("handbrake", in.handbrake);
    flag("horn", in.horn);
    return in;
}

}  // namespace reflect

}  // namespace busrun

BUSRUN_REGISTER_CLASS(VehicleController)
