#pragma once
// How richly the world is drawn, chosen once from the graphics driver and
// the processor cores the game may run on.

#include <string_view>

namespace busrun {

enum class GraphicsPreset {
    Full,    // a graphics card: every material's full form, multisampling, shadows
    Frugal,  // a software renderer: the materials' cheaper forms, light at the corners
    Plain,   // a software renderer on two cores or fewer: plain colours, no clouds
};

// rendererName as the driver gives it (GL_RENDERER); cores the process may use.
GraphicsPreset choosePreset(std::string_view rendererName, int cores);

// The cores this process may run on: its affinity, which the software
// renderer's drawing threads keep to as well.
int usableCores();

}  // namespace busrun
