#pragma once
// The mediation network: our local stand-in for an ad mediation service. It
// loads and shows simulated banners, interstitials and rewarded videos with
// the fill, latency and failures of its settings, so that the game's ad
// code meets what it would meet on a device.
//
// The game ticks it with update(realSeconds) on the main thread. Every
// notification is raised from update(), at the earliest in the update after
// the call that caused it, never inside that call. While the application is
// paused, time stands still for the network and nothing is delivered.
//
// A simulated viewer stands in for the player: a shown interstitial or
// rewarded video stays on screen until closeAd(); a rewarded video also ends
// by itself after videoSeconds of real time, and only then grants its reward.
//
// The screen is shared with the other ad networks of the device (see
// shareScreen): while any of them shows a full-screen ad, a show here fails.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Random.h"
#include "platform/sdk/AdNetworkSettings.h"
#include "platform/sdk/FullScreenSlot.h"

namespace busrun {

struct AdFormats {
    bool rewardedVideo = false;
    bool interstitial = false;
    bool banner = false;
    // Accepted at initialisation; the network serves no offerwall.
    bool offerwall = false;
};

enum class AdErrorCode {
    InvalidAppKey,
    NotInitialised,
    FormatNotInitialised,
    NoFill,
    LoadFailed,
    NotReady,
    ShowFailed,
    AdAlreadyOnScreen,
};

struct AdError {
    AdErrorCode code;
    std::string message;
};

enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

struct RewardedPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

struct ImpressionData {
    std::string auctionId;
    std::string adUnit;        // the format, "rewarded_video"
    std::string adNetwork;     // the demand source that served the ad
    std::string instanceName;  // the source's instance
    std::string placement;
    std::string country;
    std::optional<double> revenue;  // US dollars; none when the source reports none
};

class MediationNetwork {
public:
    // The banner strip across the top of the screen, in pixels of a 720-high
    // screen.
    static constexpr float kBannerReferenceHeight = 56;
    static constexpr const char* kDefaultInterstitialPlacement = "DefaultInterstitial";
    static constexpr const char* kDefaultRewardedPlacement = "DefaultRewardedVideo";
    static constexpr std::size_t kMaxAppKeyLength = 64;

    explicit MediationNetwork(AdNetworkSettings settings = {});
    ~MediationNetwork();
    MediationNetwork(const MediationNetwork&) = delete;
    MediationNetwork& operator=(const MediationNetwork&) = delete;

    // Changes apply from the next load or show on; the seed only at
    // construction.
    AdNetworkSettings& settings() { return settings_; }
    const AdNetworkSettings& settings() const { return settings_; }

    // The screen this network shares with the device's other ad networks;
    // alone, it has one of its own. The slot must outlive the network, and
    // is changed only while no ad of this network is on screen.
    void shareScreen(FullScreenSlot& screen) { screen_ = &screen; }

    // Start-up. Manual loading is chosen before init(); without it the
    // network keeps a rewarded video loaded by itself.
    void setManualRewardedVideoLoading(bool manual) { manualRewardedLoading_ = manual; }
    void init(const std::string& appKey, AdFormats formats);
    bool initialised() const { return initialised_; }

    void update(double realSeconds);
    void onApplicationPause(bool paused) { paused_ = paused; }
    bool applicationPaused() const { return paused_; }

    // Banner: shown as soon as it is loaded, unless hidden meanwhile.
    void loadBanner(BannerSize size, BannerPosition position);
    void displayBanner();
    void hideBanner();
    void destroyBanner();
    bool bannerLoaded() const { return banner_.state == SlotState::Ready; }
    bool bannerShown() const { return bannerLoaded() && bannerVisible_; }
    BannerSize bannerSize() const { return bannerSize_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }

    // Interstitial: one show per load.
    bool isInterstitialReady() const { return interstitial_.state == SlotState::Ready; }
    void loadInterstitial();
    void showInterstitial(const std::string& placement = {});

    // Rewarded video: one show per load.
    bool isRewardedVideoAvailable() const { return rewarded_.state == SlotState::Ready; }
    void loadRewardedVideo();
    void showRewardedVideo(const std::string& placement = {});

    // The simulated viewer.
    enum class OnScreenKind { None, Interstitial, RewardedVideo };
    OnScreenKind onScreenKind() const;
    bool adOnScreen() const { return onScreen_.has_value(); }
    const std::string& onScreenPlacement() const;
    // Real seconds until the rewarded video on screen ends by itself; 0
    // when none is on screen.
    double rewardedSecondsLeft() const;
    // The viewer watches the rewarded video on screen to its end now.
    void watchToEnd();
    void closeAd();
    void clickAd();
    // A banner click opens an in-app screen (dismissed with
    // dismissBannerScreen()) or, with leavesApplication, the browser.
    void clickBanner(bool leavesApplication = false);
    void dismissBannerScreen();

    // Stocking, for tests and scenarios: with true the format has an ad
    // ready from the next update on (and every later load fills); with false
    // the ad in stock is dropped and every later load finds none.
    void stockRewardedVideo(bool available);
    void stockInterstitial(bool ready);

    // How many loads of each format the game has asked for.
    struct RequestCounts {
        int banner = 0;
        int interstitial = 0;
        int rewardedVideo = 0;
    };
    const RequestCounts& requests() const { return requests_; }

    Event<> initCompleted;
    Event<AdError> initFailed;

    Event<> bannerLoadSucceeded;  // "banner loaded"; bannerLoaded() is the state
    Event<AdError> bannerLoadFailed;
    Event<> bannerClicked;
    Event<> bannerScreenPresented;
    Event<> bannerScreenDismissed;
    Event<> bannerLeftApplication;

    Event<> interstitialReady;
    Event<AdError> interstitialLoadFailed;
    Event<> interstitialOpened;
    Event<> interstitialClicked;
    Event<> interstitialShowSucceeded;
    Event<AdError> interstitialShowFailed;
    Event<> interstitialClosed;

    Event<bool> rewardedVideoAvailabilityChanged;
    Event<AdError> rewardedVideoLoadFailed;
    Event<> rewardedVideoOpened;
    Event<> rewardedVideoClicked;
    Event<> rewardedVideoStarted;
    Event<> rewardedVideoEnded;
    Event<RewardedPlacement> rewardedVideoRewarded;
    Event<> rewardedVideoClosed;
    Event<AdError> rewardedVideoShowFailed;
    Event<ImpressionData> impressionDataReady;

private:
    enum class SlotState { Empty, Loading, Ready };
    enum class FullScreenKind { Interstitial, RewardedVideo };

    // One ad of a format; a new load request bumps the generation so that
    // a result still on its way for an older request is dropped.
    struct Slot {
        SlotState state = SlotState::Empty;
        unsigned long long generation = 0;
    };
    struct OnScreen {
        FullScreenKind kind;
        std::string placement;
        unsigned long long id;
        double endsAt = 0.0;  // rewarded videos only
    };
    struct Scheduled {
        double due;
        unsigned long long sequence;
        std::function<void()> action;
    };

    void schedule(double delaySeconds, std::function<void()> action);
    void post(std::function<void()> notify) { schedule(0.0, std::move(notify)); }
    std::function<void()> takeNextDue(unsigned long long lastSequence);

    std::optional<AdError> unavailable(bool formatEnabled) const;
    std::optional<AdError> drawLoadOutcome(const AdFormatSettings& format);
    void startLoad(Slot& slot, const AdFormatSettings& format, std::function<void(std::optional<AdError>)> done);

    void finishBannerLoad(std::optional<AdError> error);
    void finishRewardedLoad(std::optional<AdError> error);
    void loadRewardedAutomatically();
    void startRewardedVideo(const std::string& placement);
    void finishRewardedVideo(unsigned long long id);
    ImpressionData makeImpression(const std::string& placement);
    void consumeRewarded();
    void stock(Slot& slot, AdFormatSettings& format, bool available, std::function<void()> announce);
    // A full-screen ad of this network or of another is on screen.
    bool screenTaken() const { return onScreen_.has_value() || screen_->taken(); }
    void putOnScreen(OnScreen ad);
    void clearScreen();

    AdNetworkSettings settings_;
    Random random_;
    bool manualRewardedLoading_ = false;
    bool initialised_ = false;
    AdFormats formats_;
    bool paused_ = false;

    double clock_ = 0.0;
    unsigned long long lastSequence_ = 0;
    std::vector<Scheduled> scheduled_;

    Slot banner_;
    bool bannerVisible_ = false;
    bool bannerScreenOpen_ = false;
    BannerSize bannerSize_ = BannerSize::Smart;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    Slot interstitial_;
    Slot rewarded_;

    FullScreenSlot ownScreen_;
    FullScreenSlot* screen_ = &ownScreen_;
    std::optional<OnScreen> onScreen_;
    unsigned long long lastShowId_ = 0;
    unsigned long long lastAuctionId_ = 0;
    RequestCounts requests_;
};

}  // namespace busrun
