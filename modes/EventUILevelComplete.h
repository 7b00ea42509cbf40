#pragma once
// The popup over a finished event level, titled with the event, whose
// collect button takes the level's points to the menu.

#include "modes/EventUIBase.h"

namespace busrun {

class EventUILevelComplete : public Behaviour<EventUILevelComplete, EventUIBase> {
public:
    static constexpr const char* kClassName = "EventUILevelComplete";

    Event<> OnCollect;

    void ClickCollect() {
        if (OnCollect.hasSubscribers()) OnCollect.raise();
    }

    unsigned framePhases() const override { return 0; }
    static void describe(Describe<EventUILevelComplete>& d) {
        describeScreen(d);
        d.operation("ClickCollect", &EventUILevelComplete::ClickCollect);
    }
};

}  // namespace busrun
