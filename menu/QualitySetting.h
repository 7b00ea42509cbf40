#pragma once
// Chooses the graphics quality preset from the device's memory size.

#include "platform/Reflect.h"

namespace busrun {

class QualitySetting : public Behaviour<QualitySetting> {
public:
    static constexpr const char* kClassName = "QualitySetting";

    // The preset for a memory size in MB: 0 up to 1024, 1 up to 2048, 2 up
    // to 3072, 3 above.
    static int levelFor(int memoryMB);

    void start() override;

    static void describe(Describe<QualitySetting>&) {}
};

}  // namespace busrun
