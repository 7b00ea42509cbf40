/*
 * Each frame, finds the world point now seen at the wanted view point, measures how far the target
 * is from it and moves the camera by that offset through a damped spring. Only the camera's
 * position changes; its rotation is just read. The spring's velocity is carried from frame to
 * frame.
 */
#include "menu/SmoothCamera2D.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Math.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {

namespace {
constexpr float kShortestSmoothTime = 0.0001f;
}  // namespace

void SmoothCamera2D::start() {
    index = runtime().settings().getInt(keys::Ind);
    // The store builds its camera as a scene root, so there is no parent to
    // leave behind.
}

void SmoothCamera2D::update() {
    Object* followed = target.get();
    if (!followed) return;
    // Read again each frame, so browsing to bus 2 reframes the view at once; a value put in x from
    // elsewhere lasts only until here.
    x = runtime().settings().getInt(keys::Ind) == kWideBus ? kViewXBus2 : kViewX;
    const Camera* camera = object().get<Camera>();
    const float fieldOfView = camera ? camera->fieldOfView : 60.0f;
    const Device& device = runtime().device();
    const float aspect = device.screenHeight > 0 ? static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight) : 16.0f / 9.0f;
    Transform& t = transform();
    const Vec3 seen = viewportToWorld(t.position(), t.rotation(), fieldOfView, aspect, x, y, z);
    // Moving the camera by the target's offset from the seen point puts the target on that view
    // point: 2 m to the right of it means a camera 2 m further right.
    const Vec3 destination = t.position() + (followed->transform().position() - seen);
    t.setPosition(smoothDamp(t.position(), destination, velocity, dampTime, runtime().time().deltaTime));
}

Vec3 SmoothCamera2D::viewportToWorld(Vec3 cameraPosition, Quat cameraRotation, float fieldOfView, float aspect,
                                     float vx, float vy, float depth) {
    const float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad) * depth;
    const float halfWidth = halfHeight * aspect;
    const Vec3 forward = cameraRotation * Vec3{0, 0, 1};
    const Vec3 right = cameraRotation * Vec3{1, 0, 0};
    const Vec3 up = cameraRotation * Vec3{0, 1, 0};
    // Maps 0..1 to -1..1 around the centre: vx 0.55 gives 0.1, a tenth of the half width to the
    // right.
    return cameraPosition + forward * depth + right * ((vx * 2 - 1) * halfWidth) + up * ((vy * 2 - 1) * halfHeight);
}

// A critically damped spring, as smooth camera followers usually are.
Vec3 SmoothCamera2D::smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(kShortestSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float step = omega * deltaTime;
    // Approximates exp(-step) with a polynomial, which stays between 0 and 1 for long frames too.
    const float decay = 1.0f / (1.0f + step + 0.48f * step * step + 0.235f * step * step * step);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 result = target + (change + temp) * decay;
    // No overshoot past the target.
    if (dot(target - current, result - target) > 0) {
        result = target;
        velocity = {};
    }
    return result;
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(SmoothCamera2D)
