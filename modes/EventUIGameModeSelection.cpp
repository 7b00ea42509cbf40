/*
 * Chooses between the window with an event and the one without by asking the live-ops manager's
 * two date checks each time it is shown. With no manager, or no current event, the window without
 * the event appears.
 */
#include "modes/EventUIGameModeSelection.h"

#include "modes/LiveOpsEventsManager.h"

namespace busrun {

void EventUIGameModeSelection::Show() {
    const LiveOpsEventsManager* events = LiveOpsEventsManager::instance.get();
    const bool running = events && events->ShouldEventBegin() && !events->DidEventEnd();
    if (!running) {
        setActive(m_WindowWithoutEvent, true);
        return;
    }
    setActive(m_WindowWithEvent, true);
    setActive(m_ButtonEventReady, true);
    // The event is known to be running at this point, so the ended button is switched off.
    setActive(m_ButtonEventEnded, false);
}

void EventUIGameModeSelection::describe(Describe<EventUIGameModeSelection>& d) {
    describeScreen(d);
    d.field("m_WindowWithEvent", &EventUIGameModeSelection::m_WindowWithEvent)
        .field("m_WindowWithoutEvent", &EventUIGameModeSelection::m_WindowWithoutEvent)
        .field("m_ButtonEventReady", &EventUIGameModeSelection::m_ButtonEventReady)
        .field("m_ButtonEventEnded", &EventUIGameModeSelection::m_ButtonEventEnded);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EventUIGameModeSelection)
