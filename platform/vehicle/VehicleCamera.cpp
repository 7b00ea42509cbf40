#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace busrun {

namespace {

constexpr int kModeCount = 4;
// The trailing view looks at a point above and ahead of the vehicle's
// origin, so that the road ahead stays in the picture.
constexpr Vec3 kLookAtOffset{0, 2, 4};

// Walls that the view is kept clear of are looked for this many times
// past the vehicle's own colliders.
constexpr int kWallLooks = 3;
constexpr float kMetresPerSecondToKmh = 3.6f;

// The target's heading alone, in degrees: the trailing view neither
// pitches nor rolls with the body.
float headingOf(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

// The way from one heading to another, the short way round.
float turnBetween(float from, float to) { return std::remainder(to - from, 360.0f); }

bool belongsTo(const Collider& c, const Object& target) {
    const Rigidbody* body = c.attachedRigidbody();
    return &c.object() == &target || (body && &body->object() == &target);
}

}  // namespace

void VehicleCamera::setMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    snap_ = true;
    // The other views see with the camera's own field of view.
    if (Camera* camera = object().get<Camera>(); camera && baseFieldOfView_ >= 0) camera->fieldOfView = baseFieldOfView_;
    kmh_ = 0;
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
    const Quat heading = Quat::axisAngle({0, 1, 0}, swungHeading(t, seconds));
    const Vec3 wanted = t.position() + heading * thirdPersonOffset;
    const float share = snap_ ? 1.0f : 1.0f - std::exp(-followSharpness * seconds);
    const Vec3 now = transform().position();
    const Vec3 lookAt = t.position() + heading * kLookAtOffset;
    transform().setPosition(clearOfWalls(lookAt, now + (wanted - now) * share));
    transform().lookAt(lookAt);
    widen(t, seconds);
}

// The heading the view trails on: a critically damped spring towards the
// target's, so the view swings round after a turn and settles.
float VehicleCamera::swungHeading(const Transform& t, float seconds) {
    const float wantedHeading = headingOf(t);
    if (snap_) {
        heading_ = wantedHeading;
        headingSpeed_ = 0;
        return heading_;
    }
    const float stiffness = followSharpness * followSharpness;
    const float damping = 2 * followSharpness;
    headingSpeed_ += (turnBetween(heading_, wantedHeading) * stiffness - headingSpeed_ * damping) * seconds;
    heading_ += headingSpeed_ * seconds;
    return heading_;
}

// The place on the way from the vehicle to the wanted one that no wall
// stands in front of; the vehicle's own colliders do not count.
Vec3 VehicleCamera::clearOfWalls(Vec3 from, Vec3 wanted) const {
    const Object* self = target.get();
    Vec3 start = from;
    for (int look = 0; look < kWallLooks; ++look) {
        const auto hit = runtime().physics().raycast(start, wanted);
        if (!hit) return wanted;
        if (!hit->collider || !belongsTo(*hit->collider, *self)) {
            const Vec3 way = wanted - from;
            const float length = way.length();
            const float keep = std::max(distance(from, hit->point) - kWallClearance, 0.0f);
            return length > 0 ? from + way * (keep / length) : wanted;
        }
        const Vec3 way = wanted - hit->point;
        const float left = way.length();
        if (left <= kWallClearance) return wanted;
        start = hit->point + way * (0.05f / left);
    }
    return wanted;
}

// A touch wider a view the faster the target goes: speed shows.
void VehicleCamera::widen(const Transform& t, float seconds) {
    Camera* camera = object().get<Camera>();
    if (!camera) return;
    if (baseFieldOfView_ < 0) baseFieldOfView_ = camera->fieldOfView;
    const Vec3 at = t.position();
    if (!snap_ && seconds > 0) {
        const float kmh = distance(at, lastTarget_) / seconds * kMetresPerSecondToKmh;
        kmh_ += (kmh - kmh_) * (1.0f - std::exp(-followSharpness * seconds));
    }
    lastTarget_ = at;
    camera->fieldOfView = baseFieldOfView_ + kSpeedWidening * std::min(kmh_ / kWidestAtKmh, 1.0f);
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
