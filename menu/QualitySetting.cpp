/*
 * Sets the quality level once at start; the limits are inclusive, so 2048 MB gives 1 and 2049 MB
 * gives 2.
 */
#include "menu/QualitySetting.h"

#include "platform/Runtime.h"

namespace busrun {

int QualitySetting::levelFor(int memoryMB) {
    if (memoryMB <= 1024) return 0;
    if (memoryMB <= 2048) return 1;
    if (memoryMB <= 3072) return 2;
    return 3;
}

void QualitySetting::start() {
    Device& device = runtime().device();
    device.setQualityLevel(levelFor(device.systemMemoryMB));
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(QualitySetting)
