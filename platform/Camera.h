#pragma once
// A camera: the renderer draws the scene from every enabled camera whose
// object is active, in depth order, into its viewport (a share of the
// window: 0,0 bottom-left to 1,1 top-right). The object's transform places
// it; its forward axis is the view direction.

#include "platform/Reflect.h"

namespace busrun {

class Camera : public Behaviour<Camera> {
public:
    static constexpr const char* kClassName = "Camera";
    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1500;
    int depth = 0;           // higher draws later, on top
    float viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;
    bool orthographic = false;
    float orthographicSize = 50;  // half the view height, in metres

    static void describe(Describe<Camera>& d) {
        d.field("fieldOfView", &Camera::fieldOfView).field("depth", &Camera::depth)
         .field("orthographic", &Camera::orthographic).field("orthographicSize", &Camera::orthographicSize)
         .field("viewportX", &Camera::viewportX).field("viewportY", &Camera::viewportY)
         .field("viewportWidth", &Camera::viewportWidth).field("viewportHeight", &Camera::viewportHeight);
    }
};

}  // namespace busrun
