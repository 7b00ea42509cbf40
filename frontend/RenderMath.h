#pragma once
// The matrices the renderer hands OpenGL: an object's model and normal
// matrices from its world pose, a camera's view matrix and its projections.

#include <array>
#include <cstddef>

#include "platform/Math.h"

namespace busrun {

class Transform;

// Column-major, as OpenGL reads it: element (row r, column c) at m[c * 4 + r].
struct Mat4 {
    std::array<float, 16> m{};

    static Mat4 identity();
    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
};

// Column-major 3x3, for normals.
struct Mat3 {
    std::array<float, 9> m{};
};

// An object's world pose as its transform composes it from the parent chain:
// position, rotation and the per-axis product of scales.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

Pose worldPose(const Transform& transform);

// Translate * rotate * scale.
Mat4 modelMatrix(const Pose& pose, Vec3 scale);
// The inverse transpose of rotate * scale; a scale near zero counts as one.
Mat3 normalMatrix(Quat rotation, Vec3 scale);
// From the scene's left-handed world, looking along +z, to OpenGL's eye
// space, looking along -z; the camera's scale is ignored.
Mat4 viewMatrix(const Pose& camera);
// a * b: b applied first.
Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
Mat4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

}  // namespace busrun
