#pragma once
// A menu button that starts an event level at once: a random level of the
// event's range with the first bus, through the main menu's route into the
// level scene.

#include "platform/Reflect.h"

namespace busrun {

class EventsPlayButton : public Behaviour<EventsPlayButton> {
public:
    static constexpr const char* kClassName = "EventsPlayButton";
    static constexpr int kFirstLevel = 3;
    static constexpr int kLastLevel = 30;

    void onButtonClick();
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<EventsPlayButton>& d) {
        d.operation("onButtonClick", &EventsPlayButton::onButtonClick);
    }
};

}  // namespace busrun
