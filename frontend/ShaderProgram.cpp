/*
 * Builds one GLSL program from two source strings and wraps the calls that select it and fill its
 * uniforms. The constructor compiles the vertex stage, then the fragment stage, then links them,
 * and a failed step throws with the driver's log in the message. The setters write to whatever
 * program is current, so use() has to come before them.
 */
#include "frontend/ShaderProgram.h"

#include <array>
#include <stdexcept>
#include <string>

namespace busrun {

namespace {

constexpr std::size_t kLogLength = 1024;

// The driver's log of a shader or program, read by glGetShaderInfoLog or
// glGetProgramInfoLog.
template <class ReadLog>
std::string infoLog(GLuint object, ReadLog readLog) {
    // GL writes at most this size including the closing zero, so a longer log is cut to 1023
    // characters; the zero fill makes a missing log an empty string.
    std::array<char, kLogLength> log{};
    readLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // The log has to be copied out before the shader that owns it is deleted.
    const std::string log = infoLog(shader, glGetShaderInfoLog);
    glDeleteShader(shader);
    throw std::runtime_error("Renderer: shader does not compile: " + log);
}

GLuint linkProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The link is done, so this only marks the stages: still attached, they go when the program is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    const std::string log = infoLog(program, glGetProgramInfoLog);
    glDeleteProgram(program);
    throw std::runtime_error("Renderer: shader program does not link: " + log);
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource)
    : program_(linkProgram(vertexSource, fragmentSource)) {}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::use() const { glUseProgram(program_); }

GLint ShaderProgram::location(const char* name) const { return glGetUniformLocation(program_, name); }

// GL_FALSE means no transposing: GL reads the sixteen floats column by column.
void ShaderProgram::set(GLint location, const Mat4& value) { glUniformMatrix4fv(location, 1, GL_FALSE, value.m.data()); }

void ShaderProgram::set(GLint location, Vec3 value) { glUniform3f(location, value.x, value.y, value.z); }

void ShaderProgram::set(GLint location, Color value) { glUniform3f(location, value.r, value.g, value.b); }

void ShaderProgram::set(GLint location, float value) { glUniform1f(location, value); }

void ShaderProgram::set(GLint location, float x, float y) { glUniform2f(location, x, y); }

void ShaderProgram::set(GLint location, int value) { glUniform1i(location, value); }

}  // namespace busrun
