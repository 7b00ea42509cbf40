#pragma once
// Small vector and rotation maths for transforms. Rotations follow the
// convention the scene data is written in: Euler angles in degrees, applied
// about Z, then X, then Y.

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace busrun {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kDegToRad = kPi / 180.0f;

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Turning a floating-point number into an integer type is undefined when the
// number does not fit; exactly() never does that.
namespace detail {
// The first power of two above T's largest value, exactly, as a double.
template <class T>
constexpr double integerCeiling() {
    return 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
}
}  // namespace detail

// v as a T when it is a whole number within T's range; nullopt for a
// fraction, NaN, an infinity or a number beyond T.
template <class T>
requires std::is_integral_v<T>
std::optional<T> exactly(double v) {
    if (!(v >= static_cast<double>(std::numeric_limits<T>::lowest()) && v < detail::integerCeiling<T>())) return std::nullopt;
    if (v != std::trunc(v)) return std::nullopt;
    return static_cast<T>(v);
}

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat axisAngle(Vec3 axis, float degrees);
    static Quat euler(Vec3 degrees);
    Vec3 toEuler() const;   // degrees, each in [0, 360)
    Quat normalized() const {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n == 0) return {};
        return {x / n, y / n, z / n, w / n};
    }
    Quat inverse() const { return {-x, -y, -z, w}; }

    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vec3 operator*(Quat q, Vec3 v) {
        const Vec3 u{q.x, q.y, q.z};
        const Vec3 t = cross(u, v) * 2.0f;
        return v + t * q.w + cross(u, t);
    }
};

}  // namespace busrun
