#pragma once
// The parts of a vehicle's body that show what it does: brake lights that
// glow while it brakes, reversing lights in reverse, indicators that blink
// on the side it turns to, doors that slide open and shut, and the
// steering wheel in the cab that turns with the front wheels. It sits on
// the vehicle's object beside its VehicleController (without one, the
// brake lights glow as the object slows or stands) and changes only the
// looks (the shapes' colours and the parts' local poses).

#include <vector>

#include "platform/Color.h"
#include "platform/Reflect.h"

namespace busrun {

class Object;
class Shape;

class VehicleLooks : public Behaviour<VehicleLooks> {
public:
    static constexpr const char* kClassName = "VehicleLooks";
    // Brake pedal share over which the brake lights glow.
    static constexpr float kBrakeShown = 0.05f;
    // Steering, degrees, past which the indicator on that side blinks.
    static constexpr float kIndicatorDegrees = 8;
    static constexpr float kBlinksPerSecond = 1.5f;
    // Seconds a door takes to open or to close.
    static constexpr float kDoorSeconds = 0.8f;
    // Turns of the steering wheel for each degree of the front wheels.
    static constexpr float kSteeringRatio = 16;
    // A vehicle without a controller brakes when it slows by more than
    // this many metres a second each second, or goes slower than walking.
    static constexpr float kSlowingPerSecond = 1.5f;
    static constexpr float kStandingSpeed = 0.5f;

    std::vector<Ref<Object>> brakeLights;
    std::vector<Ref<Object>> reversingLights;
    std::vector<Ref<Object>> leftIndicators;
    std::vector<Ref<Object>> rightIndicators;
    // Each leaf slides this far along its local x when open.
    std::vector<Ref<Object>> doorLeaves;
    float doorTravel = 0.55f;
    Ref<Object> steeringWheel;
    Color lampOff{0.25f, 0.05f, 0.05f, 1};

    // The game opens the doors at a stop and shuts them before it lets the
    // bus go.
    bool doorsOpen = false;
    float doorOpening() const { return opening_; }  // 0 shut .. 1 open

    void start() override;
    void update() override;

    static void describe(Describe<VehicleLooks>& d);

private:
    struct Lamp {
        Shape* shape = nullptr;
        Color lit;
    };
    void remember(const std::vector<Ref<Object>>& objects, std::vector<Lamp>& lamps) const;
    void light(std::vector<Lamp>& lamps, bool on) const;
    bool slowing(float seconds);

    std::vector<Lamp> brake_, reversing_, left_, right_;
    std::vector<Vec3> shutAt_;  // each leaf's local position when shut
    float opening_ = 0;
    Vec3 lastAt_;
    float lastSpeed_ = 0;
    float blink_ = 0;
    Quat wheelBuilt_;  // the steering wheel's rotation as built
};

}  // namespace busrun
