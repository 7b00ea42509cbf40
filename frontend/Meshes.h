#pragma once
// The unit meshes the renderer draws every shape with, one per Shape::Kind,
// on the GPU, and the per-instance data each drawn shape adds to its mesh.

#include <epoxy/gl.h>

#include <array>
#include <cstddef>

#include "frontend/RenderMath.h"
#include "platform/Color.h"
#include "platform/Shape.h"

namespace busrun {

// One instance of a mesh's draw call. Floats only, so the struct has no
// padding and is the instance buffer's layout.
struct Instance {
    Mat4 model;
    Mat3 normal;
    Color color;
    // Shape::Surface as a number, then the shape's size in metres.
    std::array<float, 4> surface{};
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

// Needs a current OpenGL 3.3 core context for its whole life.
class Meshes {
public:
    Meshes();
    ~Meshes();
    Meshes(const Meshes&) = delete;
    Meshes& operator=(const Meshes&) = delete;

    // The mesh of a kind of shape, nullptr for a kind it has none of.
    const GpuMesh* find(Shape::Kind kind) const;

    // Points the bound mesh's instance attributes at the buffer's instance
    // number first: GL 3.3 has no base instance, so the offset goes into
    // the attribute pointers.
    static void pointInstances(GLuint instanceBuffer, std::size_t first);

private:
    std::array<GpuMesh, 4> meshes_{};  // by Shape::Kind
};

}  // namespace busrun
