/*
 * Fills the popup with a reached prize's text, used as the title, and its icon.
 */
#include "modes/EventUIStepCompleted.h"

namespace busrun {

void EventUIStepCompleted::Init(const std::string& text, const PrizeIcon& icon) {
    SetEventTitle(text);
    if (Image* shown = m_Icon.get()) icon.putOn(*shown);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EventUIStepCompleted)
