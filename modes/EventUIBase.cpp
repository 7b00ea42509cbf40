/*
 * Sets a screen's title and shows or hides it; closing tells the listeners first, before the
 * screen is switched off.
 */
#include "modes/EventUIBase.h"

#include "platform/Object.h"

namespace busrun {

void EventUIBase::SetEventTitle(std::string title) {
    if (Text* text = m_EventTitle.get()) text->text = std::move(title);
}

void EventUIBase::Show() { object().setActive(true); }

void EventUIBase::CloseWindow() {
    if (OnCloseWindow.hasSubscribers()) OnCloseWindow.raise();
    object().setActive(false);
}

}  // namespace busrun
