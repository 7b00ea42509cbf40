#include "frontend/CloudTexture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/GreyTexture.h"

namespace busrun {

namespace {

// A layer: noise that many lattice cells across one unit, moved by an offset.
struct Layer {
    float scale;
    float offset;
    float weight;
};
// Each layer's cells fit the period a whole number of times (20, 46 and 102
// cells), so the square's edges meet.
constexpr std::array<Layer, 3> kLayers{{{1.0f, 0.0f, 0.55f}, {2.3f, 5.0f, 0.3f}, {5.1f, 9.0f, 0.15f}}};

// A lattice point's random value in [0, 1), the same every run.
float latticeValue(int x, int y, int layer) {
    auto h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
             static_cast<std::uint32_t>(layer) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65536.0f;
}

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise whose lattice wraps after `cells` cells.
float wrappedNoise(float x, float y, int cells, int layer) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto wrap = [cells](float v) { return ((static_cast<int>(v) % cells) + cells) % cells; };
    const int x0 = wrap(fx), y0 = wrap(fy), x1 = (x0 + 1) % cells, y1 = (y0 + 1) % cells;
    const float u = smooth(x - fx), v = smooth(y - fy);
    const float bottom = latticeValue(x0, y0, layer) + (latticeValue(x1, y0, layer) - latticeValue(x0, y0, layer)) * u;
    const float top = latticeValue(x0, y1, layer) + (latticeValue(x1, y1, layer) - latticeValue(x0, y1, layer)) * u;
    return bottom + (top - bottom) * v;
}

}  // namespace

std::vector<std::uint8_t> CloudTexture::cover() {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kTexels * kTexels));
    for (int row = 0; row < kTexels; ++row)
        for (int column = 0; column < kTexels; ++column) {
            const float x = (static_cast<float>(column) + 0.5f) / kTexelsPerUnit;
            const float y = (static_cast<float>(row) + 0.5f) / kTexelsPerUnit;
            float c = 0;
            for (std::size_t i = 0; i < kLayers.size(); ++i) {
                const Layer& l = kLayers[i];
                const int cells = static_cast<int>(std::lround(l.scale * kPeriod));
                c += l.weight * wrappedNoise(x * l.scale + l.offset, y * l.scale + l.offset, cells,
                                             static_cast<int>(i));
            }
            texels[static_cast<std::size_t>(row * kTexels + column)] =
                static_cast<std::uint8_t>(std::clamp(c * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    return texels;
}

CloudTexture::CloudTexture() : texture_(makeGreyTexture(kTexels, cover())) {}

CloudTexture::~CloudTexture() { glDeleteTextures(1, &texture_); }

void CloudTexture::bind(GLenum unit) const {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace busrun
