/*
 * On enable, has the facade renew the banner and, if isInterstitial is set, asks the mediation
 * manager directly for an interstitial, which therefore does not need the facade.
 */
#include "ads/BannerInterstitialCall.h"

#include "ads/TarvikAdsManager.h"
#include "ads/ZentivoAds.h"

namespace busrun {

void BannerInterstitialCall::onEnable() {
    if (ZentivoAds* facade = ZentivoAds::Instance()) {
        facade->HideBanner();
        facade->ShowSmartBanner(kBannerCode);
    }
    if (!isInterstitial) return;
    if (TarvikAdsManager* manager = TarvikAdsManager::instance.get()) manager->showInterstitialAd();
}

void BannerInterstitialCall::onDisable() {
    if (ZentivoAds* facade = ZentivoAds::Instance()) facade->HideBanner();
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(BannerInterstitialCall)
