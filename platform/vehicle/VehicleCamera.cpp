#include "platform/vehicle/VehicleCamera.h"

#include <cmath>

#include "platform/Runtime.h"

namespace busrun {

namespace {

constexpr int kModeCount = 4;
// The trailing view looks at a point above and ahead of the vehicle's
// origin, so that the road ahead stays in the picture.
constexpr Vec3 kLookAtOffset{0, 2, 4};

// The target's heading alone: the trailing view neither pitches nor rolls
// with the body.
Quat headingOf(const Transform& t) {
    const Vec3 f = t.forward();
    return Quat::axisAngle({0, 1, 0}, std::atan2(f.x, f.z) * kRadToDeg);
}

}  // namespace

void VehicleCamera::setMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    snap_ = true;
}

void VehicleCamera::nextMode() { setMode(static_cast<Mode>((static_cast<int>(mode_) + 1) % kModeCount)); }

void VehicleCamera::start() { snap_ = true; }

void VehicleCamera::lateUpdate() {
    if (const Object* o = target.get()) {
        const Transform& t = o->transform();
        switch (mode_) {
            case Mode::ThirdPerson: followBehind(t, runtime().time().deltaTime); break;
            case Mode::Hood: ride(t, hoodOffset); break;
            case Mode::Wheel: ride(t, wheelOffset); break;
            case Mode::Fixed: watch(t); break;
        }
        snap_ = false;
    }
    updated.raise();
}

void VehicleCamera::followBehind(const Transform& t, float seconds) {
    const Quat heading = headingOf(t);
    const Vec3 wanted = t.position() + heading * thirdPersonOffset;
    const float share = snap_ ? 1.0f : 1.0f - std::exp(-followSharpness * seconds);
    const Vec3 now = transform().position();
    transform().setPosition(now + (wanted - now) * share);
    transform().lookAt(t.position() + heading * kLookAtOffset);
}

void VehicleCamera::ride(const Transform& t, Vec3 offset) {
    transform().setPosition(t.transformPoint(offset));
    transform().setRotation(t.rotation());
}

void VehicleCamera::watch(const Transform& t) { transform().lookAt(t.position() + Vec3{0, kLookAtOffset.y, 0}); }

void VehicleCamera::describe(Describe<VehicleCamera>& d) {
    d.field("target", &VehicleCamera::target)
     .field("thirdPersonOffset", &VehicleCamera::thirdPersonOffset)
     .field("hoodOffset", &VehicleCamera::hoodOffset)
     .field("wheelOffset", &VehicleCamera::wheelOffset)
     .field("followSharpness", &VehicleCamera::followSharpness)
     .property("mode", &VehicleCamera::mode)
     .operation("setMode", &VehicleCamera::setMode)
     .operation("nextMode", &VehicleCamera::nextMode);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(VehicleCamera)
