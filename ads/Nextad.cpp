/*
 * Has the facade hide the banner, request an interstitial and then bring the banner back, in that
 * order.
 */
#include "ads/Nextad.h"

#include "ads/ZentivoAds.h"

namespace busrun {

void Nextad::onEnable() {
    ZentivoAds* facade = ZentivoAds::Instance();
    if (!facade) return;
    facade->HideBanner();
    facade->ShowInterstitial(kInterstitialCode);
    facade->ShowSmartBanner(kBannerCode);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Nextad)
