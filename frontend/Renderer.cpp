#include "frontend/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "frontend/CloudTexture.h"
#include "frontend/Frustum.h"
#include "frontend/GraphicsPreset.h"
#include "frontend/Meshes.h"
#include "frontend/RenderMath.h"
#include "frontend/SceneTarget.h"
#include "frontend/ShaderProgram.h"
#include "frontend/ShadowMap.h"
#include "frontend/WorldPrograms.h"
#include "frontend/WorldShaders.h"
#include "platform/Camera.h"
#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Shape.h"

namespace busrun {

namespace {

// The sky fades from the horizon's haze up to a deeper blue; fog takes
// the horizon's colour, so far things melt into it.
constexpr Color kHorizon{0.74f, 0.84f, 0.93f, 1};
constexpr Color kZenith{0.27f, 0.5f, 0.85f, 1};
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
// The shadow map by quality preset (texels across, metres across); the
// lowest presets have none.
struct ShadowQuality {
    int texels = 0;
    float reach = 0;
};
constexpr std::array<ShadowQuality, 4> kShadowByQuality{{{0, 0}, {0, 0}, {768, 90}, {1024, 110}}};
// The map is drawn again every this many frames: the software renderers
// pay dearly for it, and a shadow a frame old does not show.
constexpr long long kShadowInterval = 2;
// How far ahead of the main camera the shadow map's middle lies, as a share
// of the map's reach: most of what the camera sees is ahead of it.
constexpr float kShadowLead = 0.3f;
// Edges smoothed with this many samples a pixel where the driver draws on
// a graphics card; a software renderer pays for every sample, so it gets none.
constexpr GLint kSceneSamples = 4;
// Depth bias of the depth pass, against shadow acne on lit faces.
constexpr float kShadowSlopeBias = 1.5f;
constexpr float kShadowConstantBias = 2.0f;

Vec3 scaled(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vec3 normalized(Vec3 v) {
    const float len = v.length();
    return len > 0 ? v * (1.0f / len) : v;
}

struct DrawItem {
    Instance instance;
    Shape::Kind mesh = Shape::Kind::Box;
    Shape::Surface surface = Shape::Surface::Plain;
    bool mirrored = false;  // an odd number of negative scales turns the winding
    Vec3 centre;
    float depth = 0;  // along the current camera's view, for sorting
    float radius = 0;
    bool castsShadow = false;
    int order = 0;  // the material's place in the drawing order
};

// Consecutive instances of one material, mesh and winding: one draw call.
struct Run {
    std::size_t first = 0;
    GLsizei count = 0;
    Shape::Kind mesh = Shape::Kind::Box;
    Shape::Surface surface = Shape::Surface::Plain;
    bool mirrored = false;
};

struct RunRange {
    std::size_t begin = 0, end = 0;
};

struct CameraView {
    const Camera* camera = nullptr;
    Pose pose;
    RunRange opaqueRuns;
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

Mat4 projectionOf(const Camera& camera, const Viewport& viewport) {
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    return camera.orthographic ? orthographic(camera.orthographicSize, aspect, camera.nearPlane, camera.farPlane)
                               : perspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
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

// The ground's surfaces lie flat and cast nothing worth a shadow.
bool castsShadow(const Shape& shape) {
    if (shape.kind == Shape::Kind::Plane) return false;
    switch (shape.surface) {
        case Shape::Surface::Asphalt:
        case Shape::Surface::Marking:
        case Shape::Surface::Pavement:
        case Shape::Surface::Grass:
        case Shape::Surface::Lamp: return false;
        default: return true;
    }
}

bool isPerspective(const CameraView& view) { return !view.camera->orthographic; }

// Near and standing things first, the ground last: what is drawn first
// hides the pixels behind it from the dearer work of the later draws.
int drawOrder(Shape::Surface surface) {
    switch (surface) {
        case Shape::Surface::Facade: return 1;
        case Shape::Surface::Pavement: return 2;
        case Shape::Surface::Marking: return 3;
        case Shape::Surface::Asphalt: return 4;
        case Shape::Surface::Grass: return 5;
        default: return 0;
    }
}

// By material, mesh and winding, so that each group is one draw call, and
// in a group near to far.
bool drawnBefore(const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.surface != b.surface) return a.surface < b.surface;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return a.depth < b.depth;
}

std::string rendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}


GLint sceneSamples(bool software) {
    if (software) return 0;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    return std::min(most, kSceneSamples);
}

bool sameRun(const Run& run, const DrawItem& item) {
    return run.count > 0 && run.mesh == item.mesh && run.surface == item.surface && run.mirrored == item.mirrored;
}

}  // namespace

struct SkyUniforms {
    GLint view, projection, towardsSun, horizon, zenith, clouds, cloudPeriod;
    explicit SkyUniforms(const ShaderProgram& p)
        : view(p.location("uView")), projection(p.location("uProjection")), towardsSun(p.location("uTowardsSun")),
          horizon(p.location("uHorizon")), zenith(p.location("uZenith")), clouds(p.location("uClouds")),
          cloudPeriod(p.location("uCloudPeriod")) {}
};

struct Renderer::Impl {
    std::string name = rendererName();
    GraphicsPreset preset = choosePreset(name, usableCores());
    bool software = preset != GraphicsPreset::Full;
    // The scene's programs, meshes, shadow map and targets, made once a
    // scene first has a shape or a camera: the game's first screens have
    // neither, so the first frame never waits for their compiling.
    struct World {
        SceneTarget target;
        WorldPrograms programs;
        CloudTexture clouds;
        ShaderProgram depthProgram{shaders::kDepthVertex, shaders::kDepthFragment};
        ShaderProgram skyProgram;
        SkyUniforms skyUniforms{skyProgram};
        GLint depthLight = depthProgram.location("uLight");
        Meshes meshes;
        ShadowMap shadow;
        World(GraphicsPreset preset, bool software)
            : target(sceneSamples(software)),
              programs(preset),
              skyProgram((shaders::skyPreamble(preset) + shaders::kSkyVertex).c_str(),
                         (shaders::skyPreamble(preset) + shaders::kSkyFragment).c_str()) {}
    };
    std::unique_ptr<World> world;
    GLuint instanceBuffer = 0;
    GLuint emptyVertexArray = 0;  // the sky makes its own corners
    float sightShare = 1;  // of the full fog distances, by quality preset
    ShadowQuality shadowQuality = kShadowByQuality.back();
    bool shadowsThisFrame = false;
    bool shadowRedrawn = false;  // this frame draws the map again
    Renderer::Shadows shadowChoice = Renderer::Shadows::ByQuality;
    long long frameNumber = 0;

    // Reused each frame so a frame allocates nothing once they have grown.
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> translucent;
    std::vector<DrawItem> casters;
    std::vector<DrawItem> seen;  // by the camera whose runs are being built
    std::vector<CameraView> cameras;
    std::vector<Instance> instances;  // the frame's instance buffer
    std::vector<Run> runs;
    RunRange casterRuns;

    Impl() {
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &emptyVertexArray);
    }
    ~Impl() {
        glDeleteVertexArrays(1, &emptyVertexArray);
        glDeleteBuffers(1, &instanceBuffer);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void makeSceneObjects();
    void gather(const Runtime& runtime);
    bool shadowsWanted() const;
    void visit(const Object& object);
    void addShape(const Shape& shape, const Pose& pose);
    void buildInstances(int width, int height);
    float sightOf(const Camera& camera) const;
    RunRange appendRuns(const std::vector<DrawItem>& items);
    void sortTranslucent(const CameraView& view);
    void uploadInstances() const;
    const CameraView* mainCamera(int width, int height) const;
    void aimShadow(int width, int height);
    void drawShadowMap() const;
    void drawSky(const CameraView& view, const Viewport& viewport) const;
    void clearWindow(int width, int height) const;
    void drawCamera(const CameraView& view, int width, int height, bool clearColor) const;
    void setCameraUniforms(const CameraView& view, const Viewport& viewport) const;
    // lit: each run with its material's program; else with the one in use.
    void drawRuns(RunRange range, bool lit) const;
};

void Renderer::Impl::makeSceneObjects() {
    if (!world) world = std::make_unique<World>(preset, software);
}

void Renderer::Impl::gather(const Runtime& runtime) {
    opaque.clear();
    translucent.clear();
    cameras.clear();
    for (const Scene* scene : runtime.loadedScenes())
        for (const auto& root : scene->roots()) visit(*root);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraView& a, const CameraView& b) { return a.camera->depth < b.camera->depth; });
}

// Walks down the active part of the tree; an object's world pose is worked
// out only when it has something to draw or see with.
void Renderer::Impl::visit(const Object& object) {
    if (!object.activeSelf()) return;
    bool posed = false;
    Pose pose;
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        const auto* shape = dynamic_cast<const Shape*>(component.get());
        const auto* camera = shape ? nullptr : dynamic_cast<const Camera*>(component.get());
        if (!shape && !camera) continue;
        if (!posed) pose = worldPose(object.transform());
        posed = true;
        makeSceneObjects();
        if (shape) addShape(*shape, pose);
        else cameras.push_back({camera, pose, {}, {}});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) visit(*object.child(i));
}

void Renderer::Impl::addShape(const Shape& shape, const Pose& pose) {
    if (!world->meshes.find(shape.kind)) return;
    const Vec3 scale = scaled(pose.scale, shapeScale(shape));
    const std::array<float, 4> surface{static_cast<float>(shape.surface), std::abs(scale.x), std::abs(scale.y),
                                       std::abs(scale.z)};
    DrawItem item{{modelMatrix(pose, scale), normalMatrix(pose.rotation, scale), shape.color, surface},
                  shape.kind, shape.surface, scale.x * scale.y * scale.z < 0, pose.position, 0, scale.length() * 0.5f,
                  castsShadow(shape), drawOrder(shape.surface)};
    if (isTranslucent(shape)) {
        item.instance.color.a *= kTranslucentAlpha;
        translucent.push_back(item);
    } else {
        opaque.push_back(item);
    }
}

// Every camera gets the runs of what it sees: its opaque shapes grouped
// for few draw calls, its translucent ones back to front. The shadow map
// gets the casters in its square.
void Renderer::Impl::buildInstances(int width, int height) {
    instances.clear();
    runs.clear();
    casters.clear();
    if (shadowRedrawn)
        for (const DrawItem& item : opaque)
            if (item.castsShadow && world->shadow.covers(item.centre, item.radius)) casters.push_back(item);
    casterRuns = appendRuns(casters);
    for (CameraView& view : cameras) {
        const Viewport viewport = viewportOf(*view.camera, width, height);
        if (viewport.width == 0 || viewport.height == 0) continue;
        const Frustum frustum(projectionOf(*view.camera, viewport) * viewMatrix(view.pose), view.pose.position,
                              sightOf(*view.camera));
        const Vec3 forward = view.pose.rotation * Vec3{0, 0, 1};
        seen.clear();
        for (const DrawItem& item : opaque) {
            if (!frustum.sees(item.centre, item.radius)) continue;
            seen.push_back(item);
            seen.back().depth = dot(item.centre - view.pose.position, forward);
        }
        std::sort(seen.begin(), seen.end(), drawnBefore);
        view.opaqueRuns = appendRuns(seen);
        sortTranslucent(view);
        view.translucentRuns = appendRuns(translucent);
    }
}

// A perspective camera sees as far as the fog lets anything through.
float Renderer::Impl::sightOf(const Camera& camera) const {
    if (camera.orthographic) return kNoFog;
    return std::min(camera.farPlane, kFogEnd * sightShare);
}

RunRange Renderer::Impl::appendRuns(const std::vector<DrawItem>& items) {
    const std::size_t begin = runs.size();
    for (const DrawItem& item : items) {
        if (runs.size() == begin || !sameRun(runs.back(), item))
            runs.push_back({instances.size(), 0, item.mesh, item.surface, item.mirrored});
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
    glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, kHorizon.a);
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
    drawRuns(view.opaqueRuns, true);
    if (isPerspective(view)) drawSky(view, viewport);
    if (view.translucentRuns.begin == view.translucentRuns.end) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawRuns(view.translucentRuns, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Impl::setCameraUniforms(const CameraView& view, const Viewport& viewport) const {
    const Camera& camera = *view.camera;
    WorldFrame frame;
    frame.view = viewMatrix(view.pose);
    frame.projection = projectionOf(camera, viewport);
    frame.light = world->shadow.lightMatrix();
    frame.eye = view.pose.position;
    frame.towardsSun = normalized(kTowardsSun);
    frame.ambient = kAmbient;
    frame.fogColor = kHorizon;
    frame.shadowTexel = shadowsThisFrame ? 1.0f / static_cast<float>(world->shadow.texels()) : 0.0f;
    frame.fogStart = camera.orthographic ? kNoFog : kFogStart * sightShare;
    frame.fogEnd = camera.orthographic ? kNoFog * 2 : kFogEnd * sightShare;
    world->programs.setFrame(frame);
}

// The camera the player mostly looks through: the last perspective one
// that fills the window, else the last perspective one.
const CameraView* Renderer::Impl::mainCamera(int width, int height) const {
    const CameraView* found = nullptr;
    for (const CameraView& view : cameras) {
        if (!isPerspective(view)) continue;
        if (!found || coversWindow(viewportOf(*view.camera, width, height), width, height)) found = &view;
    }
    return found;
}

void Renderer::Impl::aimShadow(int width, int height) {
    const CameraView* main = mainCamera(width, height);
    const bool had = shadowsThisFrame;
    shadowsThisFrame = main && shadowsWanted();
    ++frameNumber;
    shadowRedrawn = shadowsThisFrame && (!had || frameNumber % kShadowInterval == 0 || world->shadow.texels() != shadowQuality.texels);
    if (!shadowRedrawn) return;
    world->shadow.resize(shadowQuality.texels, shadowQuality.reach);
    Vec3 ahead = main->pose.rotation * Vec3{0, 0, 1};
    ahead.y = 0;
    world->shadow.aim(main->pose.position + normalized(ahead) * (shadowQuality.reach * kShadowLead),
               normalized(kTowardsSun));
}

// Depth only, of the faces turned away from the sun: a lit face is never
// compared with itself, so it does not shadow itself in speckles.
void Renderer::Impl::drawShadowMap() const {
    world->shadow.beginDepthPass();
    world->depthProgram.use();
    ShaderProgram::set(world->depthLight, world->shadow.lightMatrix());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeBias, kShadowConstantBias);
    drawRuns(casterRuns, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Behind everything opaque: only where nothing was drawn does the far
// plane pass the depth test.
void Renderer::Impl::drawSky(const CameraView& view, const Viewport& viewport) const {
    world->skyProgram.use();
    ShaderProgram::set(world->skyUniforms.view, viewMatrix(view.pose));
    ShaderProgram::set(world->skyUniforms.projection, projectionOf(*view.camera, viewport));
    ShaderProgram::set(world->skyUniforms.towardsSun, normalized(kTowardsSun));
    ShaderProgram::set(world->skyUniforms.horizon, kHorizon);
    ShaderProgram::set(world->skyUniforms.zenith, kZenith);
    ShaderProgram::set(world->skyUniforms.clouds, WorldPrograms::kCloudUnit);
    ShaderProgram::set(world->skyUniforms.cloudPeriod, static_cast<float>(CloudTexture::kPeriod));
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, shaders::skyCorners(preset));
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::Impl::drawRuns(RunRange range, bool lit) const {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const Run& run = runs[i];
        if (lit && (i == range.begin || runs[i - 1].surface != run.surface)) world->programs.use(run.surface, shadowsThisFrame);
        const GpuMesh& mesh = *world->meshes.find(run.mesh);
        glBindVertexArray(mesh.vao);
        Meshes::pointInstances(instanceBuffer, run.first);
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
    impl_->shadowQuality = kShadowByQuality[index];
}

void Renderer::setShadows(Shadows choice) { impl_->shadowChoice = choice; }

// A software renderer shades every pixel on the processor: there the sun's
// shadows cost more frames than they are worth, unless the player asks.
bool Renderer::Impl::shadowsWanted() const {
    switch (shadowChoice) {
        case Shadows::Off: return false;
        case Shadows::On: return true;
        case Shadows::ByQuality: break;
    }
    return !software && shadowQuality.texels > 0;
}

std::string Renderer::describe() const {
    const Impl& r = *impl_;
    std::string text = "drawing with " + (r.name.empty() ? std::string("an unnamed renderer") : r.name);
    if (!r.software) return text + ": full materials, " + std::to_string(r.world ? r.world->target.samples() : sceneSamples(r.software)) + " samples a pixel";
    if (r.preset == GraphicsPreset::Plain)
        text += ", which draws on the processor, on " + std::to_string(usableCores()) +
                " cores (two or fewer): the plain preset (plain colours, a sky without clouds, no multisampling, ";
    else
        text += ", which draws on the processor: the frugal preset (plain materials, no multisampling, ";
    switch (r.shadowChoice) {
        case Shadows::On: return text + "shadows on as asked)";
        case Shadows::Off: return text + "no shadows)";
        case Shadows::ByQuality: break;
    }
    return text + "no shadows; --shadows turns them on)";
}

void Renderer::draw(const Runtime& runtime, int width, int height) {
    if (width <= 0 || height <= 0) return;
    Impl& r = *impl_;
    r.gather(runtime);
    if (!r.world) {  // nothing 3D seen yet: the screens draw over a clear window
        r.clearWindow(width, height);
        return;
    }
    r.aimShadow(width, height);
    if (!r.cameras.empty()) {
        r.buildInstances(width, height);
        r.uploadInstances();
    }
    if (r.shadowRedrawn) r.drawShadowMap();
    r.world->target.begin(width, height);
    r.clearWindow(width, height);
    if (r.cameras.empty()) {
        r.world->target.end();
        return;
    }
    r.world->shadow.bindTexture(GL_TEXTURE0 + WorldPrograms::kShadowUnit);
    r.world->programs.bindNoise();
    r.world->clouds.bind(GL_TEXTURE0 + WorldPrograms::kCloudUnit);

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
    r.world->target.end();
}

}  // namespace busrun
