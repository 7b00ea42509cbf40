#pragma once
// What the name a graphics driver gives itself (GL_RENDERER) tells about it.

#include <string_view>

namespace busrun {

// True for the drivers that shade every pixel on the processor: Mesa's
// llvmpipe, softpipe and swrast, and SwiftShader.
bool drawsOnProcessor(std::string_view rendererName);

}  // namespace busrun
