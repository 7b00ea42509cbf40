/*
 * Passes the game's ad calls on to AdsForwarder and turns a granted reward back into a payment.
 * ShowRewardedVideo() keeps its code in sc; onRewardedVideoCompleted() takes the code out and
 * dispatch() pays whoever registered for it in RewardReceivers. There is room for one code, so a
 * newer request replaces an older one. The static registered_ and created_ let Instance() find a
 * facade both after and before its awake().
 */
#include "ads/ZentivoAds.h"

#include <exception>

#include "ads/AdConsent.h"
#include "ads/AdsForwarder.h"
#include "ads/RewardReceivers.h"
#include "ads/TarvikAdsManager.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {
// Recorded at construction so that Instance() can find a facade whose awake() has not run yet.
ZentivoAds::ZentivoAds() { created_.push_back(Ref<ZentivoAds>(this)); }

ZentivoAds* ZentivoAds::Instance() {
    if (ZentivoAds* live = registered_.get()) return live;
    // References to facades that are gone read as empty and are dropped here, so the list does not
    // keep growing.
    std::erase_if(created_, [](const Ref<ZentivoAds>& r) { return !r; });
    // A duplicate turned away by awake() can still exist while its destruction is pending, so it
    // is passed over.
    for (const Ref<ZentivoAds>& r : created_)
        if (!r->object().destroyPending()) return r.get();
    return nullptr;
}

void ZentivoAds::awake() {
    // The first facade to wake stays; a later one takes its whole object down, not just this
    // component.
    if (ZentivoAds* first = registered_.get(); first && first != this) {
        runtime().destroy(object());
        return;
    }
    registered_ = Ref<ZentivoAds>(this);
}

void ZentivoAds::start() {
    // A duplicate awaiting destruction must not start the ad layer a second time.
    if (registered_.get() != this) return;
    log("ZentivoAds initialised");
    // The ad layer starts with the player's answer at the start-up gate, so
    // not before it. The value goes nowhere further: the mediation network
    // is started without one.
    AdConsent::whenGiven(*this, [this] {
        // Recorded before the ads-removed test, so the consent is kept for those players too.
        userConsent = true;
        if (adsRemoved()) return;
        log("Ad layer initialised, consent given");
    });
}

// ---- banners and interstitials ----

void ZentivoAds::ShowSmartBanner(int) {
    guarded("ShowSmartBanner", [this] {
        if (adsRemoved()) return;
        log("ShowSmartBanner");
        if (AdsForwarder* f = forwarder()) f->showBannerAd();
    });
}

void ZentivoAds::HideBanner() {
    guarded("HideBanner", [this] {
        if (adsRemoved()) return;
        log("HideBanner");
        if (AdsForwarder* f = forwarder()) f->hideBannerAd();
    });
}

void ZentivoAds::ShowInterstitial(int) {
    guarded("ShowInterstitial", [this] {
        if (adsRemoved()) return;
        log("ShowInterstitial");
        if (AdsForwarder* f = forwarder()) f->showInterstitialAd();
    });
}

void ZentivoAds::ShowNativeAd(Ref<Object>, int) {
    guarded("ShowNativeAd", [this] {
        if (adsRemoved()) return;
        // The game carries no native ads: the panel stays as the scene made it.
        log("ShowNativeAd");
    });
}

// ---- rewarded videos ----

void ZentivoAds::ShowRewardedVideo(int Scene_Index) {
    guarded("ShowRewardedVideo", [this, Scene_Index] {
        log("ShowRewardedVideo");
        // Stored before the call, because the answer can come within it: when no video is
        // available the manager reports that at once and sc goes back to 0. Storing it afterwards
        // would leave a dead code for the next video.
        sc = Scene_Index;
        if (AdsForwarder* f = forwarder()) f->showRewardedVideoAd();
    });
}

void ZentivoAds::LoadRewardedVideo(int) {
    guarded("LoadRewardedVideo", [this] {
        if (adsRemoved()) return;
        log("ShowRewardedVideo");
        if (AdsForwarder* f = forwarder()) f->showRewardedVideoAd();
    });
}

// Says yes for every code. Whether a video is really there is settled when one is requested, and a
// request without one ends in onRewardedVideoNotGranted().
bool ZentivoAds::IsRewardedVideoAvailable(int) { return true; }

void ZentivoAds::onRewardedVideoCompleted() {
    guarded("onRewardedVideoCompleted", [this] {
        log("onRewardedVideoCompleted");
        // Consumed before acting, so a reward asked for later straight from
        // the manager never repeats this one, even if acting fails.
        const int code = sc;
        // A receiver may also ask for another video while it is being paid; its new code then
        // stays, since sc is not touched after dispatch().
        sc = 0;
        dispatch(code);
    });
}

void ZentivoAds::dispatch(int code) {
    // Other codes, among them the 0 that means none is pending, pay nothing. If the screen for a
    // known code has gone, pay() finds no receiver and the reward lapses.
    if (code == kMoveOnCode || code == kReviveCode || code == kMenuCoinsCode) RewardReceivers::pay(code);
}

void ZentivoAds::onRewardedVideoAdCompleted() {
    guarded("onRewardedVideoAdCompleted", [this] {
        if (adsRemoved() || sc != kMoveOnCode) return;
        RewardReceivers::pay(kMoveOnCode);
    });
}

// ---- links ----

void ZentivoAds::RateUs() {
    guarded("RateUs", [this] {
        if (AdsForwarder* f = forwarder()) f->openRateUsLink();
        log("RateUs");
    });
}

void ZentivoAds::MoreApps() {
    guarded("MoreApps", [this] {
        log("MoreApps");
        if (AdsForwarder* f = forwarder()) f->openMoreAppsLink();
    });
}

// ---- helpers ----

bool ZentivoAds::adsRemoved() const { return runtime().settings().getInt(keys::RemoveAds) == 1; }

// Looked up on every call instead of being kept, so callers test for null each time.
AdsForwarder* ZentivoAds::forwarder() const { return AdsForwarder::find(runtime()); }

// The operation name opens the logged line, as in "HideBanner failed: ", followed by the
// exception's own text.
void ZentivoAds::guarded(const char* operation, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        log(std::string(operation) + " failed: " + e.what());
    }
}

void ZentivoAds::log(const std::string& text) const { runtime().log().line(text); }

void ZentivoAds::describe(Describe<ZentivoAds>& d) {
    d.field("userConsent", &ZentivoAds::userConsent)
        .field("sc", &ZentivoAds::sc)
        .operation("ShowSmartBanner", &ZentivoAds::ShowSmartBanner)
        .operation("HideBanner", &ZentivoAds::HideBanner)
        .operation("ShowInterstitial", &ZentivoAds::ShowInterstitial)
        .operation("ShowNativeAd", &ZentivoAds::ShowNativeAd)
        .operation("ShowRewardedVideo", &ZentivoAds::ShowRewardedVideo)
        .operation("LoadRewardedVideo", &ZentivoAds::LoadRewardedVideo)
        .operation("IsRewardedVideoAvailable", &ZentivoAds::IsRewardedVideoAvailable)
        .operation("RateUs", &ZentivoAds::RateUs)
        .operation("MoreApps", &ZentivoAds::MoreApps)
        .operation("onRewardedVideoCompleted", &ZentivoAds::onRewardedVideoCompleted)
        .operation("onRewardedVideoAdCompleted", &ZentivoAds::onRewardedVideoAdCompleted);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(ZentivoAds)
