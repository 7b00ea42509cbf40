/*
 * Registers one long-lived manager, starts the first banner request through KWDAdsManager and
 * routes later banner calls onward. Shows go to TarvikAdsManager, while hides go through
 * AdsForwarder. The shared adManager is filled by awake() or, if a caller comes earlier, by
 * sharedManager(). The saved RemoveAds flag is what blocks later shows.
 */
#include "ads/NerovaManager.h"

#include "ads/AdConsent.h"
#include "ads/AdsForwarder.h"
#include "ads/KWDAdsManager.h"
#include "ads/TarvikAdsManager.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"
#include "state/SavedKeys.h"

namespace busrun {

void NerovaManager::awake() {
    // The run's first banner request, once the player has given consent.
    AdConsent::whenGiven(*this, [this] { KWDAdsManager::InitializeAds(runtime()); });
    // sharedManager() may have registered this very object before its awake() ran. Without the
    // comparison with this, the manager would then destroy itself.
    if (NerovaManager* other = adManager.get(); other && other != this) {
        runtime().destroy(object());
        return;
    }
    adManager = Ref<NerovaManager>(this);
    keepAlive(*this);
    // Subscribed only after the duplicate check, and the callback holds a bare this, so
    // onDestroy() has to drop it.
    initialisedSubscription_ =
        runtime().sdk().appOpen.initializationComplete.subscribe([this] { isInitialized = true; });
}

void NerovaManager::onDestroy() {
    initialisedSubscription_.reset();
}

void NerovaManager::keepAlive(NerovaManager& manager) {
    manager.runtime().dontDestroyOnLoad(manager.object());
    manager.runtime().device().keepScreenOn = true;
}

// Does the same registration as awake() for a manager that has not woken yet, so both paths must
// go through keepAlive().
NerovaManager* NerovaManager::sharedManager(Runtime& runtime) {
    if (adManager) return adManager.get();
    if (NerovaManager* found = runtime.findComponent<NerovaManager>()) {
        adManager = Ref<NerovaManager>(found);
        keepAlive(*found);
    }
    return adManager.get();
}

void NerovaManager::log(Runtime& runtime, const std::string& msg) {
    runtime.log().line("KWD Plugin:: NerovaManager:: " + msg);
}

bool NerovaManager::areAdsRemoved() const { return runtime().settings().getInt(keys::RemoveAds) == 1; }

void NerovaManager::RemoveAds() {
    // The flag is saved before the banner is hidden, so a ShowBannerAdINGAME() call from here on
    // is refused.
    runtime().settings().setInt(keys::RemoveAds, 1);
    HideAllBannerAds();
}

void NerovaManager::HideAllBannerAds() {
    // Nothing is hidden when no forwarder exists, or when the forwarder has no mediation manager
    // to pass the call to.
    if (AdsForwarder* forwarder = AdsForwarder::find(runtime())) forwarder->hideBannerAd();
}

// Size and position are the mediation banner's own: smart, at the top.
void NerovaManager::ShowBannerAdINGAME(int, int) {
    if (areAdsRemoved()) return;
    if (TarvikAdsManager* manager = TarvikAdsManager::instance.get()) manager->showBannerAd();
}

void NerovaManager::describe(Describe<NerovaManager>& d) {
    d.field("isInitialized", &NerovaManager::isInitialized)
        .operation("RemoveAds", &NerovaManager::RemoveAds)
        .operation("HideAllBannerAds", &NerovaManager::HideAllBannerAds)
        .operation("ShowBannerAdINGAME", &NerovaManager::ShowBannerAdINGAME)
        .operation("HideBannerAdIngame", &NerovaManager::HideBannerAdIngame)
        .operation("HideAllBannerAds2", &NerovaManager::HideAllBannerAds2);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(NerovaManager)
