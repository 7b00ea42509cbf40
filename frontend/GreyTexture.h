#pragma once
// A square of single-channel values as an OpenGL texture that repeats in
// both directions and blends between its texels: the noise the materials
// are painted with, the clouds of the sky.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace busrun {

// texels across and down; values row by row, texels * texels of them. The
// caller owns the texture. Needs a current OpenGL 3.3 core context.
GLuint makeGreyTexture(int texels, const std::vector<std::uint8_t>& values);

}  // namespace busrun
