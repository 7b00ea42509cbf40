#pragma once
// One linked GLSL program and the locations of its uniforms, looked up by
// name once and set by location.

#include <epoxy/gl.h>

#include "frontend/RenderMath.h"
#include "platform/Color.h"

namespace busrun {

// Needs a current OpenGL 3.3 core context for its whole life.
class ShaderProgram {
public:
    // Throws std::runtime_error with the driver's log when a stage does not
    // compile or the program does not link.
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const;
    // -1 for a name the program does not use; the setters below ignore it.
    GLint location(const char* name) const;
    // The setters go to the program in use.
    static void set(GLint location, const Mat4& value);
    static void set(GLint location, Vec3 value);
    static void set(GLint location, Color value);  // as a vec3
    static void set(GLint location, float value);
    static void set(GLint location, float x, float y);
    static void set(GLint location, int value);

private:
    GLuint program_ = 0;
};

}  // namespace busrun
