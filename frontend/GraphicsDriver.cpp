/*
 * Searches the driver's name for known software renderers; a match anywhere counts, in exactly
 * this case.
 */
#include "frontend/GraphicsDriver.h"

namespace busrun {

bool drawsOnProcessor(std::string_view rendererName) {
    for (const std::string_view word : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (rendererName.find(word) != std::string_view::npos) return true;
    return false;
}

}  // namespace busrun
