/*
 * Switches the popup off again on enable if a saved purchase already covers its offer.
 */
#include "ads/Forpopupoffpermanent.h"

#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {

void Forpopupoffpermanent::onEnable() {
    if (offerTaken()) object().setActive(false);
}

// Each scene flag makes its own saved key count: with only AllLevels set, a saved RemoveAds of 1
// does not close the popup. BoughtTenThousandCoinss has no such flag and closes it in every
// configuration.
bool Forpopupoffpermanent::offerTaken() const {
    const SavedSettings& saved = runtime().settings();
    auto set = [&saved](const char* key) { return saved.getInt(key) == 1; };
    return (RemoveAds && set(keys::RemoveAds)) || (UnlockEveryThing && set(keys::UnlockAll)) ||
           (UnlockAllBus && set(keys::PlayerLocksssss)) || (AllLevels && set(keys::LevelsUnlock)) ||
           set(keys::BoughtTenThousandCoinss);
}

void Forpopupoffpermanent::describe(Describe<Forpopupoffpermanent>& d) {
    d.field("RemoveAds", &Forpopupoffpermanent::RemoveAds)
        .field("UnlockEveryThing", &Forpopupoffpermanent::UnlockEveryThing)
        .field("UnlockAllBus", &Forpopupoffpermanent::UnlockAllBus)
        .field("AllLevels", &Forpopupoffpermanent::AllLevels);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Forpopupoffpermanent)
