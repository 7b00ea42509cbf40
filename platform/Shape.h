#pragma once
// What the renderer draws for an object: a simple solid in its local space.
// Boxes and spheres are centred on the object; a cylinder stands on its
// local y axis; a plane lies flat in x and z.

#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class Shape : public Behaviour<Shape> {
public:
    static constexpr const char* kClassName = "Shape";
    // Shaders a material slot may name.
    static constexpr const char* kSolidShader = "Legacy Shaders/Diffuse";
    static constexpr const char* kSeeThroughShader = "Transparent/Diffuse";
    enum class Kind { Box = 0, Cylinder = 1, Plane = 2, Sphere = 3 };
    // What the shape is made of: the renderer paints a pattern of that
    // material over the colour (Plain paints none). A Facade has walls
    // with a window grid and shops at the foot, and a roof on top; a
    // Pavement has slabs on top and kerb stones on its sides; a Lamp
    // shines by itself in its colour, lit or not by the sun.
    enum class Surface { Plain = 0, Asphalt = 1, Marking = 2, Pavement = 3, Grass = 4, Facade = 5, Glass = 6,
                         Paint = 7, Lamp = 8, Metal = 9 };

    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};
    Color color = Color::white();
    Surface surface = Surface::Plain;
    // The shader of each material slot, by name ("Legacy Shaders/Diffuse",
    // "Transparent/Diffuse", ...); the renderer draws the shape with the
    // first one and tints it with color.
    std::vector<std::string> materialShaders{kSolidShader};

    static void describe(Describe<Shape>& d) {
        d.field("kind", &Shape::kind).field("size", &Shape::size).field("color", &Shape::color)
         .field("surface", &Shape::surface)
         .field("materialShaders", &Shape::materialShaders);
    }
};

}  // namespace busrun
