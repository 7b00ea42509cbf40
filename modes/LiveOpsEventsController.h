#pragma once
// Watches the current live-ops event's dates: at its start it marks the
// event started on this device when it is running, and every frame it marks
// the event ended once the end date has passed on a device that saw it
// start. Long-lived; the first copy stays.

#include "platform/Reflect.h"

namespace busrun {

class LiveOpsEventsManager;

class LiveOpsEventsController : public Behaviour<LiveOpsEventsController> {
public:
    static constexpr const char* kClassName = "LiveOpsEventsController";
    static inline Ref<LiveOpsEventsController> instance;

    Ref<LiveOpsEventsManager> manager;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    unsigned framePhases() const override { return kUpdate; }

    static void describe(Describe<LiveOpsEventsController>& d);
};

}  // namespace busrun
