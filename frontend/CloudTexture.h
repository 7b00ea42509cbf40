#pragma once
// The sky's clouds as a square of cover values, worked out once: three
// layers of value noise, each finer and fainter than the one before, that
// repeat seamlessly so the sky can tile the square across its whole dome.
// A pixel of sky then costs one lookup instead of the noise itself.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace busrun {

class CloudTexture {
public:
    // How many units of the sky's cloud plane the square spans before it repeats.
    static constexpr int kPeriod = 20;
    static constexpr int kTexelsPerUnit = 16;
    static constexpr int kTexels = kPeriod * kTexelsPerUnit;

    // The cover values, row by row, 0 (clear) to 255 (thick); no OpenGL needed.
    static std::vector<std::uint8_t> cover();

    // Needs a current OpenGL 3.3 core context for its whole life.
    CloudTexture();
    ~CloudTexture();
    CloudTexture(const CloudTexture&) = delete;
    CloudTexture& operator=(const CloudTexture&) = delete;

    void bind(GLenum unit) const;

private:
    GLuint texture_ = 0;
};

}  // namespace busrun
