/*
 * Decides once, at start, by the device's memory whether the resolution policy applies, and if so
 * listens for low-memory warnings until the object is destroyed.
 */
#include "menu/LowMemory.h"

#include <cmath>

#include "menu/QualitySettingsAdjusterScript.h"
#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr float kShrink = 0.8f;
}  // namespace

void LowMemory::start() {
    Device& device = runtime().device();
    auto* watcher = object().get<QualitySettingsAdjusterScript>();
    if (device.systemMemoryMB > kPolicyUpToMB) {
        if (watcher) watcher->setEnabled(false);
        return;
    }
    if (watcher) watcher->setEnabled(true);
    // The warning subscription belongs to this object, so it has to survive scene changes for
    // later warnings to be heard.
    runtime().dontDestroyOnLoad(object());
    if (!warningSubscription_) warningSubscription_ = device.lowMemory.subscribe([this] { shrink(); });
}

void LowMemory::shrink() {
    Device& device = runtime().device();
    // Both sides are rounded down: 1366 by 768 becomes 1092 by 614.
    device.setResolution(static_cast<int>(std::floor(static_cast<float>(device.screenWidth) * kShrink)),
                         static_cast<int>(std::floor(static_cast<float>(device.screenHeight) * kShrink)), false);
}

void LowMemory::onDestroy() {
    warningSubscription_.reset();
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(LowMemory)
