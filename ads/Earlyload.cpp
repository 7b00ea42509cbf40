/*
 * Starts two independent timers on each enable: loadads() requests the ads and then chains off2()
 * for the icons, while off() counts down to the switch-off.
 */
#include "ads/Earlyload.h"

#include "ads/PanelHelpers.h"
#include "ads/ZentivoAds.h"

namespace busrun {

void Earlyload::onEnable() {
    panels::setAllActive(popups, false);
    startRoutine(loadads());
    startRoutine(off());
}

Routine Earlyload::loadads() {
    co_await WaitRealSeconds{kAdsAfterSeconds};
    if (ZentivoAds* facade = ZentivoAds::Instance()) {
        facade->ShowSmartBanner(sc);
        facade->ShowInterstitial(sc);
    }
    startRoutine(off2());
}

Routine Earlyload::off2() {
    // This wait starts when loadads() ends, so the icons come up about 1.0 + 1.5 = 2.5 seconds
    // after the panel shows.
    co_await WaitRealSeconds{kIconsAfterSeconds};
    panels::setAllActive(adicons, true);
}

Routine Earlyload::off() {
    co_await WaitRealSeconds{kOffAfterSeconds};
    object().setActive(false);
}

void Earlyload::describe(Describe<Earlyload>& d) {
    d.field("popups", &Earlyload::popups).field("sc", &Earlyload::sc).field("adicons", &Earlyload::adicons);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Earlyload)
