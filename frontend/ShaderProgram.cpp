#include "frontend/ShaderProgram.h"

#include <array>
#include <stdexcept>
#include <string>

namespace busrun {

namespace {

// The attribute locations are the ones the meshes set up.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMatrix;
layout(location = 9) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out float vDistance;
flat out vec4 vColor;
void main() {
    vec4 eye = uView * (iModel * vec4(aPosition, 1.0));
    vNormal = iNormalMatrix * aNormal;
    vDistance = length(eye.xyz);
    vColor = iColor;
    gl_Position = uProjection * eye;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in float vDistance;
flat in vec4 vColor;
uniform vec3 uTowardsSun;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    float lambert = max(dot(normalize(vNormal), uTowardsSun), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + (1.0 - uAmbient) * lambert);
    float fog = clamp((vDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

constexpr std::size_t kLogLength = 1024;

// The driver's log of a shader or program, read by glGetShaderInfoLog or
// glGetProgramInfoLog.
template <class ReadLog>
std::string infoLog(GLuint object, ReadLog readLog) {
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
    const std::string log = infoLog(shader, glGetShaderInfoLog);
    glDeleteShader(shader);
    throw std::runtime_error("Renderer: shader does not compile: " + log);
}

GLuint linkProgram() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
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

ShaderProgram::ShaderProgram() : program_(linkProgram()) {
    view_ = glGetUniformLocation(program_, "uView");
    projection_ = glGetUniformLocation(program_, "uProjection");
    towardsSun_ = glGetUniformLocation(program_, "uTowardsSun");
    ambient_ = glGetUniformLocation(program_, "uAmbient");
    fogColor_ = glGetUniformLocation(program_, "uFogColor");
    fogRange_ = glGetUniformLocation(program_, "uFogRange");
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::use() const { glUseProgram(program_); }

void ShaderProgram::setCamera(const Mat4& view, const Mat4& projection) const {
    glUniformMatrix4fv(view_, 1, GL_FALSE, view.m.data());
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection.m.data());
}

void ShaderProgram::setLight(Vec3 towardsSun, float ambient) const {
    glUniform3f(towardsSun_, towardsSun.x, towardsSun.y, towardsSun.z);
    glUniform1f(ambient_, ambient);
}

void ShaderProgram::setFog(Color color, float start, float end) const {
    glUniform3f(fogColor_, color.r, color.g, color.b);
    glUniform2f(fogRange_, start, end);
}

}  // namespace busrun
