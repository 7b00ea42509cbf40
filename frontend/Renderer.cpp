#include "frontend/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Shape.h"

namespace busrun {

namespace {

constexpr Color kSkyColor{0.53f, 0.75f, 0.93f, 1};
// Towards the sun: high in the sky, from one side, so walls facing
// different ways get different shades.
constexpr Vec3 kTowardsSun{0.4f, 1.0f, -0.3f};
constexpr float kAmbient = 0.45f;
constexpr float kTranslucentAlpha = 0.35f;
// Distance fog blends far things into the sky so the horizon has no hard edge.
constexpr float kFogStart = 250.0f;
constexpr float kFogEnd = 1200.0f;
// A top-down map camera keeps its colours: fog that never starts.
constexpr float kNoFog = 1.0e9f;
constexpr int kCylinderSides = 16;
constexpr int kSphereStacks = 8;
constexpr int kSphereSlices = 12;
constexpr float kMinScale = 1.0e-6f;

// ---------------------------------------------------------------- maths

// Column-major, as OpenGL reads it: element (row r, column c) at m[c * 4 + r].
struct Mat4 {
    std::array<float, 16> m{};

    static Mat4 identity() {
        Mat4 out;
        out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1;
        return out;
    }
    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
};

// Column-major 3x3, for normals.
struct Mat3 {
    std::array<float, 9> m{};
};

// A world pose as the scene composes it: position, rotation and the
// per-axis product of scales.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

Vec3 scaled(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vec3 normalized(Vec3 v) {
    const float len = v.length();
    return len > 0 ? v * (1.0f / len) : v;
}

// The child's world pose from its parent's, the way Transform composes it.
Pose compose(const Pose& parent, const Transform& local) {
    return {parent.position + parent.rotation * scaled(parent.scale, local.localPosition()),
            parent.rotation * local.localRotation(), scaled(parent.scale, local.localScale())};
}

// The rotation's local axes in world space.
struct Axes {
    Vec3 right, up, forward;
};

Axes axesOf(Quat q) { return {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}}; }

// Translate * rotate * scale, written out column by column.
Mat4 modelMatrix(const Pose& pose, Vec3 scale) {
    const Axes a = axesOf(pose.rotation);
    const Vec3 columns[3] = {a.right * scale.x, a.up * scale.y, a.forward * scale.z};
    Mat4 out = Mat4::identity();
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = columns[c].x;
        out.at(1, c) = columns[c].y;
        out.at(2, c) = columns[c].z;
    }
    out.at(0, 3) = pose.position.x;
    out.at(1, 3) = pose.position.y;
    out.at(2, 3) = pose.position.z;
    return out;
}

float safeInverse(float s) { return std::fabs(s) < kMinScale ? 1.0f : 1.0f / s; }

// The inverse transpose of rotate * scale is rotate * inverse scale.
Mat3 normalMatrix(Quat rotation, Vec3 scale) {
    const Axes a = axesOf(rotation);
    const Vec3 columns[3] = {a.right * safeInverse(scale.x), a.up * safeInverse(scale.y),
                             a.forward * safeInverse(scale.z)};
    Mat3 out;
    for (std::size_t c = 0; c < 3; ++c) {
        out.m[c * 3 + 0] = columns[c].x;
        out.m[c * 3 + 1] = columns[c].y;
        out.m[c * 3 + 2] = columns[c].z;
    }
    return out;
}

// The inverse of the camera's world transform (scale ignored), then z
// negated: the scene looks along +z, OpenGL's eye space along -z.
Mat4 viewMatrix(const Pose& camera) {
    const Axes a = axesOf(camera.rotation);
    const Vec3 rows[3] = {a.right, a.up, a.forward * -1.0f};
    Mat4 out = Mat4::identity();
    for (int r = 0; r < 3; ++r) {
        out.at(r, 0) = rows[r].x;
        out.at(r, 1) = rows[r].y;
        out.at(r, 2) = rows[r].z;
        out.at(r, 3) = -dot(rows[r], camera.position);
    }
    return out;
}

Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDegrees * kPi / 360.0f);
    Mat4 out;
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    out.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    out.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    out.at(3, 2) = -1;
    return out;
}

Mat4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
    const float halfWidth = halfHeight * aspect;
    Mat4 out = Mat4::identity();
    out.at(0, 0) = 1 / halfWidth;
    out.at(1, 1) = 1 / halfHeight;
    out.at(2, 2) = -2 / (farPlane - nearPlane);
    out.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return out;
}

// ---------------------------------------------------------------- meshes

struct Vertex {
    Vec3 position, normal;
};

// Triangles wind counter-clockwise seen from outside in a right-handed frame.
// The scene's frame is left-handed (the view matrix mirrors z), so on screen
// the front faces come out clockwise.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;

    GLuint add(Vec3 position, Vec3 normal) {
        vertices.push_back({position, normal});
        return static_cast<GLuint>(vertices.size() - 1);
    }
    void triangle(GLuint a, GLuint b, GLuint c) { indices.insert(indices.end(), {a, b, c}); }
    void quad(GLuint a, GLuint b, GLuint c, GLuint d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
};

// One face of the unit cube: its outward normal and two edge directions.
void addCubeFace(MeshData& mesh, Vec3 normal, Vec3 u, Vec3 v) {
    const Vec3 centre = normal * 0.5f;
    const Vec3 hu = u * 0.5f, hv = v * 0.5f;
    const GLuint a = mesh.add(centre - hu - hv, normal);
    const GLuint b = mesh.add(centre + hu - hv, normal);
    const GLuint c = mesh.add(centre + hu + hv, normal);
    const GLuint d = mesh.add(centre - hu + hv, normal);
    mesh.quad(a, b, c, d);
}

MeshData cubeMesh() {
    MeshData mesh;
    addCubeFace(mesh, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    addCubeFace(mesh, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    addCubeFace(mesh, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    addCubeFace(mesh, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    addCubeFace(mesh, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    addCubeFace(mesh, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    return mesh;
}

Vec3 ringPoint(int i, int count, float radius, float y) {
    const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

void addCylinderCap(MeshData& mesh, float y, Vec3 normal) {
    const GLuint centre = mesh.add({0, y, 0}, normal);
    const GLuint first = static_cast<GLuint>(mesh.vertices.size());
    for (int i = 0; i < kCylinderSides; ++i) mesh.add(ringPoint(i, kCylinderSides, 0.5f, y), normal);
    // The ring runs clockwise seen from above, so the top cap takes it backwards.
    const bool facesUp = normal.y > 0;
    for (int i = 0; i < kCylinderSides; ++i) {
        const GLuint a = first + static_cast<GLuint>(i);
        const GLuint b = first + static_cast<GLuint>((i + 1) % kCylinderSides);
        if (facesUp) mesh.triangle(centre, b, a);
        else mesh.triangle(centre, a, b);
    }
}

// Radius 0.5, from y = -0.5 to 0.5, capped.
MeshData cylinderMesh() {
    MeshData mesh;
    for (int i = 0; i <= kCylinderSides; ++i) {
        const Vec3 rim = ringPoint(i, kCylinderSides, 0.5f, 0);
        const Vec3 normal = rim * 2.0f;
        mesh.add({rim.x, -0.5f, rim.z}, normal);
        mesh.add({rim.x, 0.5f, rim.z}, normal);
    }
    for (int i = 0; i < kCylinderSides; ++i) {
        const GLuint base = static_cast<GLuint>(i * 2);
        mesh.quad(base, base + 1, base + 3, base + 2);
    }
    addCylinderCap(mesh, 0.5f, {0, 1, 0});
    addCylinderCap(mesh, -0.5f, {0, -1, 0});
    return mesh;
}

MeshData planeMesh() {
    MeshData mesh;
    addCubeFace(mesh, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    // The face sits at y = 0.5; a plane lies at the object's origin.
    for (Vertex& v : mesh.vertices) v.position.y = 0;
    return mesh;
}

// Radius 0.5, latitude rings from pole to pole.
MeshData sphereMesh() {
    MeshData mesh;
    for (int stack = 0; stack <= kSphereStacks; ++stack) {
        const float polar = kPi * static_cast<float>(stack) / kSphereStacks;
        for (int slice = 0; slice <= kSphereSlices; ++slice) {
            const Vec3 ring = ringPoint(slice, kSphereSlices, std::sin(polar), 0);
            const Vec3 normal{ring.x, std::cos(polar), ring.z};
            mesh.add(normal * 0.5f, normal);
        }
    }
    const GLuint rowLength = kSphereSlices + 1;
    for (GLuint stack = 0; stack < kSphereStacks; ++stack)
        for (GLuint slice = 0; slice < kSphereSlices; ++slice) {
            const GLuint a = stack * rowLength + slice;
            mesh.quad(a, a + 1, a + 1 + rowLength, a + rowLength);
        }
    return mesh;
}

// What each drawn shape adds to its mesh: one instance of the draw call.
// Floats only, so the struct has no padding and is the buffer's layout.
struct Instance {
    Mat4 model;
    Mat3 normal;
    Color color;
};

// Attribute locations: 0 and 1 per vertex, the rest per instance (a mat4
// takes four locations, a mat3 three).
constexpr GLuint kModelAttribute = 2;
constexpr GLuint kNormalMatrixAttribute = 6;
constexpr GLuint kColorAttribute = 9;
constexpr GLuint kFirstInstanceAttribute = kModelAttribute;
constexpr GLuint kEndInstanceAttributes = kColorAttribute + 1;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

GpuMesh upload(const MeshData& data) {
    GpuMesh mesh;
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(GLuint)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    for (GLuint location = kFirstInstanceAttribute; location < kEndInstanceAttributes; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    return mesh;
}

void release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
}

// ---------------------------------------------------------------- shader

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

GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    std::array<char, 1024> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string("Renderer: shader does not compile: ") + log.data());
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
    std::array<char, 1024> log{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program);
    throw std::runtime_error(std::string("Renderer: shader program does not link: ") + log.data());
}

// ---------------------------------------------------------------- frame data

struct DrawItem {
    Instance instance;
    int mesh = 0;
    bool mirrored = false;  // an odd number of negative scales turns the winding
    Vec3 centre;
    float depth = 0;  // along the current camera's view, for sorting
};

// Consecutive instances of one mesh and winding: one draw call.
struct Run {
    std::size_t first = 0;
    GLsizei count = 0;
    int mesh = 0;
    bool mirrored = false;
};

struct RunRange {
    std::size_t begin = 0, end = 0;
};

struct CameraView {
    const Camera* camera = nullptr;
    Pose pose;
    RunRange translucentRuns;
};

struct Viewport {
    GLint x = 0, y = 0;
    GLsizei width = 0, height = 0;
};

Viewport viewportOf(const Camera& camera, int width, int height) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const auto x0 = static_cast<GLint>(std::lround(camera.viewportX * w));
    const auto y0 = static_cast<GLint>(std::lround(camera.viewportY * h));
    const auto x1 = static_cast<GLint>(std::lround((camera.viewportX + camera.viewportWidth) * w));
    const auto y1 = static_cast<GLint>(std::lround((camera.viewportY + camera.viewportHeight) * h));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

bool coversWindow(const Viewport& v, int width, int height) {
    return v.x <= 0 && v.y <= 0 && v.x + v.width >= width && v.y + v.height >= height;
}

bool isTranslucent(const Shape& shape) {
    return !shape.materialShaders.empty() && shape.materialShaders.front() == Shape::kSeeThroughShader;
}

// The unit mesh's scale for a shape: a plane is flat, so its height stays 1.
Vec3 shapeScale(const Shape& shape) {
    if (shape.kind == Shape::Kind::Plane) return {shape.size.x, 1, shape.size.z};
    return shape.size;
}

bool sameRun(const Run& run, const DrawItem& item) {
    return run.count > 0 && run.mesh == item.mesh && run.mirrored == item.mirrored;
}

// Points the mesh's instance attributes at the run's first instance: GL 3.3
// has no base instance, so the offset goes into the attribute pointers.
void pointInstances(GLuint instanceBuffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t base = first * sizeof(Instance);
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + column * 4 * sizeof(float)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(kNormalMatrixAttribute + column, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normal) + column * 3 * sizeof(float)));
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
}

}  // namespace

// ---------------------------------------------------------------- renderer

struct Renderer::Impl {
    GLuint program = 0;
    GLuint instanceBuffer = 0;
    float sightShare = 1;  // of the full fog distances, by quality preset
    std::array<GpuMesh, 4> meshes{};  // by Shape::Kind
    struct {
        GLint view, projection, towardsSun, ambient, fogColor, fogRange;
    } uniform{};

    // Reused each frame so a frame allocates nothing once they have grown.
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> translucent;
    std::vector<CameraView> cameras;
    std::vector<Instance> instances;  // the frame's instance buffer
    std::vector<Run> runs;
    RunRange opaqueRuns;

    Impl();
    ~Impl();

    void gather(const Runtime& runtime);
    void visit(const Object& object, const Pose& parent);
    void addShape(const Shape& shape, const Pose& pose);
    void buildInstances();
    RunRange appendRuns(const std::vector<DrawItem>& items);
    void sortTranslucent(const CameraView& view);
    void uploadInstances() const;
    void clearWindow(int width, int height) const;
    void drawCamera(const CameraView& view, int width, int height, bool clearColor) const;
    void setCameraUniforms(const CameraView& view, const Viewport& viewport) const;
    void drawRuns(RunRange range) const;
};

Renderer::Impl::Impl() : program(linkProgram()) {
    glGenBuffers(1, &instanceBuffer);
    meshes[static_cast<std::size_t>(Shape::Kind::Box)] = upload(cubeMesh());
    meshes[static_cast<std::size_t>(Shape::Kind::Cylinder)] = upload(cylinderMesh());
    meshes[static_cast<std::size_t>(Shape::Kind::Plane)] = upload(planeMesh());
    meshes[static_cast<std::size_t>(Shape::Kind::Sphere)] = upload(sphereMesh());
    uniform.view = glGetUniformLocation(program, "uView");
    uniform.projection = glGetUniformLocation(program, "uProjection");
    uniform.towardsSun = glGetUniformLocation(program, "uTowardsSun");
    uniform.ambient = glGetUniformLocation(program, "uAmbient");
    uniform.fogColor = glGetUniformLocation(program, "uFogColor");
    uniform.fogRange = glGetUniformLocation(program, "uFogRange");
}

Renderer::Impl::~Impl() {
    for (GpuMesh& mesh : meshes) release(mesh);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteProgram(program);
}

void Renderer::Impl::gather(const Runtime& runtime) {
    opaque.clear();
    translucent.clear();
    cameras.clear();
    for (const Scene* scene : runtime.loadedScenes())
        for (const auto& root : scene->roots()) visit(*root, Pose{});
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraView& a, const CameraView& b) { return a.camera->depth < b.camera->depth; });
}

// Walks down the tree composing world poses on the way, so each object's
// pose costs one step rather than a walk up to its root.
void Renderer::Impl::visit(const Object& object, const Pose& parent) {
    if (!object.activeSelf()) return;
    const Pose pose = compose(parent, object.transform());
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* shape = dynamic_cast<const Shape*>(component.get())) addShape(*shape, pose);
        else if (const auto* camera = dynamic_cast<const Camera*>(component.get())) cameras.push_back({camera, pose, {}});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) visit(*object.child(i), pose);
}

void Renderer::Impl::addShape(const Shape& shape, const Pose& pose) {
    const auto kind = static_cast<std::size_t>(shape.kind);
    if (kind >= meshes.size()) return;
    const Vec3 scale = scaled(pose.scale, shapeScale(shape));
    DrawItem item{{modelMatrix(pose, scale), normalMatrix(pose.rotation, scale), shape.color},
                  static_cast<int>(kind), scale.x * scale.y * scale.z < 0, pose.position, 0};
    if (isTranslucent(shape)) {
        item.instance.color.a *= kTranslucentAlpha;
        translucent.push_back(item);
    } else {
        opaque.push_back(item);
    }
}

// Opaque shapes grouped by mesh once for every camera; translucent ones in
// each camera's back-to-front order, so every camera has its own runs.
void Renderer::Impl::buildInstances() {
    instances.clear();
    runs.clear();
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.mirrored < b.mirrored;
    });
    opaqueRuns = appendRuns(opaque);
    for (CameraView& view : cameras) {
        sortTranslucent(view);
        view.translucentRuns = appendRuns(translucent);
    }
}

RunRange Renderer::Impl::appendRuns(const std::vector<DrawItem>& items) {
    const std::size_t begin = runs.size();
    for (const DrawItem& item : items) {
        if (runs.size() == begin || !sameRun(runs.back(), item))
            runs.push_back({instances.size(), 0, item.mesh, item.mirrored});
        instances.push_back(item.instance);
        ++runs.back().count;
    }
    return {begin, runs.size()};
}

// Back to front along the camera's view, so nearer glass blends over farther.
void Renderer::Impl::sortTranslucent(const CameraView& view) {
    const Vec3 forward = view.pose.rotation * Vec3{0, 0, 1};
    for (DrawItem& item : translucent) item.depth = dot(item.centre - view.pose.position, forward);
    std::sort(translucent.begin(), translucent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void Renderer::Impl::uploadInstances() const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
}

void Renderer::Impl::clearWindow(int width, int height) const {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, kSkyColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::Impl::drawCamera(const CameraView& view, int width, int height, bool clearColor) const {
    const Viewport viewport = viewportOf(*view.camera, width, height);
    if (viewport.width == 0 || viewport.height == 0) return;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The scissor keeps a corner camera's clear inside its own rect.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glDepthMask(GL_TRUE);
    glClear(clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    setCameraUniforms(view, viewport);

    glDisable(GL_BLEND);
    drawRuns(opaqueRuns);
    if (view.translucentRuns.begin == view.translucentRuns.end) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawRuns(view.translucentRuns);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Impl::setCameraUniforms(const CameraView& view, const Viewport& viewport) const {
    const Camera& camera = *view.camera;
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    const Mat4 projection = camera.orthographic
                                ? orthographic(camera.orthographicSize, aspect, camera.nearPlane, camera.farPlane)
                                : perspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
    const Mat4 viewMat = viewMatrix(view.pose);
    const Vec3 sun = normalized(kTowardsSun);
    glUniformMatrix4fv(uniform.view, 1, GL_FALSE, viewMat.m.data());
    glUniformMatrix4fv(uniform.projection, 1, GL_FALSE, projection.m.data());
    glUniform3f(uniform.towardsSun, sun.x, sun.y, sun.z);
    glUniform1f(uniform.ambient, kAmbient);
    glUniform3f(uniform.fogColor, kSkyColor.r, kSkyColor.g, kSkyColor.b);
    if (camera.orthographic) glUniform2f(uniform.fogRange, kNoFog, kNoFog * 2);
    else glUniform2f(uniform.fogRange, kFogStart * sightShare, kFogEnd * sightShare);
}

void Renderer::Impl::drawRuns(RunRange range) const {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const Run& run = runs[i];
        const GpuMesh& mesh = meshes[static_cast<std::size_t>(run.mesh)];
        glBindVertexArray(mesh.vao);
        pointInstances(instanceBuffer, run.first);
        glFrontFace(run.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, run.count);
    }
    glBindVertexArray(0);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

void Renderer::setQualityLevel(int level) {
    // Very low, low, medium: 40 %, 60 %, 80 % of the full sight; high and up: all of it.
    constexpr std::array<float, 4> kSightByQuality{0.4f, 0.6f, 0.8f, 1.0f};
    const auto index = static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(kSightByQuality.size()) - 1));
    impl_->sightShare = kSightByQuality[index];
}

void Renderer::draw(const Runtime& runtime, int width, int height) {
    if (width <= 0 || height <= 0) return;
    Impl& r = *impl_;
    r.clearWindow(width, height);
    r.gather(runtime);
    if (r.cameras.empty()) return;
    r.buildInstances();
    r.uploadInstances();

    glUseProgram(r.program);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Back faces go: they are hidden anyway, and a software rasteriser pays
    // for every one. Planes are one-sided, seen from above only.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (std::size_t i = 0; i < r.cameras.size(); ++i) {
        const Viewport v = viewportOf(*r.cameras[i].camera, width, height);
        r.drawCamera(r.cameras[i], width, height, i == 0 || coversWindow(v, width, height));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glUseProgram(0);
}

}  // namespace busrun
