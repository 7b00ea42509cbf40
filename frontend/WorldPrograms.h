#pragma once
// The lit programs of the world, two per material (Shape::Surface), with and
// without the sun's shadow, and
// what they share: the camera, the sun, the fog, the shadow map and the
// square of noise the materials are painted with.

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "frontend/GraphicsPreset.h"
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
    static constexpr GLint kCloudUnit = 3;  // the sky's, beside the world's

    // Frugal and Plain: the materials' cheaper forms, for renderers that
    // shade every pixel on the processor: fewer noise lookups, one shadow
    // lookup, no gloss; Plain the plainest of all.
    explicit WorldPrograms(GraphicsPreset preset);
    ~WorldPrograms();
    WorldPrograms(const WorldPrograms&) = delete;
    WorldPrograms& operator=(const WorldPrograms&) = delete;

    // Sets the frame on every program; leaves none in use.
    void setFrame(const WorldFrame& frame) const;
    // The surface's program with or without the shadow lookup.
    void use(Shape::Surface surface, bool shadows) const;
    void bindNoise() const;

private:
    struct Uniforms {
        GLint view, projection, light, towardsSun, ambient, fogColor, fogRange, eye, shadowMap, noise, shadowTexel;
    };
    // By Shape::Surface, without shadows, then the same with them.
    std::vector<std::unique_ptr<ShaderProgram>> programs_;
    std::vector<Uniforms> uniforms_;
    GLuint noise_ = 0;
};

}  // namespace busrun
