/*
 * Moves the current event's saved flags to started and ended by the manager's date checks. The
 * manager is looked up once, in start(), so it has to be registered by then for update() to do
 * anything.
 */
#include "modes/LiveOpsEventsController.h"

#include "modes/LiveOpsEventsManager.h"
#include "platform/LongLived.h"

namespace busrun {

void LiveOpsEventsController::awake() { keepFirst(instance, *this); }

void LiveOpsEventsController::onDestroy() {
    if (instance.is(this)) instance.reset();
}

void LiveOpsEventsController::start() {
    // A surplus copy leaves its manager reference empty, which also keeps its update() idle.
    if (!instance.is(this)) return;
    manager = LiveOpsEventsManager::instance;
    LiveOpsEventsManager* m = manager.get();
    if (m && m->GetCurrentCampain() && m->ShouldEventBegin() && !m->DidEventEnd()) m->ShowStartedPopup();
}

void LiveOpsEventsController::update() {
    LiveOpsEventsManager* m = manager.get();
    if (!m || !m->GetCurrentCampain()) return;
    // Once EndEvent has saved the flag, EventHasEnded stops this from running again every frame.
    if (m->DidEventEnd() && !m->EventHasEnded() && m->EventHasStarted()) m->EndEvent();
}

void LiveOpsEventsController::describe(Describe<LiveOpsEventsController>& d) {
    d.field("instance", &instance).field("manager", &LiveOpsEventsController::manager);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(LiveOpsEventsController)
