/*
 * Creates the objects that carry the live-ops manager and controller, and holds the process-wide
 * debug switch that the manager takes over at creation.
 */
#include "scenes/LiveOpsSetup.h"

#include "modes/LiveOpsEventsController.h"
#include "modes/LiveOpsEventsManager.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace busrun::scenes {

namespace {
bool& debugSwitch() {
    static bool on = false;
    return on;
}
}  // namespace

void setEventDebug(bool on) { debugSwitch() = on; }
bool eventDebug() { return debugSwitch(); }

void addLiveOpsEvents(Scene& scene) {
    Object& object = scene.create(LiveOpsEventsManager::kClassName);
    // Kept inactive so that m_Debug is set before the manager wakes. The switch is copied once, so
    // setEventDebug must come earlier.
    object.setActive(false);
    auto& manager = object.add<LiveOpsEventsManager>();
    // The shipped game runs the server's events, not the test event.
    manager.m_Debug = eventDebug();
    object.setActive(true);
}

void addLiveOpsController(Scene& scene) {
    scene.create(LiveOpsEventsController::kClassName).add<LiveOpsEventsController>();
}

}  // namespace busrun::scenes
