#pragma once
// The GLSL sources of the renderer's programs: the world's surfaces with
// their painted materials, sunlight and shadow; the depth-only pass that
// fills the sun's shadow map; and the sky behind everything.

#include <string>

#include "frontend/GraphicsPreset.h"

namespace busrun::shaders {

// "#define FRUGAL f" and "#define PLAIN p" (each 0 or 1) for the preset, a
// line each.
std::string presetDefines(GraphicsPreset preset);

// Both without their first lines: "#version 330 core", "#define SURFACE n"
// (n a Shape::Surface), the preset's defines and "#define SHADOWS s" (s 0
// or 1) go before them.
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The sky's sources want skyPreamble before them, and are drawn as
// skyCorners corners of triangles, with no vertex array of their own.
std::string skyPreamble(GraphicsPreset preset);
int skyCorners(GraphicsPreset preset);
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace busrun::shaders
