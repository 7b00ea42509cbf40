/*
 * Passes ad calls on to the TarvikAdsManager registered at that moment and opens the two
 * configured links through the runtime. Callers reach the forwarder through find() or the shared
 * instance, which awake() or find() fills. The manager is looked up afresh in each ad call, so
 * with none registered the call does nothing and the caller is not told.
 */
#include "ads/AdsForwarder.h"

#include "ads/TarvikAdsManager.h"
#include "platform/LongLived.h"
#include "platform/Runtime.h"

namespace busrun {

// The scene search runs only while instance is empty, for example when a caller comes before this
// object's awake(). A forwarder found that way is registered and kept across scene loads, so later
// calls return at the first line.
AdsForwarder* AdsForwarder::find(Runtime& runtime) {
    if (AdsForwarder* live = instance.get()) return live;
    if (AdsForwarder* found = runtime.findComponent<AdsForwarder>()) {
        instance = Ref<AdsForwarder>(found);
        runtime.dontDestroyOnLoad(found->object());
    }
    return instance.get();
}

void AdsForwarder::awake() { keepFirst(instance, *this); }

void AdsForwarder::showBannerAd() {
    if (auto* manager = TarvikAdsManager::instance.get()) manager->showBannerAd();
}

void AdsForwarder::hideBannerAd() {
    if (auto* manager = TarvikAdsManager::instance.get()) manager->hideBannerAd();
}

void AdsForwarder::showInterstitialAd() {
    if (auto* manager = TarvikAdsManager::instance.get()) manager->showInterstitialAd();
}

void AdsForwarder::showRewardedVideoAd() {
    if (auto* manager = TarvikAdsManager::instance.get()) manager->showRewardedVideoAd();
}

void AdsForwarder::openRateUsLink() { runtime().links().open(rateUsLink, runtime().log()); }

void AdsForwarder::openMoreAppsLink() { runtime().links().open(moreAppsLink, runtime().log()); }

void AdsForwarder::describe(Describe<AdsForwarder>& d) {
    d.field("rateUsLink", &AdsForwarder::rateUsLink)
        .field("moreAppsLink", &AdsForwarder::moreAppsLink)
        .operation("showBannerAd", &AdsForwarder::showBannerAd)
        .operation("hideBannerAd", &AdsForwarder::hideBannerAd)
        .operation("showInterstitialAd", &AdsForwarder::showInterstitialAd)
        .operation("showRewardedVideoAd", &AdsForwarder::showRewardedVideoAd)
        .operation("openRateUsLink", &AdsForwarder::openRateUsLink)
        .operation("openMoreAppsLink", &AdsForwarder::openMoreAppsLink);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(AdsForwarder)
