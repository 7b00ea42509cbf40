#include "ads/ZentivoAds.h"

#include <exception>

#include "ads/AdsForwarder.h"
#include "ads/TarvikAdsManager.h"
#include "level/GameManagerU.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {
namespace {

// The receivers of the reward codes live in the level and the menu; they
// are reached by operation name so the facade does not pull their screens in.
void callOperation(Component& receiver, const std::string& operation, Log& log) {
    const OperationInfo* op = receiver.info().operation(operation);
    if (op == nullptr) {
        log.line(receiver.className() + " has no " + operation);
        return;
    }
    op->call(&receiver, {}, {});
}

Component* menuManager(Runtime& runtime) {
    for (Component* c : runtime.componentsOfClass("MenuManager"))
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace

ZentivoAds::ZentivoAds() { created_.push_back(Ref<ZentivoAds>(this)); }

ZentivoAds* ZentivoAds::Instance() {
    if (ZentivoAds* live = registered_.get()) return live;
    std::erase_if(created_, [](const Ref<ZentivoAds>& r) { return !r; });
    for (const Ref<ZentivoAds>& r : created_)
        if (!r->object().destroyPending()) return r.get();
    return nullptr;
}

void ZentivoAds::awake() {
    if (ZentivoAds* first = registered_.get(); first && first != this) {
        runtime().destroy(object());
        return;
    }
    registered_ = Ref<ZentivoAds>(this);
}

void ZentivoAds::start() {
    if (registered_.get() != this) return;
    log("ZentivoAds initialised");
    if (adsRemoved()) return;
    // The consent value goes nowhere further: the mediation network is
    // started without one.
    log(std::string("Ad layer initialised, consent ") + (userConsent ? "given" : "not given"));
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

bool ZentivoAds::IsRewardedVideoAvailable(int) { return true; }

void ZentivoAds::onRewardedVideoCompleted() {
    guarded("onRewardedVideoCompleted", [this] {
        log("onRewardedVideoCompleted");
        // Consumed before acting, so a reward asked for later straight from
        // the manager never repeats this one, even if acting fails.
        const int code = sc;
        sc = 0;
        dispatch(code);
    });
}

void ZentivoAds::dispatch(int code) {
    Log& out = runtime().log();
    if (code == kMoveOnCode) {
        GameManagerU* level = GameManagerU::instance.get();
        if (!level) return;
        callOperation(*level, "MoveOnWatchVideoToUnlockLvl", out);
        if (Object* failed = level->levelFailedPanel.get()) failed->setActive(false);
        return;
    }
    if (code == kReviveCode) {
        if (GameManagerU* level = GameManagerU::instance.get()) callOperation(*level, "Reward", out);
        return;
    }
    if (code == kMenuCoinsCode) {
        if (Component* menu = menuManager(runtime())) callOperation(*menu, "Videoreward", out);
    }
}

void ZentivoAds::onRewardedVideoAdCompleted() {
    guarded("onRewardedVideoAdCompleted", [this] {
        if (adsRemoved() || sc != kMoveOnCode) return;
        GameManagerU* level = GameManagerU::instance.get();
        if (!level) return;
        if (Object* failed = level->levelFailedPanel.get()) failed->setActive(false);
        callOperation(*level, "MoveOnWatchVideoToUnlockLvl", runtime().log());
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

AdsForwarder* ZentivoAds::forwarder() const { return AdsForwarder::find(runtime()); }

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
