/*
 * Starts the ad requests and the switch-off as separate timers on each enable, and asks for a
 * banner again on disable.
 */
#include "ads/Newearlyloading.h"

#include "ads/PanelHelpers.h"
#include "ads/ZentivoAds.h"

namespace busrun {

void Newearlyloading::onEnable() {
    panels::setAllActive(popups, false);
    startRoutine(loadads());
    startRoutine(off());
}

// Also reached through off(): switching the object off disables this component, so the closing
// banner is requested at about 7 seconds even if nobody closes the panel.
void Newearlyloading::onDisable() {
    if (ZentivoAds* facade = ZentivoAds::Instance()) facade->ShowSmartBanner(kClosingBannerCode);
}

Routine Newearlyloading::loadads() {
    co_await WaitRealSeconds{kAdsAfterSeconds};
    if (ZentivoAds* facade = ZentivoAds::Instance()) {
        facade->ShowInterstitial(scint);
        facade->ShowSmartBanner(scbanner);
    }
}

Routine Newearlyloading::off() {
    co_await WaitRealSeconds{kOffAfterSeconds};
    object().setActive(false);
}

void Newearlyloading::describe(Describe<Newearlyloading>& d) {
    d.field("popups", &Newearlyloading::popups)
        .field("scbanner", &Newearlyloading::scbanner)
        .field("scint", &Newearlyloading::scint);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Newearlyloading)
