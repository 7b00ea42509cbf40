#pragma once
// The event's start popup: its title and picture, a start button that leads
// to the day's round, and a close button.

#include <memory>

#include "modes/EventUIBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace busrun {

class EventUIStart : public Behaviour<EventUIStart, EventUIBase> {
public:
    static constexpr const char* kClassName = "EventUIStart";

    Event<> OnClickStart;
    Ref<Image> m_Image;
    Ref<Button> m_Start;
    Ref<Button> m_Close;

    void StartEvent();
    void SetEventImage(std::shared_ptr<const Picture> image);

    unsigned framePhases() const override { return 0; }
    static void describe(Describe<EventUIStart>& d);
};

}  // namespace busrun
