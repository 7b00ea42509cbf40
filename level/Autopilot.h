#pragma once
// Drives the bus (the object tagged "Player") along the route of the level
// that is on, as a careful player would: it steers for a point a little way
// ahead on the route, keeps to the stretch's speed limit, slows for bends,
// waits for traffic in its lane ahead, and pulls up
// inside each stop. There it waits until the stop has held the
// bus (its body went kinematic) and let it go again, or until told to go on
// (Release()); after the last stop it has finished.
//
// It works the pedals and the steering only: with the engine off or unfed
// its throttle does nothing, and it starts the engine only when startEngine
// says so. It is off until switched on.

#include <string>
#include <utility>
#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class LevelRoute;
class PathFollower;
class Rigidbody;
class VehicleController;

class Autopilot : public Behaviour<Autopilot> {
public:
    static constexpr const char* kClassName = "Autopilot";

    // Start the engine when it is off (a player presses the button instead).
    bool startEngine = false;
    // Driving style.
    float comfortDecelerationMs2 = 1.2f;  // planned braking, m/s^2
    float lateralAccelerationMs2 = 1.5f;  // in bends, m/s^2
    float lookAheadSeconds = 1.0f;        // the steering point, ahead by speed
    float minLookAheadMetres = 6;
    float maxLookAheadMetres = 14;

    // Refuelling: the driving speed it plans the fuel by, and what it keeps in
    // hand on arriving.
    float planSpeedKmh = 20;
    float fuelReserve = 0.15f;

    // What it is doing: driving, stopping (pulling up at the next stop),
    // waiting (at a stop), refuelling (at a pump) or finished (past the last
    // stop, or no route).
    static constexpr const char* kDriving = "driving";
    static constexpr const char* kStopping = "stopping";
    static constexpr const char* kWaiting = "waiting";
    static constexpr const char* kRefuelling = "refuelling";
    static constexpr const char* kFinished = "finished";
    std::string state = kDriving;
    int targetIndex = 0;  // the route point it heads for
    int nextStop = 0;     // which of the route's stops comes next
    int nextPump = 0;     // which of the route's refuel points comes next

    float targetSpeedKmh() const { return targetSpeedKmh_; }
    bool isOn() const { return enabled(); }
    void setOn(bool on) { setEnabled(on); }
    void On() { setOn(true); }
    void Off() { setOn(false); }
    // Leaves the stop it waits at.
    void Release();

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

    static void describe(Describe<Autopilot>& d);

private:
    bool findBus();
    bool findRoute(Vec3 busPosition);
    void follow(VehicleController& bus);
    void watchStop(const Rigidbody& body, float speedKmh);
    void holdStill(VehicleController& bus);
    void leaveStop();
    bool watchPump(float speedKmh);
    bool pumpWanted() const;
    float distanceToNextPump() const;
    float distanceToNextHalt() const;

    // Where the bus is along the route, and what lies ahead.
    void track(Vec3 position, int window);
    float distanceToNextStop() const;
    Vec3 pointAt(float metres) const;
    // The heading of the segment `metres` along, looked for from segment
    // `from` on (an earlier call asked for less), which moves to it.
    float headingAt(float metres, std::size_t& from) const;
    float speedLimitMs() const;
    float bendSpeedLimitMs() const;
    float clearAheadMs(const VehicleController& bus) const;
    float steerFor(const VehicleController& bus, float speedMs) const;
    void pedals(VehicleController& bus, float wantedKmh, float speedKmh) const;
    std::pair<float, float> axles(const VehicleController& bus) const;

    Ref<VehicleController> bus_;
    Ref<Rigidbody> body_;
    Ref<LevelRoute> route_;
    std::vector<Ref<PathFollower>> cars_;  // the traffic of the town
    std::vector<float> marks_;  // metres from the route's start to each point
    int segment_ = 0;           // the route segment the bus is on
    float along_ = 0;           // metres from the route's start
    bool sawHeld_ = false;      // the stop has held the bus
    float targetSpeedKmh_ = 0;
};

}  // namespace busrun
