/*
 * Requests app-open ads and shows each one as soon as its load succeeds. start() registers the
 * live manager, listens for app state changes and requests the launch ad once consent is given;
 * after firstRunOnly is cleared, a return to the foreground requests the background unit. A
 * request passes through LoadAd(), onLoaded() and ShowAdIfAvailable(), and the ad's own
 * notifications then update ad and isShowingAd. The saved purchase flags are tested in LoadAd(),
 * before the network is asked.
 */
#include "ads/AppOpenAdManager.h"

#include "ads/AdConsent.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"
#include "state/SavedKeys.h"

namespace busrun {
namespace {

constexpr int kPersonalisedConsent = 2;

const char* trueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void AppOpenAdManager::start() {
    // A second manager must leave before it subscribes or requests anything, or app state changes
    // would be handled twice.
    if (instance) {
        runtime().destroy(object());
        return;
    }
    stateSubscription_ = network().appStateChanged.subscribe([this](AppState state) { OnAppStateChanged(state); });
    instance = Ref<AppOpenAdManager>(this);
    runtime().dontDestroyOnLoad(object());
    // The launch ad waits for the player's consent.
    AdConsent::whenGiven(*this, [this] { LoadAd(AppOpenID); });
}

// The state callback holds a bare this, so the subscription must not outlive the component.
void AppOpenAdManager::onDestroy() {
    stateSubscription_.reset();
}

// One flag at 1 is enough. The flags are read from the settings at each call, so a purchase counts
// from the next LoadAd() on.
bool AppOpenAdManager::AreAdsRemoved() const {
    const SavedSettings& saved = runtime().settings();
    return saved.getInt(keys::RemoveAds) == 1 || saved.getInt(keys::AdsUnlock) == 1 ||
           saved.getInt(keys::BoughtThroughCoinsRemoveAds) == 1;
}

void AppOpenAdManager::OnAppStateChanged(AppState state) {
    runtime().log().line(std::string("App State is ") + appStateName(state));
    // firstRunOnly stays true until ShowAdIfAvailable() first runs, so a foreground event during
    // launch does not request a second ad beside the launch ad.
    if (state != AppState::Foreground || firstRunOnly) return;
    runtime().log().line("Inner Forground");
    LoadAd(AppBackgroundID);
}

AppOpenAdRequest AppOpenAdManager::makeRequest() const {
    AppOpenAdRequest request;
    // A saved ConsentValue of exactly 2 sends "0" under the non-personalised key; any other value
    // sends "1".
    const bool personalised = runtime().settings().getInt(keys::ConsentValue) == kPersonalisedConsent;
    request.extras[AppOpenAdRequest::kNonPersonalisedKey] = personalised ? "0" : "1";
    request.orientation = AppOpenOrientation::Landscape;
    return request;
}

void AppOpenAdManager::LoadAd(const std::string& adId) {
    runtime().log().line("<color=red>===================Load App open==================</color>");
    if (AreAdsRemoved()) return;
    runtime().log().line("RequestAPP_OPEN");
    // The manager may go before the network answers.
    network().load(adId, makeRequest(), [self = Ref<AppOpenAdManager>(this), adId](AppOpenLoadResult result) {
        if (self) self->onLoaded(adId, std::move(result));
    });
}

void AppOpenAdManager::onLoaded(const std::string& adId, AppOpenLoadResult result) {
    // A failed load returns before ad or firstRunOnly is touched, so an ad already held stays in
    // place.
    if (!result.ad) {
        Debugger("Failed to load the ad. (reason: " + (result.error ? result.error->message : std::string()) + ")");
        return;
    }
    Debugger("AdLoaded Successfully");
    ad = std::move(result.ad);
    runtime().log().line("Open App " + unitName(adId));
    ShowAdIfAvailable();
}

void AppOpenAdManager::ShowAdIfAvailable() {
    // Cleared even when the guard below finds nothing to show, so calling this method is enough to
    // let foreground returns load ads.
    firstRunOnly = false;
    runtime().log().line("Request Show Appopen");
    if (!ad || isShowingAd) {
        Debugger(std::string("IsAdAvailable: ") + trueFalse(ad != nullptr));
        Debugger(std::string("isShowingAd: ") + trueFalse(isShowingAd));
        return;
    }
    Debugger("Functions Registered");
    // The handlers go on before show() so that no notification raised while the ad comes up is
    // missed.
    attachNotifications(*ad);
    Debugger("Show Ad Successfully Called");
    ad->show();
}

void AppOpenAdManager::attachNotifications(AppOpenAd& shown) {
    // The subscriptions are never dropped, so they may fire after the manager is gone. Each
    // handler therefore captures this Ref instead of a bare this and tests it first.
    const Ref<AppOpenAdManager> self(this);
    shown.dismissed.subscribeForever([self] {
        if (!self) return;
        self->Debugger("Closed app open ad");
        // Dropping the ad and clearing the flag together returns the manager to its idle state,
        // ready for the next load.
        self->ad.reset();
        self->isShowingAd = false;
    });
    shown.failedToPresent.subscribeForever([self](AppOpenError error) {
        if (!self) return;
        self->Debugger("Failed to present the ad (reason: " + error.message + ")");
        self->ad.reset();
    });
    shown.presented.subscribeForever([self] {
        if (!self) return;
        self->Debugger("Displayed app open ad");
        self->isShowingAd = true;
    });
    shown.impression.subscribeForever([self] {
        if (self) self->Debugger("Recorded ad impression");
    });
    shown.paid.subscribeForever([self](AdValue value) {
        if (!self) return;
        // The value is logged in micros as received, not converted to whole currency units.
        self->Debugger("Received paid event. (currency: " + value.currencyCode +
                       ", value: " + std::to_string(value.valueMicros));
    });
}

// The launch unit is compared first, so if both units share one id it is logged as AppOpenID.
std::string AppOpenAdManager::unitName(const std::string& adId) const {
    if (adId == AppOpenID) return "AppOpenID";
    if (adId == AppBackgroundID) return "AppBackgroundID";
    return "(another unit)";
}

void AppOpenAdManager::Debugger(const std::string& msg) const { runtime().log().line("KWDPlugin:: " + msg); }

AppOpenNetwork& AppOpenAdManager::network() const { return runtime().sdk().appOpen; }

void AppOpenAdManager::describe(Describe<AppOpenAdManager>& d) {
    d.field("firstRunOnly", &AppOpenAdManager::firstRunOnly)
        .field("isShowingAd", &AppOpenAdManager::isShowingAd)
        .property("IsAdAvailable", &AppOpenAdManager::IsAdAvailable)
        .property("AreAdsRemoved", &AppOpenAdManager::AreAdsRemoved)
        .operation("LoadAd", &AppOpenAdManager::LoadAd)
        .operation("ShowAdIfAvailable", &AppOpenAdManager::ShowAdIfAvailable);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(AppOpenAdManager)
