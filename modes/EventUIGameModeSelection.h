#pragma once
// The mode selection window, in two looks: with the event running (its
// title and a ready event button) and without it.

#include "modes/EventUIBase.h"

namespace busrun {

class EventUIGameModeSelection : public Behaviour<EventUIGameModeSelection, EventUIBase> {
public:
    static constexpr const char* kClassName = "EventUIGameModeSelection";

    Ref<Object> m_WindowWithEvent;
    Ref<Object> m_WindowWithoutEvent;
    Ref<Object> m_ButtonEventReady;
    Ref<Object> m_ButtonEventEnded;

    // Picks the look; the window itself is opened by whoever shows it.
    void Show() override;

    unsigned framePhases() const override { return 0; }
    static void describe(Describe<EventUIGameModeSelection>& d);
};

}  // namespace busrun
