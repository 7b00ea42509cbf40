/*
 * Sends the same banner request from three triggers: enable, a load event and a per-frame wait.
 */
#include "ads/Oneee.h"

#include <exception>

#include "ads/TarvikAdsManager.h"
#include "ads/ZentivoAds.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {

void Oneee::onEnable() {
    loadedSubscription_ = runtime().sdk().mediation.bannerLoadSucceeded.subscribe([this] { showBanner(); });
    showBanner();
}

void Oneee::start() { startRoutine(waitForBanner()); }

void Oneee::onDisable() {
    // The callback holds a bare this; onEnable() subscribes again at the next show.
    loadedSubscription_.reset();
}

Routine Oneee::waitForBanner() {
    for (;;) {
        // Looked up again each frame, because the manager may register after this panel starts.
        const TarvikAdsManager* manager = TarvikAdsManager::instance.get();
        if (manager && manager->isBannerAvailable) break;
        co_await NextFrame{};
    }
    showBanner();
}

void Oneee::showBanner() {
    // A standard exception from the facade is logged here so that it does not escape into the load
    // event or the routine.
    try {
        if (ZentivoAds* facade = ZentivoAds::Instance()) facade->ShowSmartBanner(kBannerCode);
    } catch (const std::exception& e) {
        runtime().log().line(std::string("Oneee: ") + e.what());
    }
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Oneee)
