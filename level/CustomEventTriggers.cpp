/*
 * Turns four life-cycle callbacks of a component into events: each override hands its own event to
 * one helper, which raises it only when something has subscribed.
 */
#include "level/CustomEventTriggers.h"

namespace busrun {

namespace {
void raiseIfConfigured(Event<>& e) {
    if (e.hasSubscribers()) e.raise();
}
}  // namespace

void CustomEventTriggers::awake() { raiseIfConfigured(OnAwakeEvent); }
void CustomEventTriggers::start() { raiseIfConfigured(OnStartEvent); }
void CustomEventTriggers::onEnable() { raiseIfConfigured(OnEnableEvent); }
void CustomEventTriggers::onDisable() { raiseIfConfigured(OnDisableEvent); }

void CustomEventTriggers::describe(Describe<CustomEventTriggers>& d) {
    // Tools see a listener count under each event's name, not the event itself.
    d.property("OnAwakeEvent", &CustomEventTriggers::awakeListeners)
     .property("OnStartEvent", &CustomEventTriggers::startListeners)
     .property("OnEnableEvent", &CustomEventTriggers::enableListeners)
     .property("OnDisableEvent", &CustomEventTriggers::disableListeners);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(CustomEventTriggers)
