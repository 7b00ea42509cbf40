/*
 * Checks the two causes of failure against the game manager and the countdown, at once on enabling
 * and then each frame, switches each button to match and centres the shown ones in a row. No
 * result is kept between frames, so a change of cause shows at the next update.
 */
#include "level/ReviveButtons.h"

#include <vector>

#include "level/GameManagerU.h"
#include "level/ShowHide.h"
#include "level/levelTimer.h"
#include "platform/ui/UiRect.h"

namespace busrun {

void ReviveButtons::onEnable() { offerWhatHelps(); }

void ReviveButtons::update() { offerWhatHelps(); }

void ReviveButtons::offerWhatHelps() {
    const GameManagerU* gm = GameManagerU::instance.get();
    const levelTimer* timer = countdown.get();
    const bool fuelHelps = gm && gm->tankEmpty();
    const bool timeHelps = timer && timer->timedOut();
    setActive(fuelRevive, fuelHelps);
    setActive(timeRevive, timeHelps);

    std::vector<Object*> shown;
    if (fuelHelps && fuelRevive) shown.push_back(fuelRevive.get());
    if (timeHelps && timeRevive) shown.push_back(timeRevive.get());
    // size() is unsigned, so for an empty list the size() - 1 below would wrap round to a huge
    // number.
    if (shown.empty()) return;
    // Centres the row on offset 0: two buttons start at -280 * 1 / 2 = -140 and the second lands
    // on 140, while a lone one gets 0.
    const float first = -kSpacing * static_cast<float>(shown.size() - 1) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (auto* rect = shown[i]->get<UiRect>()) rect->offsetX = first + kSpacing * static_cast<float>(i);
}

void ReviveButtons::describe(Describe<ReviveButtons>& d) {
    d.field("fuelRevive", &ReviveButtons::fuelRevive)
     .field("timeRevive", &ReviveButtons::timeRevive)
     .field("countdown", &ReviveButtons::countdown);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(ReviveButtons)
