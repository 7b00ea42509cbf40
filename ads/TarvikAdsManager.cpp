/*
 * Runs the ads as a chain of callbacks: start() waits for consent, startNetwork() initialises the
 * mediation network, binds its notifications and requests the first ads, and the handlers then
 * keep the state. Interstitial requests meet in showOrLoadInterstitial(), which shows a ready ad
 * or loads one for a later request. The outcome of a rewarded video passes through
 * RewardedVideoAdRewardedEvent() or announceNotGranted(), and both tell the facade before they
 * raise the static events. Members that outlive a call, such as isBannerAvailable and
 * videoRewarded_, carry what one notification learned to the next request or handler.
 */
#include "ads/TarvikAdsManager.h"

#include <charconv>

#include "ads/AdConsent.h"
#include "ads/ZentivoAds.h"
#include "platform/LongLived.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"
#include "state/SavedKeys.h"

namespace busrun {
namespace {

constexpr const char* kCallback = "TarvikAdsManager --> Callback: ";
// The banner handlers of the network's older plugin kept their own prefix.
constexpr const char* kBannerCallback = "QuorbelAdsManager --> Callback: ";
constexpr const char* kTimedInterstitialCall = "showInterstitialAd";

// A revenue as text in full: the shortest form that reads back as the same
// number ("0.0123456789", "1e-07").
std::string revenueText(double revenue) {
    // The shortest form of a double takes at most 24 characters, so 32 are enough.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, revenue);
    // to_chars writes no terminating zero, so the length has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

// The subscriptions, kept together.
template <class... S>
std::vector<Subscription> together(S&&... subscriptions) {
    // A braced list would copy its elements; push_back moves each one in, and the comma fold keeps
    // the order of the arguments.
    std::vector<Subscription> all;
    all.reserve(sizeof...(S));
    (all.push_back(std::move(subscriptions)), ...);
    return all;
}

}  // namespace

// ---- life cycle ----

void TarvikAdsManager::awake() {
    appKey = AdsKey;
    if (!keepFirst(instance, *this)) return;
    // The facade is looked up on this same object and may be absent, so both places that use it
    // test for null first.
    facade = Ref<ZentivoAds>(object().get<ZentivoAds>());
}

void TarvikAdsManager::start() {
    // A second copy is on its way out.
    if (instance.get() != this) return;
    // The callback captures this, so the subscription is kept in a member and dropped in
    // onDestroy().
    pauseSubscription_ = runtime().device().applicationPause.subscribe(
        [this](bool paused) { network().onApplicationPause(paused); });
    // Init, the first loads and the timer all sit in startNetwork(), so none of them happens
    // before consent.
    AdConsent::whenGiven(*this, [this] { startNetwork(); });
}

void TarvikAdsManager::startNetwork() {
    // The key itself is configuration and stays out of the log.
    log("Tarvik Technnologu --> Start() init with key ");
    MediationNetwork& sdk = network();
    // With manual loading each rewarded video has to be asked for: here, after one closes, and
    // when a request finds none available.
    sdk.setManualRewardedVideoLoading(true);
    sdk.init(appKey, AdFormats{.rewardedVideo = true, .interstitial = true, .banner = true});
    // Bound ahead of the loads below, so that their results reach the handlers; a banner that
    // loads unheard would leave isBannerAvailable false.
    bindNotifications();
    // A player who removed the ads sees no banner from the start.
    if (!adsRemoved()) loadSmartBanner();
    // Not tied to the ads-removed setting: showRewardedVideoAd() serves players who removed the
    // ads as well.
    sdk.loadRewardedVideo();
    sdk.loadInterstitial();
    // Read once and compared in showInterstitialBehindGates(). The default of 0 counts as low
    // memory.
    memory = runtime().device().systemMemoryMB;
    // The first tick comes after 60 seconds, not at once. A tick that finds no interstitial ready
    // only loads one, so that ad can be shown at 120 seconds at the earliest by the timer.
    invokeRepeating(kTimedInterstitialCall, kTimedInterstitialSeconds, kTimedInterstitialSeconds,
                    [this] { showInterstitialAd(); });
}

// The loading-screen gate lasts until the next scene has started.
void TarvikAdsManager::update() {
    // The scene pointer is only compared, never followed, so sceneSeen_ may outlast the scene it
    // came from. It starts as null, so the first update with an active scene counts as a change
    // too.
    const Scene* scene = runtime().activeScene();
    if (scene == sceneSeen_) return;
    sceneSeen_ = scene;
    isLoadingScreen = false;
}

// The bound callbacks capture this and must not be left behind when the component goes.
void TarvikAdsManager::onDestroy() {
    notifications_.clear();
    impressionSubscription_.reset();
    pauseSubscription_.reset();
}

// Ties each network notification to its handler and keeps the subscriptions until onDestroy(). The
// impression subscription is not among them, because it is taken when a rewarded video is
// requested and dropped when one closes.
void TarvikAdsManager::bindNotifications() {
    MediationNetwork& sdk = network();
    notifications_ = together(
        sdk.interstitialReady.subscribe([this] { InterstitialAdReadyEvent(); }),
        sdk.interstitialLoadFailed.subscribe([this](AdError e) { InterstitialAdLoadFailedEvent(e); }),
        sdk.interstitialOpened.subscribe([this] { InterstitialAdOpenedEvent(); }),
        sdk.interstitialClicked.subscribe([this] { InterstitialAdClickedEvent(); }),
        sdk.interstitialShowSucceeded.subscribe([this] { InterstitialAdShowSucceededEvent(); }),
        sdk.interstitialShowFailed.subscribe([this](AdError e) { InterstitialAdShowFailedEvent(e); }),
        sdk.interstitialClosed.subscribe([this] { InterstitialAdClosedEvent(); }),
        sdk.bannerLoadSucceeded.subscribe([this] { BannerAdLoadedEvent(); }),
        sdk.bannerLoadFailed.subscribe([this](AdError e) { BannerAdLoadFailedEvent(e); }),
        sdk.bannerClicked.subscribe([this] { BannerAdClickedEvent(); }),
        sdk.bannerScreenPresented.subscribe([this] { BannerAdScreenPresentedEvent(); }),
        sdk.bannerScreenDismissed.subscribe([this] { BannerAdScreenDismissedEvent(); }),
        sdk.bannerLeftApplication.subscribe([this] { BannerAdLeftApplicationEvent(); }),
        sdk.rewardedVideoOpened.subscribe([this] { RewardedVideoAdOpenedEvent(); }),
        sdk.rewardedVideoClosed.subscribe([this] { RewardedVideoAdClosedEvent(); }),
        sdk.rewardedVideoAvailabilityChanged.subscribe(
            [this](bool available) { available ? RewardedVideoAvailable() : RewardedVideoUnAvailable(); }),
        // The network's click notification has always fed the "started" handler.
        sdk.rewardedVideoClicked.subscribe([this] { RewardedVideoAdStartedEvent(); }),
        sdk.rewardedVideoRewarded.subscribe([this](RewardedPlacement p) { RewardedVideoAdRewardedEvent(p); }),
        sdk.rewardedVideoShowFailed.subscribe([this](AdError e) { RewardedVideoAdShowFailedEvent(e); }));
}

// ---- what the game calls ----

void TarvikAdsManager::showBannerAd() {
    // The flag is set when a banner loads and cleared by destroyBannerAd(). Until the load is
    // reported, each call here asks for a load again.
    if (isBannerAvailable) {
        network().displayBanner();
        return;
    }
    loadSmartBanner();
}

// Leaves isBannerAvailable set, so the next showBannerAd() displays the same banner without
// loading another.
void TarvikAdsManager::hideBannerAd() { network().hideBanner(); }

void TarvikAdsManager::destroyBannerAd() {
    network().destroyBanner();
    // Without this the next showBannerAd() would try to display the destroyed banner instead of
    // loading a new one.
    isBannerAvailable = false;
}

void TarvikAdsManager::inGamebanner() {
    if (adsRemoved()) return;
    showBannerAd();
}

void TarvikAdsManager::HideIngameBanner() { hideBannerAd(); }

// Tests the ads-removed setting alone: the loading-screen, level and memory gates do not apply to
// this call.
void TarvikAdsManager::ShowGamePlayInterstitialAd() {
    if (adsRemoved()) return;
    showOrLoadInterstitial({});
}

void TarvikAdsManager::showInterstitialAd() {
    // This gate belongs to the overload without a placement, which the timer also uses; the other
    // overload goes straight to the shared gates.
    if (isLoadingScreen) return;
    showInterstitialBehindGates({});
}

void TarvikAdsManager::showInterstitialAd(const std::string& placment) { showInterstitialBehindGates(placment); }

void TarvikAdsManager::showRewardedVideoAd() {
    SdkServices& services = runtime().sdk();
    MediationNetwork& sdk = services.mediation;
    // With no video to show, the request is answered as not granted at once, so the asking screen
    // is not left waiting. The load started here serves a later request.
    if (!sdk.isRewardedVideoAvailable()) {
        sdk.loadRewardedVideo();
        log("TarvikAdsManager --> showRewardedVideoAdQuorbel() no rewarded available");
        announceNotGranted();
        return;
    }
    // Tracked before the show call, so a video that then fails to show has been counted as well.
    services.attribution.trackEvent(rewardedVideoToken, kRewardedTransactionId);
    // One report per video, however often the game asks while it loads.
    if (!impressionSubscription_)
        impressionSubscription_ =
            sdk.impressionDataReady.subscribe([this](ImpressionData data) { ImpressionSuccessEvent(&data); });
    // Cleared before each show because the close handler reads it. A true left from the last video
    // would keep an early close from being announced.
    videoRewarded_ = false;
    sdk.showRewardedVideo();
}

// ---- gates ----

bool TarvikAdsManager::adsRemoved() const { return runtime().settings().getInt(keys::RemoveAds) == 1; }

// Calling an empty std::function throws, so with no level registered the answer is false.
bool TarvikAdsManager::levelIsPlaying() const { return drivingScreenUp && drivingScreenUp(); }

void TarvikAdsManager::showInterstitialBehindGates(const std::string& placement) {
    if (adsRemoved()) return;
    log("REQUEST INTESTITIAL");
    // The limit itself counts as low: a device with 1024 MB gets no interstitial, one with 1025 MB
    // passes. A refused request does not start a load either.
    if (levelIsPlaying() || memory <= kLowMemoryMB) return;
    showOrLoadInterstitial(placement);
}

void TarvikAdsManager::showOrLoadInterstitial(const std::string& placement) {
    MediationNetwork& sdk = network();
    // A request that finds nothing ready is spent on loading. The ad does not pop up when it
    // arrives, since InterstitialAdReadyEvent() only logs.
    if (!sdk.isInterstitialReady()) {
        sdk.loadInterstitial();
        return;
    }
    sdk.showInterstitial(placement);
}

void TarvikAdsManager::loadSmartBanner() { network().loadBanner(BannerSize::Smart, BannerPosition::Top); }

// ---- notifications ----

void TarvikAdsManager::InterstitialAdReadyEvent() { log(std::string(kCallback) + "InterstitialAdReadyEvent()"); }

// Does not reload; the next request that finds no interstitial ready asks again.
void TarvikAdsManager::InterstitialAdLoadFailedEvent(const AdError&) {
    log(std::string(kCallback) + "InterstitialAdLoadFailedEvent()");
}

void TarvikAdsManager::InterstitialAdOpenedEvent() { log(std::string(kCallback) + "InterstitialAdOpenedEvent()"); }

void TarvikAdsManager::InterstitialAdClickedEvent() { log(std::string(kCallback) + "InterstitialAdClickedEvent()"); }

void TarvikAdsManager::InterstitialAdShowSucceededEvent() {
    log(std::string(kCallback) + "InterstitialAdShowSucceededEvent()");
}

void TarvikAdsManager::InterstitialAdShowFailedEvent(const AdError& error) {
    log(std::string(kCallback) + "InterstitialAdShowFailedEvent() error: " + error.message);
}

void TarvikAdsManager::InterstitialAdClosedEvent() {
    log(std::string(kCallback) + "InterstitialAdClosedEvent()");
    // The shown ad is used up, so the next one is loaded now to be ready for the next request.
    network().loadInterstitial();
}

void TarvikAdsManager::BannerAdLoadedEvent() {
    // From here on showBannerAd() displays the loaded banner instead of asking for a load.
    isBannerAvailable = true;
    log(std::string(kCallback) + "BannerAdLoadedEvent()");
}

// Leaves isBannerAvailable as it was, so if no banner has loaded yet the next showBannerAd() tries
// again.
void TarvikAdsManager::BannerAdLoadFailedEvent(const AdError& error) {
    log(std::string(kBannerCallback) + "BannerAdLoadFailedEvent() error: " + error.message);
}

void TarvikAdsManager::BannerAdClickedEvent() { log(std::string(kBannerCallback) + "BannerAdClickedEvent()"); }

void TarvikAdsManager::BannerAdScreenPresentedEvent() {
    log(std::string(kBannerCallback) + "BannerAdScreenPresentedEvent()");
}

void TarvikAdsManager::BannerAdScreenDismissedEvent() {
    log(std::string(kBannerCallback) + "BannerAdScreenDismissedEvent()");
}

void TarvikAdsManager::BannerAdLeftApplicationEvent() {
    log(std::string(kBannerCallback) + "BannerAdLeftApplicationEvent()");
}

void TarvikAdsManager::RewardedVideoAdOpenedEvent() { log(std::string(kCallback) + "RewardedVideoAdOpenedEvent()"); }

void TarvikAdsManager::RewardedVideoAdClosedEvent() {
    // Ends impression reporting for this video; the next showRewardedVideoAd() sees the empty
    // subscription and takes a new one.
    impressionSubscription_.reset();
    network().loadRewardedVideo();
    log(std::string(kCallback) + "RewardedVideoAdClosedEvent()");
    // A reward that came before the close has set videoRewarded_, and then the close announces
    // nothing more.
    if (!videoRewarded_) announceNotGranted();
}

void TarvikAdsManager::RewardedVideoAvailable() {
    log(std::string(kCallback) + "RewardedVideoAvailabilityChangedEvent() available");
}

void TarvikAdsManager::RewardedVideoUnAvailable() {
    log(std::string(kCallback) + "RewardedVideoAvailabilityChangedEvent() Unavailable");
}

void TarvikAdsManager::RewardedVideoAdStartedEvent() { log(std::string(kCallback) + "RewardedVideoAdStartedEvent()"); }

void TarvikAdsManager::RewardedVideoAdEndedEvent() { log(std::string(kCallback) + "RewardedVideoAdEndedEvent()"); }

void TarvikAdsManager::announceNotGranted() {
    // The facade comes first because it sets its code to 0. If it came after the event, a
    // subscriber asking for another video through the facade would have its new code wiped.
    if (ZentivoAds* dispatcher = facade.get()) dispatcher->onRewardedVideoNotGranted();
    OnRewardedAdNotGrantedEvent.raise();
}

void TarvikAdsManager::RewardedVideoAdRewardedEvent(const RewardedPlacement& placement) {
    // Set before anyone is told, so the close that follows does not count this video as not
    // granted.
    videoRewarded_ = true;
    // Game time runs at normal speed again before the facade and the listeners act on the reward.
    runtime().time().timeScale = 1;
    log(std::string(kCallback) + "RewardedVideoAdRewardedEvent() placement: " + placement.placementName);
    // The facade pays by the code it stored, while the two events below reach listeners that
    // decide for themselves.
    if (ZentivoAds* dispatcher = facade.get()) dispatcher->onRewardedVideoCompleted();
    if (OnRewardedAdCompletedEvent.subscriberCount() > 0) OnRewardedAdCompletedEvent.raise();
    if (OnRewardedAdCompletedExtraEvent.subscriberCount() > 0) OnRewardedAdCompletedExtraEvent.raise();
}

void TarvikAdsManager::RewardedVideoAdShowFailedEvent(const AdError& error) {
    log(std::string(kCallback) + "RewardedVideoAdShowFailedEvent() error: " + error.message);
    announceNotGranted();
}

void TarvikAdsManager::ImpressionSuccessEvent(const ImpressionData* impression) {
    if (impression == nullptr) return;
    // A missing revenue is sent as empty text, which keeps it apart from a revenue of zero, sent
    // as "0".
    const std::string value = impression->revenue ? revenueText(*impression->revenue) : std::string();
    runtime().sdk().analytics.logEvent("AD_IMPRESSION", {
                                                            {"ad_platform", adPlatformName},
                                                            {"ad_source", impression->adNetwork},
                                                            {"ad_unit_name", impression->instanceName},
                                                            {"ad_format", impression->adUnit},
                                                            {"currency", "USD"},
                                                            {"value", value},
                                                        });
}

// ---- helpers ----

MediationNetwork& TarvikAdsManager::network() const { return runtime().sdk().mediation; }

void TarvikAdsManager::log(const std::string& text) const { runtime().log().line(text); }

void TarvikAdsManager::describe(Describe<TarvikAdsManager>& d) {
    // showInterstitialAd has two overloads, so each is registered under its own name and a cast
    // picks the one meant.
    d.field("isLoadingScreen", &TarvikAdsManager::isLoadingScreen)
        .field("isBannerAvailable", &TarvikAdsManager::isBannerAvailable)
        .field("memory", &TarvikAdsManager::memory)
        .field("facade", &TarvikAdsManager::facade)
        .operation("showBannerAd", &TarvikAdsManager::showBannerAd)
        .operation("hideBannerAd", &TarvikAdsManager::hideBannerAd)
        .operation("destroyBannerAd", &TarvikAdsManager::destroyBannerAd)
        .operation("inGamebanner", &TarvikAdsManager::inGamebanner)
        .operation("HideIngameBanner", &TarvikAdsManager::HideIngameBanner)
        .operation("ShowGamePlayInterstitialAd", &TarvikAdsManager::ShowGamePlayInterstitialAd)
        .operation("showInterstitialAd", static_cast<void (TarvikAdsManager::*)()>(&TarvikAdsManager::showInterstitialAd))
        .operation("showInterstitialAdAt",
                   static_cast<void (TarvikAdsManager::*)(const std::string&)>(&TarvikAdsManager::showInterstitialAd))
        .operation("showRewardedVideoAd", &TarvikAdsManager::showRewardedVideoAd);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(TarvikAdsManager)
