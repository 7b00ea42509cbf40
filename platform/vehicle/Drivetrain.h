#pragma once
// A heavy vehicle's engine and gearbox, without any physics. The engine
// speed follows the road speed through the engaged gear (never below the
// torque converter's stall speed while the driver asks for power), the
// torque curve and the gear give the force at the wheels, and a
// semi-automatic box picks the forward gears by engine speed. A gear change
// takes a moment during which nothing drives the wheels. How strong the
// engine is (its peak power) and where the limiter sits (the top speed) are
// the vehicle's own; the torque curve keeps its shape at any strength.

namespace busrun {

class Drivetrain {
public:
    static constexpr int kReverseGear = -1;
    static constexpr int kFirstGear = 0;
    // Unless told otherwise: a city bus diesel of 1100 N m, limited to 100 km/h.
    static constexpr float kDefaultTopSpeedKmh = 100;
    static const float kDefaultPeakPowerKw;

    Drivetrain();

    void setWheelRadius(float metres);
    // Both ignore a value that is not above zero.
    void setTopSpeedKmh(float kmh);
    void setPeakPowerKw(float kw);

    int gear() const { return gear_; }
    bool changingGear() const { return shiftLeft_ > 0; }
    int topGear() const;
    float rpm() const { return rpm_; }
    // 0 at idle, 1 at the governed maximum.
    float revs() const;

    // Starts a change to gear (clamped to reverse .. top gear).
    void changeGear(int gear);
    // One physics step; roadSpeed in m/s along the vehicle's forward axis,
    // throttle 0..1 of what the engine is given.
    void step(float seconds, float roadSpeed, float throttle, bool automatic);
    // The force all driven wheels together put on the road, N along the
    // forward axis (negative in reverse).
    float driveForce(float roadSpeed, float throttle) const;

private:
    float overallRatio(int gear) const;
    float gearedRpm(int gear, float roadSpeed) const;
    float targetRpm(float roadSpeed, float throttle) const;
    float torqueAt(float rpm) const;
    float limiterFactor(float roadSpeed) const;
    void shiftAutomatically(float roadSpeed);

    float wheelRadius_;
    float topSpeedKmh_ = kDefaultTopSpeedKmh;
    float peakTorque_;  // N m, from the lowest engine speed up to the end of the plateau
    int gear_ = kFirstGear;
    int target_ = kFirstGear;
    float shiftLeft_ = 0;  // seconds
    float rpm_;
};

}  // namespace busrun
