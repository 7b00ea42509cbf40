#pragma once
// The resolution policy of devices with 2048 MB or less: the frame-rate
// watcher on the same object runs, the object lives on through scene
// changes, and every low-memory warning shrinks the resolution to 80 %.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class LowMemory : public Behaviour<LowMemory> {
public:
    static constexpr const char* kClassName = "LowMemory";
    static constexpr int kPolicyUpToMB = 2048;

    void start() override;
    void onDestroy() override;

    static void describe(Describe<LowMemory>&) {}

private:
    void shrink();

    Subscription warningSubscription_;
};

}  // namespace busrun
