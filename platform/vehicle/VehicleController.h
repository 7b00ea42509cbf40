#pragma once
// Drives a heavy road vehicle (a 12 t bus) on Bullet's raycast wheels. Sits
// on the vehicle's root object next to its Rigidbody (mass, a low centre of
// mass) and the Collider of its body; wheels are given by their centres.
//
// Whoever drives writes `input` each frame; the controller applies it at
// every physics step. Nothing drives the wheels unless the engine runs and
// is fed (fuelInput), and the gear is not changing. Speeds are km/h: the
// plain readings are absolute, forwardSpeedKmh() is signed.
//
// The controller models air drag and rolling resistance itself, so it
// clears the body's linear damping.

#include <memory>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Reflect.h"
#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/VehicleInput.h"

namespace busrun {

class RaycastChassis;
class Rigidbody;

class VehicleController : public Behaviour<VehicleController> {
public:
    static constexpr const char* kClassName = "VehicleController";

    VehicleController();
    ~VehicleController() override;

    VehicleInput input;
    bool canControl = true;  // accepts control; when off the input is ignored

    bool engineRunning = false;
    bool engineStarting = false;
    float fuelInput = 0;  // 0 or 1: what the engine is fed

    // What the vehicle is built to: the limiter's speed and the engine's
    // peak power. Taken at every physics step.
    float topSpeedKmh = Drivetrain::kDefaultTopSpeedKmh;
    float enginePowerKw = Drivetrain::kDefaultPeakPowerKw;

    bool semiAutomaticGear = true;  // the box picks the forward gears
    bool useAccelerometerForSteering = false;
    bool useSteeringWheelForSteering = false;

    // Wheel centres with the suspension at rest, in metres in the vehicle's
    // frame (+z forward, +x right); the frontmost axle steers. The vehicle
    // reads them when its body first steps.
    std::vector<Vec3> wheelPositions{{-1.05f, 0.5f, 3.3f}, {1.05f, 0.5f, 3.3f},
                                     {-1.05f, 0.5f, -2.6f}, {1.05f, 0.5f, -2.6f}};
    float wheelRadius = 0.5f;
    // Optional objects placed on the wheels every frame, one per wheel.
    std::vector<Ref<Object>> wheelVisuals;

    Ref<AudioSource> engineSound;       // a loop; its pitch follows the revs
    Ref<AudioSource> engineStartSound;  // the starter motor
    Ref<AudioSource> hornSound;

    // The start sequence: the starter turns for a second, then the engine
    // runs and is fed; a second later it has settled. Does nothing while the
    // engine runs or starts.
    void startEngine();
    void stopEngine();
    // Gear -1 is reverse, 0 first; higher forward gears follow by
    // themselves with semiAutomaticGear.
    void changeGear(int gear);
    int currentGear() const { return drivetrain_.gear(); }
    bool changingGear() const { return drivetrain_.changingGear(); }

    float speedKmh() const;
    float forwardSpeedKmh() const;
    float brakeValue() const { return brakeValue_; }
    float engineRpm() const;
    float revs() const;  // 0 at idle (or off) .. 1 at the governed maximum
    float steerAngle() const { return steerAngle_; }  // degrees, + right
    // How far the front wheels turn at full lock: wide at walking pace,
    // narrowing with speed.
    static float maxSteerDegrees(float kmh);
    int wheelsOnGround() const;

    // Quiet until the next engine start or throttle.
    void silenceEngineSounds();
    void resetVelocity();

    // Every controller of the loaded scenes, enabled or not.
    static std::vector<VehicleController*> all(const Runtime& runtime);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    static void describe(Describe<VehicleController>& d);

private:
    Routine startSequence();
    void physicsStep(float seconds);
    void syncChassis();
    void buildChassis();
    void releaseChassis();
    void detach();
    VehicleInput acceptedInput() const;
    void steer(const VehicleInput& in, float seconds);
    void applyWheelForces(const VehicleInput& in, float throttle, float seconds);
    void applyRoadResistance();
    float forwardSpeed() const;  // m/s
    float mass() const;
    void updateEngineSound();
    void updateHorn();
    void placeWheelVisuals();

    Ref<Rigidbody> rigidbody_;
    std::unique_ptr<RaycastChassis> chassis_;
    Drivetrain drivetrain_;
    RoutineId startRoutine_;
    float steerInput_ = 0;  // -1..1 after the steering rate
    float steerAngle_ = 0;
    float brakeValue_ = 0;
    bool soundsSilenced_ = false;
    bool listening_ = false;
};

namespace reflect {
// The scenario runner sets the input as {"throttle": 1, "steer": -0.5, ...};
// members left out are 0 (off).
template <>
struct Convert<VehicleInput> {
    static Json toJson(const VehicleInput& in);
    static VehicleInput fromJson(const Json& j, const ObjectResolver& r);
};
}  // namespace reflect

}  // namespace busrun
