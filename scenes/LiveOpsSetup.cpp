#include "scenes/LiveOpsSetup.h"

#include "level/ServiceHooks.h"
#include "modes/LiveOpsEventsController.h"
#include "modes/LiveOpsEventsManager.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace busrun::scenes {

void addLiveOpsEvents(Scene& scene) {
    Object& object = scene.create(LiveOpsEventsManager::kClassName);
    object.setActive(false);
    auto& manager = object.add<LiveOpsEventsManager>();
    // The shipped game runs the server's events, not the test event.
    manager.m_Debug = false;
    object.setActive(true);
}

void installLiveOpsHooks() {
    // The level's event popup: its title and its collect button, answered by
    // whichever manager is the live one (none: no title, nothing collected).
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.eventTitle = [] {
        const LiveOpsEventsManager* events = LiveOpsEventsManager::instance.get();
        const LiveOpsEvent* event = events ? events->GetCurrentCampain() : nullptr;
        return event ? event->Event_title : std::string();
    };
    hooks.collectEvent = [] {
        if (LiveOpsEventsManager* events = LiveOpsEventsManager::instance.get()) events->CollectEvent();
    };
}

void addLiveOpsController(Scene& scene) {
    scene.create(LiveOpsEventsController::kClassName).add<LiveOpsEventsController>();
}

}  // namespace busrun::scenes
