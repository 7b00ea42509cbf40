#pragma once
// The renderer's one shader program: instanced solids lit by a sun and
// ambient light, fading into the fog colour with distance from the eye.

#include <epoxy/gl.h>

#include "frontend/RenderMath.h"
#include "platform/Color.h"

namespace busrun {

// Needs a current OpenGL 3.3 core context for its whole life.
class ShaderProgram {
public:
    // Throws std::runtime_error with the driver's log when a stage does not
    // compile or the program does not link.
    ShaderProgram();
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const;
    // The settings below go to the program in use.
    void setCamera(const Mat4& view, const Mat4& projection) const;
    // towardsSun is of unit length.
    void setLight(Vec3 towardsSun, float ambient) const;
    // Fog starts at start and is whole at end, both in eye distance.
    void setFog(Color color, float start, float end) const;

private:
    GLuint program_ = 0;
    GLint view_ = -1, projection_ = -1, towardsSun_ = -1, ambient_ = -1, fogColor_ = -1, fogRange_ = -1;
};

}  // namespace busrun
