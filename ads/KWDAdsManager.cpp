/*
 * Static banner entry points that check the saved RemoveAds flag, log, and pass requests to the
 * mediation service or its manager.
 */
#include "ads/KWDAdsManager.h"

#include "ads/NerovaManager.h"
#include "ads/TarvikAdsManager.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"
#include "state/SavedKeys.h"

namespace busrun {

void KWDAdsManager::log(Runtime& runtime, const std::string& msg) { runtime.log().line("KWD Plugin::" + msg); }

// Logs its answer on every call, so calling it each frame would flood the log.
bool KWDAdsManager::areAdsRemoved(Runtime& runtime) {
    const bool removed = runtime.settings().getInt(keys::RemoveAds) == 1;
    log(runtime, removed ? "Ads are Hidden" : "Ads are NOT Hidden");
    return removed;
}

void KWDAdsManager::InitializeAds(Runtime& runtime) {
    log(runtime, "Initialize Calling");
    // A player who removed the ads sees no banner from the start.
    if (runtime.settings().getInt(keys::RemoveAds) != 1)
        runtime.sdk().mediation.loadBanner(BannerSize::Smart, BannerPosition::Top);
    log(runtime, "Initialize Called");
}

void KWDAdsManager::AdaptiveBanner_Loading(Runtime& runtime) {
    if (areAdsRemoved(runtime)) return;
    // Without a registered manager the request is dropped, not kept for later.
    if (TarvikAdsManager* manager = TarvikAdsManager::instance.get()) manager->showBannerAd();
}

void KWDAdsManager::HideBannerAdIngame(Runtime& runtime) {
    log(runtime, "HideBanner Called");
    // The result is not used; the remaining effect is that a NerovaManager found in the scenes
    // gets registered and kept alive.
    NerovaManager::sharedManager(runtime);
}

}  // namespace busrun
