#pragma once
// The GLSL sources of the renderer's programs: the world's surfaces with
// their painted materials, sunlight and shadow; the depth-only pass that
// fills the sun's shadow map; and the sky behind everything.

namespace busrun::shaders {

// Both without their first lines: "#version 330 core", "#define SURFACE n"
// (n a Shape::Surface), "#define FRUGAL f" and "#define SHADOWS s" (f, s 0
// or 1) go before them.
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace busrun::shaders
