/*
 * Turns the vehicle's state into colours and poses once a frame. start() has to come first: it
 * records the lamps' lit colours, the shut door positions and the steering wheel's built rotation.
 * update() then works out each look from those records instead of from the previous frame's look,
 * so errors do not add up. The blink phase, the door opening and the last position and speed carry
 * over between frames.
 */
#include "platform/vehicle/VehicleLooks.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {

// The colour a shape has now becomes its lit colour, so this must run before light() first paints
// it off. Empty references and objects without a Shape are left out.
void VehicleLooks::remember(const std::vector<Ref<Object>>& objects, std::vector<Lamp>& lamps) const {
    lamps.clear();
    for (const Ref<Object>& o : objects)
        if (Shape* s = o ? o->get<Shape>() : nullptr) lamps.push_back({s, s->color});
}

void VehicleLooks::light(std::vector<Lamp>& lamps, bool on) const {
    for (Lamp& lamp : lamps) lamp.shape->color = on ? lamp.lit : lampOff;
}

// Without a controller (a car moved along its path): slowing down or
// standing still.
bool VehicleLooks::slowing(float seconds) {
    const Vec3 at = transform().position();
    // With no time passed there is no speed to work out, so the last one decides and the records
    // stay as they are.
    if (seconds <= 0) return lastSpeed_ < kStandingSpeed;
    const float speed = distance(at, lastAt_) / seconds;
    // At 10 m/s and a 0.02 s frame the limit is 10 - 1.5 * 0.02 = 9.97, so 9.96 counts as braking
    // and 9.98 does not.
    const bool braking = speed < kStandingSpeed || speed < lastSpeed_ - kSlowingPerSecond * seconds;
    lastAt_ = at;
    lastSpeed_ = speed;
    return braking;
}

void VehicleLooks::start() {
    lastAt_ = transform().position();
    remember(brakeLights, brake_);
    remember(reversingLights, reversing_);
    remember(leftIndicators, left_);
    remember(rightIndicators, right_);
    shutAt_.clear();
    // An empty leaf still takes a slot, which keeps the indices of shutAt_ and doorLeaves in step.
    for (const Ref<Object>& leaf : doorLeaves) shutAt_.push_back(leaf ? leaf->transform().localPosition() : Vec3{});
    if (steeringWheel) wheelBuilt_ = steeringWheel->transform().localRotation();
}

void VehicleLooks::update() {
    const float seconds = runtime().time().deltaTime;
    const auto* vehicle = object().get<VehicleController>();
    const float steer = vehicle ? vehicle->steerAngle() : 0;
    light(brake_, vehicle ? vehicle->brakeValue() > kBrakeShown : slowing(seconds));
    light(reversing_, vehicle && vehicle->currentGear() == Drivetrain::kReverseGear);
    // The phase wraps at 1, so a cycle lasts 2/3 s and its first half is lit. Both sides share it.
    blink_ = std::fmod(blink_ + seconds * kBlinksPerSecond, 1.0f);
    const bool blinkOn = blink_ < 0.5f;
    light(left_, blinkOn && steer < -kIndicatorDegrees);
    light(right_, blinkOn && steer > kIndicatorDegrees);

    const float step = seconds / kDoorSeconds;
    // A change of doorsOpen halfway moves the leaves back from where they are; a full run takes
    // 0.8 s.
    opening_ = std::clamp(opening_ + (doorsOpen ? step : -step), 0.0f, 1.0f);
    for (std::size_t i = 0; i < doorLeaves.size() && i < shutAt_.size(); ++i) {
        Object* leaf = doorLeaves[i].get();
        if (!leaf) continue;
        // Leaves part from the middle: even ones forward, odd ones back.
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        leaf->transform().setLocalPosition(shutAt_[i] + Vec3{0, 0, side * doorTravel * opening_});
    }
    // Wheels 10 degrees to the right give -160 degrees about z, added to the built rotation.
    if (steeringWheel) steeringWheel->transform().setLocalRotation(wheelBuilt_ * Quat::euler({0, 0, -steer * kSteeringRatio}));
}

void VehicleLooks::describe(Describe<VehicleLooks>& d) {
    d.field("brakeLights", &VehicleLooks::brakeLights)
     .field("reversingLights", &VehicleLooks::reversingLights)
     .field("leftIndicators", &VehicleLooks::leftIndicators)
     .field("rightIndicators", &VehicleLooks::rightIndicators)
     .field("doorLeaves", &VehicleLooks::doorLeaves)
     .field("doorTravel", &VehicleLooks::doorTravel)
     .field("steeringWheel", &VehicleLooks::steeringWheel)
     .field("doorsOpen", &VehicleLooks::doorsOpen);
}

BUSRUN_REGISTER_CLASS(VehicleLooks)

}  // namespace busrun
