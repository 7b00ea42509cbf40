#pragma once
// The mediation manager: the one component that talks to the mediation ad
// network. It keeps a banner, an interstitial and a rewarded video loaded,
// shows them when the game asks (behind the ads-removed rule and the
// interstitial gates), reports rewarded-video impressions to analytics,
// turns a granted reward into the game's two completion events and tries a
// timed interstitial every 60 seconds. It starts the network only once the
// player has given consent at the start-up gate (at once on later starts).
//
// The rewarded-video protocol: the asking screen writes its reward number
// to the saved "RewardNo" and calls showRewardedVideoAd(); on a granted
// reward every listener compares "RewardNo" with its own number and only
// the matching one pays and writes 0 back.

#include <functional>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/sdk/MediationNetwork.h"

namespace busrun {

class Scene;
class ZentivoAds;

class TarvikAdsManager : public Behaviour<TarvikAdsManager> {
public:
    static constexpr const char* kClassName = "TarvikAdsManager";
    static constexpr double kTimedInterstitialSeconds = 60.0;
    static constexpr int kLowMemoryMB = 1024;
    static constexpr const char* kRewardedTransactionId = "watch_rewarded_ad";

    static inline Ref<TarvikAdsManager> instance;
    static inline std::string appKey;
    static inline Event<> OnRewardedAdCompletedEvent;
    static inline Event<> OnRewardedAdCompletedExtraEvent;
    // Raised once for every rewarded video asked for that grants nothing:
    // none was available, it failed to show, or the viewer closed it before
    // its end. Requesters with a marker of their own clear it here.
    static inline Event<> OnRewardedAdNotGrantedEvent;
    // Whether a level's driving screen is up: the level answers while it
    // exists (no interstitial interrupts the drive).
    static inline std::function<bool()> drivingScreenUp;

    // Scene data.
    std::string AdsKey;
    // The attribution token of a started rewarded video, and the name sent
    // as "ad_platform" in impression reports.
    std::string rewardedVideoToken;
    std::string adPlatformName;

    bool isLoadingScreen = false;
    bool isBannerAvailable = false;
    Ref<ZentivoAds> facade;
    int memory = 0;

    // What the game calls.
    void showBannerAd();
    void hideBannerAd();
    void destroyBannerAd();
    void inGamebanner();
    void HideIngameBanner();
    void ShowGamePlayInterstitialAd();
    void showInterstitialAd();
    void showInterstitialAd(const std::string& placment);
    void showRewardedVideoAd();

    // The network's notifications.
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdOpenedEvent();
    void InterstitialAdClickedEvent();
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const AdError& error);
    void InterstitialAdClosedEvent();
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailable();
    void RewardedVideoUnAvailable();
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const RewardedPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const AdError& error);
    void ImpressionSuccessEvent(const ImpressionData* impression);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static void describe(Describe<TarvikAdsManager>& d);

private:
    void announceNotGranted();
    MediationNetwork& network() const;
    // Start-up, once consent is given: the network, the first loads and the
    // timed interstitial.
    void startNetwork();
    bool adsRemoved() const;
    bool levelIsPlaying() const;
    void showInterstitialBehindGates(const std::string& placement);
    void showOrLoadInterstitial(const std::string& placement);
    void loadSmartBanner();
    void bindNotifications();
    void log(const std::string& text) const;

    // The network's notifications, bound at start.
    std::vector<Subscription> notifications_;
    Subscription impressionSubscription_;
    Subscription pauseSubscription_;
    const Scene* sceneSeen_ = nullptr;
    // The rewarded video on screen has granted its reward.
    bool videoRewarded_ = false;
};

}  // namespace busrun
