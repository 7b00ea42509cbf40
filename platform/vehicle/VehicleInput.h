#pragma once
// What a driver asks of a vehicle in one moment. The frontend, the scenario
// runner and an autopilot all write it the same way; the vehicle reads it
// at every physics step.

namespace busrun {

struct VehicleInput {
    float throttle = 0;      // 0..1
    float brake = 0;         // 0..1
    float steer = 0;         // -1 full left .. 1 full right (buttons or on-screen wheel)
    bool handbrake = false;
    bool horn = false;
    float tilt = 0;          // -1..1, the accelerometer's sideways tilt

    friend bool operator==(const VehicleInput&, const VehicleInput&) = default;
};

}  // namespace busrun
