/*
 * Builds the matrices that carry a shape from its own space to the screen: model, then view, then
 * projection, applied to column vectors. The scene is left-handed with forward along +z, and
 * viewMatrix() flips z so that both projections can take the usual GL view space, where the camera
 * looks along -z.
 */
#include "frontend/RenderMath.h"

#include <cmath>
#include <cstddef>

#include "platform/Object.h"

namespace busrun {

namespace {

constexpr float kMinScale = 1.0e-6f;

// The rotation's local axes in world space.
struct Axes {
    Vec3 right, up, forward;
};

Axes axesOf(Quat q) { return {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}}; }

// A scale near zero gives 1 instead of a huge or infinite factor, so a flattened shape keeps
// finite normals.
float safeInverse(float s) { return std::fabs(s) < kMinScale ? 1.0f : 1.0f / s; }

}  // namespace

Mat4 Mat4::identity() {
    Mat4 out;
    out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1;
    return out;
}

Pose worldPose(const Transform& transform) {
    return {transform.position(), transform.rotation(), transform.lossyScale()};
}

// Written out column by column: the rotated axes, scaled, then the position.
Mat4 modelMatrix(const Pose& pose, Vec3 scale) {
    const Axes a = axesOf(pose.rotation);
    // Only the pose's position and rotation are read; the size comes from the separate argument.
    const Vec3 columns[3] = {a.right * scale.x, a.up * scale.y, a.forward * scale.z};
    Mat4 out = Mat4::identity();
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = columns[c].x;
        out.at(1, c) = columns[c].y;
        out.at(2, c) = columns[c].z;
    }
    out.at(0, 3) = pose.position.x;
    out.at(1, 3) = pose.position.y;
    out.at(2, 3) = pose.position.z;
    return out;
}

// The inverse transpose of rotate * scale is rotate * inverse scale.
Mat3 normalMatrix(Quat rotation, Vec3 scale) {
    const Axes a = axesOf(rotation);
    // Stretching x by 2 halves the x part of a normal, which keeps it square to the surface but
    // not of length 1.
    const Vec3 columns[3] = {a.right * safeInverse(scale.x), a.up * safeInverse(scale.y),
                             a.forward * safeInverse(scale.z)};
    Mat3 out;
    for (std::size_t c = 0; c < 3; ++c) {
        out.m[c * 3 + 0] = columns[c].x;
        out.m[c * 3 + 1] = columns[c].y;
        out.m[c * 3 + 2] = columns[c].z;
    }
    return out;
}

// The inverse of the camera's world transform, then z negated.
Mat4 viewMatrix(const Pose& camera) {
    const Axes a = axesOf(camera.rotation);
    // A rotation's inverse is its transpose, so the axes become rows; the camera's scale is
    // ignored. A camera at z = -10 without rotation puts the world origin at view z = -10, in
    // front of it.
    const Vec3 rows[3] = {a.right, a.up, a.forward * -1.0f};
    Mat4 out = Mat4::identity();
    for (int r = 0; r < 3; ++r) {
        out.at(r, 0) = rows[r].x;
        out.at(r, 1) = rows[r].y;
        out.at(r, 2) = rows[r].z;
        out.at(r, 3) = -dot(rows[r], camera.position);
    }
    return out;
}

// The product applies b first, then a.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
            out.at(r, c) = sum;
        }
    return out;
}

Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 turns the full angle into half of it in radians: 60 degrees gives 1 / tan(30
    // degrees), about 1.73.
    const float f = 1.0f / std::tan(fovYDegrees * kPi / 360.0f);
    Mat4 out;
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    // Maps the near plane to -1 and the far plane to 1 after the divide by w, so the two must
    // differ.
    out.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    out.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    out.at(3, 2) = -1;
    return out;
}

Mat4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
    const float halfWidth = halfHeight * aspect;
    Mat4 out = Mat4::identity();
    // With halfHeight 50 and aspect 2, x = 100 lands on the right edge at 1. The last row stays
    // that of the identity, so w is 1 and distance does not shrink anything.
    out.at(0, 0) = 1 / halfWidth;
    out.at(1, 1) = 1 / halfHeight;
    out.at(2, 2) = -2 / (farPlane - nearPlane);
    out.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return out;
}

}  // namespace busrun
