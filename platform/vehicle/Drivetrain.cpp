#include "platform/vehicle/Drivetrain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Math.h"

namespace busrun {

namespace {

// A city bus diesel: strong low down, governed early.
constexpr float kIdleRpm = 600;
constexpr float kStallRpm = 1300;          // what the torque converter lets the engine reach at a standstill
constexpr float kPeakTorqueUntilRpm = 1400;
constexpr float kGovernedRpm = 2200;       // the governor cuts fuel above this
constexpr float kDefaultPeakTorque = 1100;  // N m
constexpr float kTorqueShareAtGovernor = 0.65f;
// Past the plateau the torque falls in a straight line to its share at the
// governor; the power (torque times engine speed) peaks where that fall
// outweighs the rising speed.
constexpr float kTorqueFallPerRpm = (1.0f - kTorqueShareAtGovernor) / (kGovernedRpm - kPeakTorqueUntilRpm);
constexpr float kPeakPowerRpm = (1.0f + kTorqueFallPerRpm * kPeakTorqueUntilRpm) / (2.0f * kTorqueFallPerRpm);
constexpr float kTorqueShareAtPeakPower = 1.0f - kTorqueFallPerRpm * (kPeakPowerRpm - kPeakTorqueUntilRpm);
constexpr float kRevRisePerSecond = 2500;  // rpm/s: the sound follows, a big engine is no sports car
constexpr float kRevFallPerSecond = 3500;

// Five forward gears and a final drive that puts 100 km/h at about 1600 rpm
// in top gear, so that up to about 130 km/h the limiter, not the governor,
// sets the top speed.
constexpr std::array<float, 5> kForwardRatios{3.4f, 2.2f, 1.5f, 1.0f, 0.75f};
constexpr float kReverseRatio = 3.4f;
constexpr float kFinalDrive = 4.0f;
constexpr float kDrivelineEfficiency = 0.9f;
constexpr float kDefaultWheelRadius = 0.5f;  // m

// Shift points keep the engine between them: one gear up from the upshift
// point lands above the downshift point with these ratio steps.
constexpr float kUpshiftRpm = 1900;
constexpr float kDownshiftRpm = 1000;
constexpr float kGearChangeSeconds = 0.3f;

// Reverse is for manoeuvring.
constexpr float kReverseTopSpeedKmh = 20;
constexpr float kLimiterBandKmh = 2;  // drive fades to nothing over this band below the limit

constexpr float kMetresPerSecondToKmh = 3.6f;
constexpr float kRadPerSecondToRpm = 60.0f / (2.0f * kPi);
constexpr float kWattsPerKw = 1000;

// Watts per N m of plateau torque at the engine speed of peak power.
constexpr float kPeakPowerPerTorque = kTorqueShareAtPeakPower * kPeakPowerRpm / kRadPerSecondToRpm;

}  // namespace

const float Drivetrain::kDefaultPeakPowerKw = kDefaultPeakTorque * kPeakPowerPerTorque / kWattsPerKw;

Drivetrain::Drivetrain() : wheelRadius_(kDefaultWheelRadius), peakTorque_(kDefaultPeakTorque), rpm_(kIdleRpm) {}

void Drivetrain::setWheelRadius(float metres) {
    if (metres > 0) wheelRadius_ = metres;
}

void Drivetrain::setTopSpeedKmh(float kmh) {
    if (kmh > 0) topSpeedKmh_ = kmh;
}

void Drivetrain::setPeakPowerKw(float kw) {
    if (kw > 0) peakTorque_ = kw * kWattsPerKw / kPeakPowerPerTorque;
}

int Drivetrain::topGear() const { return static_cast<int>(kForwardRatios.size()) - 1; }

float Drivetrain::revs() const { return std::clamp((rpm_ - kIdleRpm) / (kGovernedRpm - kIdleRpm), 0.0f, 1.0f); }

void Drivetrain::changeGear(int gear) {
    gear = std::clamp(gear, kReverseGear, topGear());
    if (gear == target_) return;
    target_ = gear;
    shiftLeft_ = kGearChangeSeconds;
}

void Drivetrain::step(float seconds, float roadSpeed, float throttle, bool automatic) {
    if (changingGear()) {
        shiftLeft_ -= seconds;
        if (shiftLeft_ <= 0) {
            shiftLeft_ = 0;
            gear_ = target_;
        }
    } else if (automatic) {
        shiftAutomatically(roadSpeed);
    }
    const float target = targetRpm(roadSpeed, throttle);
    const float rate = target > rpm_ ? kRevRisePerSecond : kRevFallPerSecond;
    rpm_ += std::clamp(target - rpm_, -rate * seconds, rate * seconds);
}

float Drivetrain::driveForce(float roadSpeed, float throttle) const {
    if (changingGear() || throttle <= 0) return 0;
    const float force = torqueAt(rpm_) * throttle * overallRatio(gear_) * kDrivelineEfficiency / wheelRadius_;
    const float direction = gear_ == kReverseGear ? -1.0f : 1.0f;
    return direction * force * limiterFactor(roadSpeed);
}

float Drivetrain::overallRatio(int gear) const {
    if (gear == kReverseGear) return kReverseRatio * kFinalDrive;
    return kForwardRatios[static_cast<std::size_t>(gear)] * kFinalDrive;
}

float Drivetrain::gearedRpm(int gear, float roadSpeed) const {
    return std::fabs(roadSpeed) / wheelRadius_ * kRadPerSecondToRpm * overallRatio(gear);
}

float Drivetrain::targetRpm(float roadSpeed, float throttle) const {
    // While the gear changes the engine is declutched and falls towards the
    // speed of the gear it is about to meet.
    if (changingGear()) return std::max(kIdleRpm, gearedRpm(target_, roadSpeed));
    const float converter = kIdleRpm + std::clamp(throttle, 0.0f, 1.0f) * (kStallRpm - kIdleRpm);
    return std::max(converter, gearedRpm(gear_, roadSpeed));
}

float Drivetrain::torqueAt(float rpm) const {
    if (rpm <= kPeakTorqueUntilRpm) return peakTorque_;
    if (rpm >= kGovernedRpm) return 0;
    return peakTorque_ * (1.0f - kTorqueFallPerRpm * (rpm - kPeakTorqueUntilRpm));
}

float Drivetrain::limiterFactor(float roadSpeed) const {
    const bool reversing = gear_ == kReverseGear;
    const float along = (reversing ? -roadSpeed : roadSpeed) * kMetresPerSecondToKmh;
    if (along <= 0) return 1;  // rolling against the gear: the limiter has nothing to say
    const float limit = reversing ? kReverseTopSpeedKmh : topSpeedKmh_;
    return std::clamp((limit - along) / kLimiterBandKmh, 0.0f, 1.0f);
}

void Drivetrain::shiftAutomatically(float roadSpeed) {
    if (gear_ == kReverseGear) return;
    const float rpm = gearedRpm(gear_, roadSpeed);
    if (rpm > kUpshiftRpm && gear_ < topGear()) changeGear(gear_ + 1);
    else if (rpm < kDownshiftRpm && gear_ > kFirstGear) changeGear(gear_ - 1);
}

}  // namespace busrun
