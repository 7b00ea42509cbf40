/*
 * Compiles the same two world sources once for each pairing of shadow setting and surface number,
 * varying only the defines put in front. Programs and their uniform locations sit at equal indices
 * in two vectors. Each frame setFrame loads the shared values first; they stay stored in the
 * programs, so use() can then switch between them without sending anything again.
 */
#include "frontend/WorldPrograms.h"

#include <cstdint>
#include <string>

#include "frontend/GreyTexture.h"
#include "frontend/WorldShaders.h"

namespace busrun {

namespace {

// Counts on Metal being the last enumerator: a surface added after it would get no program and be
// drawn as surface 0.
constexpr int kSurfaceCount = static_cast<int>(Shape::Surface::Metal) + 1;
constexpr int kNoiseTexels = 256;  // as the shaders' kNoiseSize
constexpr std::uint32_t kNoiseSeed = 1234567;

// The lines every world source starts with: the version and the variant.
std::string preamble(int surface, GraphicsPreset preset, bool shadows) {
    // GLSL wants the version line ahead of everything but comments and blanks, so it leads and the
    // defines follow.
    return "#version 330 core\n#define SURFACE " + std::to_string(surface) + "\n" + shaders::presetDefines(preset) +
           "#define SHADOWS " + (shadows ? "1" : "0") + "\n";
}

// A fixed sequence of random bytes, the same every run: the town's
// patterns do not change between runs.
std::vector<std::uint8_t> noiseTexels() {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kNoiseTexels * kNoiseTexels));
    std::uint32_t state = kNoiseSeed;
    for (auto& t : texels) {
        // One xorshift step. A state of 0 would stay 0 for good, so the seed must not be 0.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        t = static_cast<std::uint8_t>(state >> 24);
    }
    return texels;
}

}  // namespace

WorldPrograms::WorldPrograms(GraphicsPreset preset) {
    for (const bool shadows : {false, true})
        for (int surface = 0; surface < kSurfaceCount; ++surface) {
            const std::string head = preamble(surface, preset, shadows);
            const std::string vertex = head + shaders::kWorldVertex;
            const std::string fragment = head + shaders::kWorldFragment;
            auto program = std::make_unique<ShaderProgram>(vertex.c_str(), fragment.c_str());
            const ShaderProgram& p = *program;
            // Filled by position, so the order must match the fields of Uniforms; all are GLint,
            // and a swap would compile unnoticed.
            uniforms_.push_back({p.location("uView"), p.location("uProjection"), p.location("uLight"),
                                 p.location("uTowardsSun"), p.location("uAmbient"), p.location("uFogColor"),
                                 p.location("uFogRange"), p.location("uEye"), p.location("uShadowMap"),
                                 p.location("uNoise"), p.location("uShadowTexel")});
            programs_.push_back(std::move(program));
        }
    noise_ = makeGreyTexture(kNoiseTexels, noiseTexels());
}

WorldPrograms::~WorldPrograms() { glDeleteTextures(1, &noise_); }

void WorldPrograms::setFrame(const WorldFrame& f) const {
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        programs_[i]->use();
        const Uniforms& u = uniforms_[i];
        ShaderProgram::set(u.view, f.view);
        ShaderProgram::set(u.projection, f.projection);
        ShaderProgram::set(u.light, f.light);
        ShaderProgram::set(u.towardsSun, f.towardsSun);
        ShaderProgram::set(u.ambient, f.ambient);
        ShaderProgram::set(u.fogColor, f.fogColor);
        ShaderProgram::set(u.fogRange, f.fogStart, f.fogEnd);
        ShaderProgram::set(u.eye, f.eye);
        ShaderProgram::set(u.shadowMap, kShadowUnit);
        ShaderProgram::set(u.noise, kNoiseUnit);
        ShaderProgram::set(u.shadowTexel, f.shadowTexel);
    }
    glUseProgram(0);
}

void WorldPrograms::use(Shape::Surface surface, bool shadows) const {
    auto index = static_cast<std::size_t>(surface);
    // A negative value turns into a huge unsigned one, so this single test catches both ends.
    if (index >= static_cast<std::size_t>(kSurfaceCount)) index = 0;
    // Programs without shadows were built first: surface 2 is at 2, and with shadows at
    // kSurfaceCount + 2.
    programs_[shadows ? index + kSurfaceCount : index]->use();
}

void WorldPrograms::bindNoise() const {
    // Going back to unit 0 keeps later texture binds from replacing the noise.
    glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace busrun
