#pragma once
// The lit programs of the world, one per material (Shape::Surface), and
// what they share: the camera, the sun, the fog, the shadow map and the
// square of noise the materials are painted with.

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "frontend/RenderMath.h"
#include "frontend/ShaderProgram.h"
#include "platform/Color.h"
#include "platform/Shape.h"

namespace busrun {

struct WorldFrame {
    Mat4 view, projection, light;
    Vec3 eye;
    Vec3 towardsSun;  // unit length
    float ambient = 0;
    Color fogColor;
    float fogStart = 0, fogEnd = 0;
    float shadowTexel = 0;  // 0: no shadows
};

// Needs a current OpenGL 3.3 core context for its whole life.
class WorldPrograms {
public:
    static constexpr GLint kShadowUnit = 1;
    static constexpr GLint kNoiseUnit = 2;

    WorldPrograms();
    ~WorldPrograms();
    WorldPrograms(const WorldPrograms&) = delete;
    WorldPrograms& operator=(const WorldPrograms&) = delete;

    // Sets the frame on every program; leaves none in use.
    void setFrame(const WorldFrame& frame) const;
    void use(Shape::Surface surface) const;
    void bindNoise() const;

private:
    struct Uniforms {
        GLint view, projection, light, towardsSun, ambient, fogColor, fogRange, eye, shadowMap, noise, shadowTexel;
    };
    std::vector<std::unique_ptr<ShaderProgram>> programs_;  // by Shape::Surface
    std::vector<Uniforms> uniforms_;
    GLuint noise_ = 0;
};

}  // namespace busrun
