#pragma once
// The store camera's follower: keeps the bus on show at a fixed point of
// the view, gliding there smoothly.

#include "platform/Reflect.h"

namespace busrun {

class SmoothCamera2D : public Behaviour<SmoothCamera2D> {
public:
    static constexpr const char* kClassName = "SmoothCamera2D";
    // Where across the view the bus stands: bus 2 is framed further right.
    static constexpr float kViewX = 0.55f;
    static constexpr float kViewXBus2 = 0.62f;
    static constexpr int kWideBus = 2;

    Ref<Object> target;
    float dampTime = 0.15f;
    Vec3 velocity;
    // The view point (0 to 1 across and up, z metres ahead) at which the
    // target is held.
    float x = kViewX;
    float y = 0.5f;
    float z = 10;
    int index = 0;

    void start() override;
    void update() override;

    // The world point seen at view point (vx, vy), depth metres ahead of a
    // camera at pose with the given vertical field of view and aspect.
    static Vec3 viewportToWorld(Vec3 cameraPosition, Quat cameraRotation, float fieldOfView, float aspect, float vx,
                                float vy, float depth);
    // Moves current towards target over about smoothTime seconds, with
    // velocity as the carried state; never overshoots.
    static Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

    static void describe(Describe<SmoothCamera2D>& d) {
        d.field("target", &SmoothCamera2D::target)
         .field("dampTime", &SmoothCamera2D::dampTime)
         .field("velocity", &SmoothCamera2D::velocity)
         .field("x", &SmoothCamera2D::x)
         .field("y", &SmoothCamera2D::y)
         .field("z", &SmoothCamera2D::z)
         .field("index", &SmoothCamera2D::index);
    }
};

}  // namespace busrun
