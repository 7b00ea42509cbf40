/*
 * Passes the start click on to the subscribers of OnClickStart and puts the event's picture into
 * the popup.
 */
#include "modes/EventUIStart.h"

namespace busrun {

void EventUIStart::StartEvent() {
    if (OnClickStart.hasSubscribers()) OnClickStart.raise();
}

void EventUIStart::SetEventImage(std::shared_ptr<const Picture> image) {
    Image* shown = m_Image.get();
    if (!shown) return;
    if (image) shown->picture = std::move(image);
    // Made opaque even when no picture came, so the one the image already holds is shown.
    shown->color.a = 1;
}

void EventUIStart::describe(Describe<EventUIStart>& d) {
    describeScreen(d);
    d.field("m_Image", &EventUIStart::m_Image)
        .field("m_Start", &EventUIStart::m_Start)
        .field("m_Close", &EventUIStart::m_Close)
        .operation("StartEvent", &EventUIStart::StartEvent);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EventUIStart)
