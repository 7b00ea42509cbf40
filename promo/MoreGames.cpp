/*
 * Connects the button on its own object to the ad service's page of more games.
 */
#include "promo/MoreGames.h"

#include "ads/ZentivoAds.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"

namespace busrun {

void MoreGames::start() {
    Ref<MoreGames> self(this);
    if (Button* button = object().get<Button>()) button->bind([self] {
        if (MoreGames* me = self.get()) me->MoreAppsButton();
    });
}

void MoreGames::MoreAppsButton() {
    // Without an ad service instance the click does nothing.
    if (ZentivoAds* facade = ZentivoAds::Instance()) facade->MoreApps();
}

void MoreGames::describe(Describe<MoreGames>& d) { d.operation("MoreAppsButton", &MoreGames::MoreAppsButton); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(MoreGames)
