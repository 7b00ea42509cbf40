#pragma once
// A camera rig that follows a vehicle. It moves its own object, which
// carries the Camera. Modes:
//   ThirdPerson  behind and above, trailing the vehicle's heading on a
//                spring, seeing a little wider the faster it goes, and
//                pulled in front of a wall that would come between
//   Hood         on the front of the roof, fixed to the vehicle
//   Wheel        the driver's seat: the in-cab view, fixed to the vehicle
//   Fixed        stays where it is and turns to watch the vehicle
// After it has placed itself each frame it raises `updated`.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class VehicleCamera : public Behaviour<VehicleCamera> {
public:
    static constexpr const char* kClassName = "VehicleCamera";
    enum class Mode { ThirdPerson = 0, Hood = 1, Wheel = 2, Fixed = 3 };

    Ref<Object> target;
    // Camera places in the target's frame, metres (+z forward, +x right).
    Vec3 thirdPersonOffset{0, 5.5f, -15};
    Vec3 hoodOffset{0, 3.4f, 5.6f};
    Vec3 wheelOffset{-0.6f, 2.3f, 5.1f};
    // How quickly the third-person view catches up, per second.
    float followSharpness = 4;
    // Degrees the view widens at kWidestAtKmh and beyond.
    static constexpr float kSpeedWidening = 8;
    static constexpr float kWidestAtKmh = 100;
    // Metres a view pulled in by a wall keeps in front of it.
    static constexpr float kWallClearance = 0.4f;
    Event<> updated;

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    // ThirdPerson, Hood, Wheel, Fixed, and round again.
    void nextMode();

    void start() override;
    void lateUpdate() override;

    static void describe(Describe<VehicleCamera>& d);

private:
    void followBehind(const Transform& t, float seconds);
    float swungHeading(const Transform& t, float seconds);
    Vec3 clearOfWalls(Vec3 from, Vec3 wanted) const;
    void widen(const Transform& t, float seconds);
    void ride(const Transform& t, Vec3 offset);
    void watch(const Transform& t);

    Mode mode_ = Mode::ThirdPerson;
    bool snap_ = true;  // the next placement jumps rather than glides
    float heading_ = 0, headingSpeed_ = 0;  // degrees, degrees a second
    Vec3 lastTarget_;
    float kmh_ = 0;  // the target's speed, smoothed
    float baseFieldOfView_ = -1;  // the camera's own, before any widening
};

}  // namespace busrun
