/*
 * Limits quality levels to the preset list and records resolution requests.
 */
#include "platform/Device.h"

#include <algorithm>

namespace busrun {

void Device::setQualityLevel(int level) {
    qualityLevel = std::clamp(level, 0, static_cast<int>(qualityNames.size()) - 1);
}

void Device::setResolution(int width, int height, bool full) {
    if (width <= 0 || height <= 0) return;
    screenWidth = width;
    screenHeight = height;
    fullscreen = full;
    // Repeating the current size still counts as a new request.
    ++resolutionRequests;
}

}  // namespace busrun
