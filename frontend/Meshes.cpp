/*
 * Builds four unit shapes on the CPU as vertices and triangle indices, uploads each into its own
 * vertex array and keeps them by Shape::Kind. The shapes are one unit across, so an instance's
 * model matrix alone gives them their size. To draw, a caller takes a mesh from find(), binds its
 * vertex array and calls pointInstances() before the instanced draw call, since upload() enables
 * the instance attributes but leaves their pointers unset. All of it, destruction included, needs
 * the GL context current.
 */
#include "frontend/Meshes.h"

#include <cmath>
#include <vector>

namespace busrun {

namespace {

constexpr int kCylinderSides = 16;
constexpr int kSphereStacks = 8;
constexpr int kSphereSlices = 12;

// Attribute locations, as the shader program declares them: 0 and 1 per
// vertex, the rest per instance (a mat4 takes four locations, a mat3 three).
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kVertexNormalAttribute = 1;
constexpr GLuint kModelAttribute = 2;
constexpr GLuint kNormalMatrixAttribute = 6;
constexpr GLuint kColorAttribute = 9;
constexpr GLuint kSurfaceAttribute = 10;
constexpr GLuint kFirstInstanceAttribute = kModelAttribute;
// One past the last instance attribute, so the loop in upload() covers locations 2 to 10. An
// attribute added after the surface has to move this end.
constexpr GLuint kEndInstanceAttributes = kSurfaceAttribute + 1;

// Copied to the vertex buffer byte for byte; upload() takes stride and offsets from this struct,
// so a field added here changes the buffer too.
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
    // Takes the corners in order around the edge and splits along a-c; both triangles keep the
    // winding of the corners.
    void quad(GLuint a, GLuint b, GLuint c, GLuint d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
};

// One face of the unit cube: its outward normal and two edge directions.
void addCubeFace(MeshData& mesh, Vec3 normal, Vec3 u, Vec3 v) {
    // The corners run counter-clockwise seen from outside only if u cross v equals the normal.
    // Swapping u and v turns the face inside out.
    const Vec3 centre = normal * 0.5f;
    const Vec3 hu = u * 0.5f, hv = v * 0.5f;
    const GLuint a = mesh.add(centre - hu - hv, normal);
    const GLuint b = mesh.add(centre + hu - hv, normal);
    const GLuint c = mesh.add(centre + hu + hv, normal);
    const GLuint d = mesh.add(centre - hu + hv, normal);
    mesh.quad(a, b, c, d);
}

// Each face has four vertices of its own, 24 in all, because a corner shared by three faces would
// need three normals.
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

// Goes from +x towards +z as i grows: i = 0 is (radius, y, 0) and a quarter of count is (0, y,
// radius). The winding of the caps, the side and the sphere rests on this direction.
Vec3 ringPoint(int i, int count, float radius, float y) {
    const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// Adds its own ring instead of reusing the side's vertices, whose normals point outwards; sharing
// them would shade the rim as if it were round.
void addCylinderCap(MeshData& mesh, float y, Vec3 normal) {
    const GLuint centre = mesh.add({0, y, 0}, normal);
    const GLuint first = static_cast<GLuint>(mesh.vertices.size());
    for (int i = 0; i < kCylinderSides; ++i) mesh.add(ringPoint(i, kCylinderSides, 0.5f, y), normal);
    // The ring runs clockwise seen from above, so the top cap takes it backwards.
    const bool facesUp = normal.y > 0;
    for (int i = 0; i < kCylinderSides; ++i) {
        const GLuint a = first + static_cast<GLuint>(i);
        // The ring has no repeated last vertex, so the final triangle wraps back to the first.
        const GLuint b = first + static_cast<GLuint>((i + 1) % kCylinderSides);
        if (facesUp) mesh.triangle(centre, b, a);
        else mesh.triangle(centre, a, b);
    }
}

// Radius 0.5, from y = -0.5 to 0.5, capped.
MeshData cylinderMesh() {
    MeshData mesh;
    // One column more than there are sides: the last repeats the first, so the side quads need no
    // wrap. With 16 sides the last quad starts at vertex 30 and uses 30 to 33.
    for (int i = 0; i <= kCylinderSides; ++i) {
        const Vec3 rim = ringPoint(i, kCylinderSides, 0.5f, 0);
        // The rim point is 0.5 from the axis at y = 0, so doubling it gives a horizontal normal of
        // length 1.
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
        // Each row repeats its first vertex at the end, giving 13 per row and 117 in all.
        for (int slice = 0; slice <= kSphereSlices; ++slice) {
            const Vec3 ring = ringPoint(slice, kSphereSlices, std::sin(polar), 0);
            // A ring of radius sin(polar) at height cos(polar) lies on the unit sphere, so the
            // same vector is the normal and, halved, the position.
            const Vec3 normal{ring.x, std::cos(polar), ring.z};
            mesh.add(normal * 0.5f, normal);
        }
    }
    const GLuint rowLength = kSphereSlices + 1;
    for (GLuint stack = 0; stack < kSphereStacks; ++stack)
        for (GLuint slice = 0; slice < kSphereSlices; ++slice) {
            const GLuint a = stack * rowLength + slice;
            // In the pole rows two corners of each quad coincide, so one of its two triangles has
            // no area and draws nothing.
            mesh.quad(a, a + 1, a + 1 + rowLength, a + rowLength);
        }
    return mesh;
}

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
    // The element buffer binding is stored in the vertex array, so it must be made while the array
    // is bound and not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(GLuint)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kVertexNormalAttribute);
    glVertexAttribPointer(kVertexNormalAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    for (GLuint location = kFirstInstanceAttribute; location < kEndInstanceAttributes; ++location) {
        glEnableVertexAttribArray(location);
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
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

}  // namespace

// The kind's number is the array index, unchecked here, so a new kind needs a larger array as well
// as its own upload.
Meshes::Meshes() {
    meshes_[static_cast<std::size_t>(Shape::Kind::Box)] = upload(cubeMesh());
    meshes_[static_cast<std::size_t>(Shape::Kind::Cylinder)] = upload(cylinderMesh());
    meshes_[static_cast<std::size_t>(Shape::Kind::Plane)] = upload(planeMesh());
    meshes_[static_cast<std::size_t>(Shape::Kind::Sphere)] = upload(sphereMesh());
}

Meshes::~Meshes() {
    for (GpuMesh& mesh : meshes_) release(mesh);
}

const GpuMesh* Meshes::find(Shape::Kind kind) const {
    // A negative kind becomes a huge index in this cast, so the single comparison rejects it too.
    const auto index = static_cast<std::size_t>(kind);
    return index < meshes_.size() ? &meshes_[index] : nullptr;
}

void Meshes::pointInstances(GLuint instanceBuffer, std::size_t first) {
    // glVertexAttribPointer records the buffer bound at the time of the call, so this binding has
    // to come first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t base = first * sizeof(Instance);
    // With a buffer bound, GL reads the pointer argument as a byte offset: for first = 3, each
    // attribute starts 3 * sizeof(Instance) bytes further in.
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    // A matrix attribute is set one column per location; column 2 of the model matrix starts 32
    // bytes into it.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + column * 4 * sizeof(float)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(kNormalMatrixAttribute + column, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normal) + column * 3 * sizeof(float)));
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(kSurfaceAttribute, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, surface)));
}

}  // namespace busrun
