#pragma once
// The GLSL sources of the renderer's programs: the world's surfaces with
// their painted materials, sunlight and shadow; the depth-only pass that
// fills the sun's shadow map; and the sky behind everything.

namespace busrun::shaders {

extern const char* const kWorldVertex;
// Without its first lines: "#version 330 core" and "#define SURFACE n"
// go before it, n a Shape::Surface.
extern const char* const kWorldFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace busrun::shaders
