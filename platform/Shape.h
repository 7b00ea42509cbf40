#pragma once
// What the renderer draws for an object: a simple solid in its local space.

#include "platform/Reflect.h"

namespace busrun {

class Shape : public Behaviour<Shape> {
public:
    static constexpr const char* kClassName = "Shape";
    enum class Kind { Box = 0, Cylinder = 1, Plane = 2, Sphere = 3 };

    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};
    Color color = Color::white();

    static void describe(Describe<Shape>& d) {
        d.field("kind", &Shape::kind).field("size", &Shape::size).field("color", &Shape::color);
    }
};

}  // namespace busrun
