#include "platform/Math.h"

namespace busrun {
namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Snap values that only differ from a whole turn by rounding.
    if (d > 359.9995f) d = 0;
    return d;
}
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    const float len = axis.length();
    if (len == 0) return {};
    return {axis.x / len * s, axis.y / len * s, axis.z / len * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::toEuler() const {
    const Quat q = normalized();
    // Inverse of euler(): R = Ry * Rx * Rz.
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    Vec3 e;
    if (std::fabs(sinX) >= 0.99999f) {
        // Looking straight up or down: fold the roll into the heading.
        e.x = std::copysign(90.0f, sinX);
        e.y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
        e.z = 0;
    } else {
        e.x = std::asin(sinX) * kRadToDeg;
        e.y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
        e.z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
    }
    return {wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z)};
}

}  // namespace busrun
