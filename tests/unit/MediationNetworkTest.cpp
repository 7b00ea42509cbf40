// The mediation network stand-in: notifications come from update() only,
// after the latency of their settings, in the order a device delivers them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdNetworkSettings.h"
#include "platform/sdk/AppOpenNetwork.h"
#include "platform/sdk/FullScreenSlot.h"
#include "platform/sdk/MediationNetwork.h"
#include "tests/unit/TempFolder.h"

namespace busrun {
namespace {

// Runs the simulated ad network by calling its load, show and close methods, stepping its time
// with update() and comparing the notifications raised, one text line each, with an expected list.
// The lines collect in seen, which the helpers clear once a preparatory step is done, so that a
// test compares just its own part. In the fixture start() comes first, because loads fail before a
// successful init. Further tests cover the settings themselves, read from JSON text, from files
// and from key=value overrides.
constexpr const char* kAppKey = "test-app-key_01";
constexpr AdFormats kAllFormats{.rewardedVideo = true, .interstitial = true, .banner = true};
constexpr double kFrame = 1.0 / 60.0;
// At 60 frames a second a load takes 120 frames and the video below 600.
constexpr double kLatency = 2.0;
constexpr double kVideoSeconds = 10.0;

// There is no default case, so a compiler that checks enumerations can point out a code added
// later. A value outside the list gives "?".
std::string codeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::InvalidAppKey: return "InvalidAppKey";
        case AdErrorCode::NotInitialised: return "NotInitialised";
        case AdErrorCode::FormatNotInitialised: return "FormatNotInitialised";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::LoadFailed: return "LoadFailed";
        case AdErrorCode::NotReady: return "NotReady";
        case AdErrorCode::ShowFailed: return "ShowFailed";
        case AdErrorCode::AdAlreadyOnScreen: return "AdAlreadyOnScreen";
    }
    return "?";
}

// Every notification as one line, in the order raised.
void recordAll(MediationNetwork& n, std::vector<std::string>& seen) {
    // The handlers outlive this call, so each keeps its own copy of the name. The list is held by
    // reference and must still exist whenever the network raises something.
    auto plain = [&seen](Event<>& event, std::string name) {
        event.subscribeForever([&seen, name] { seen.push_back(name); });
    };
    // A failure line carries its code, for example "interstitialLoadFailed:NoFill", so tests check
    // the reason along with the event.
    auto failure = [&seen](Event<AdError>& event, std::string name) {
        event.subscribeForever([&seen, name](AdError e) { seen.push_back(name + ":" + codeName(e.code)); });
    };
    plain(n.initCompleted, "initCompleted");
    failure(n.initFailed, "initFailed");
    plain(n.bannerLoadSucceeded, "bannerLoaded");
    failure(n.bannerLoadFailed, "bannerLoadFailed");
    plain(n.bannerClicked, "bannerClicked");
    plain(n.bannerScreenPresented, "bannerScreenPresented");
    plain(n.bannerScreenDismissed, "bannerScreenDismissed");
    plain(n.bannerLeftApplication, "bannerLeftApplication");
    plain(n.interstitialReady, "interstitialReady");
    failure(n.interstitialLoadFailed, "interstitialLoadFailed");
    plain(n.interstitialOpened, "interstitialOpened");
    plain(n.interstitialClicked, "interstitialClicked");
    plain(n.interstitialShowSucceeded, "interstitialShowSucceeded");
    failure(n.interstitialShowFailed, "interstitialShowFailed");
    plain(n.interstitialClosed, "interstitialClosed");
    // The new state is part of the line, which tells a video arriving ("rewardedAvailable:true")
    // from one being used up ("rewardedAvailable:false").
    n.rewardedVideoAvailabilityChanged.subscribeForever(
        [&seen](bool available) { seen.push_back(std::string("rewardedAvailable:") + (available ? "true" : "false")); });
    failure(n.rewardedVideoLoadFailed, "rewardedLoadFailed");
    plain(n.rewardedVideoOpened, "rewardedOpened");
    plain(n.rewardedVideoClicked, "rewardedClicked");
    plain(n.rewardedVideoStarted, "rewardedStarted");
    plain(n.rewardedVideoEnded, "rewardedEnded");
    // Placement, reward and amount in one line, such as "rewarded:FuelRefill/Fuel/3".
    n.rewardedVideoRewarded.subscribeForever([&seen](RewardedPlacement r) {
        seen.push_back("rewarded:" + r.placementName + "/" + r.rewardName + "/" + std::to_string(r.rewardAmount));
    });
    plain(n.rewardedVideoClosed, "rewardedClosed");
    failure(n.rewardedVideoShowFailed, "rewardedShowFailed");
    n.impressionDataReady.subscribeForever([&seen](ImpressionData d) { seen.push_back("impression:" + d.placement); });
}

// One latency for all three formats lets the same advance() complete any of them. The reward of 3
// Fuel is fixed here because tests compare it as text. Fields not set keep their defaults.
AdNetworkSettings testSettings() {
    AdNetworkSettings s;
    s.banner.loadLatency = s.interstitial.loadLatency = s.rewardedVideo.loadLatency = kLatency;
    s.videoSeconds = kVideoSeconds;
    s.rewardName = "Fuel";
    s.rewardAmount = 3;
    return s;
}

// Gives the position of the first matching line, or -1 when there is none, so it serves for checks
// of order as well as of absence.
std::ptrdiff_t indexOf(const std::vector<std::string>& seen, const std::string& line) {
    const auto it = std::find(seen.begin(), seen.end(), line);
    return it == seen.end() ? -1 : it - seen.begin();
}

class MediationNetworkTest : public ::testing::Test {
protected:
    // An initialised network with manual rewarded loading, as the game uses it.
    void start(AdNetworkSettings settings = testSettings()) {
        // A new network replaces the old one, so a test can call start() again with other
        // settings. seen has to be empty by then, because the check below allows nothing but
        // "initCompleted".
        network = std::make_unique<MediationNetwork>(settings);
        recordAll(*network, seen);
        // Without this an initialised network loads rewarded videos by itself, which would put
        // extra lines into the lists the tests compare.
        network->setManualRewardedVideoLoading(true);
        network->init(kAppKey, kAllFormats);
        // init() only queues its result; this update delivers it.
        network->update(kFrame);
        ASSERT_EQ(seen, std::vector<std::string>{"initCompleted"});
        seen.clear();
    }
    // Whole frames, so that simulated time adds up like the game's.
    void advance(double seconds) {
        // Rounds to the nearest frame, so a quotient just under a whole number does not lose one.
        // For example 1.9 seconds gives 114 frames and 0.1 gives 6, together the 120 of a 2-second
        // load.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) network->update(kFrame);
    }
    // Leaves a loaded interstitial and an empty list. Whatever was recorded before or during the
    // load is dropped too, so checks on earlier steps belong before this call.
    void loadInterstitialNow() {
        network->loadInterstitial();
        advance(kLatency);
        ASSERT_TRUE(network->isInterstitialReady());
        seen.clear();
    }
    // The rewarded counterpart, with the same effect on seen. It relies on manual loading, so that
    // the load asked for here is the only one.
    void loadRewardedNow() {
        network->loadRewardedVideo();
        advance(kLatency);
        ASSERT_TRUE(network->isRewardedVideoAvailable());
        seen.clear();
    }

    std::unique_ptr<MediationNetwork> network;
    std::vector<std::string> seen;
};

// ---- initialisation ----

struct AppKeyCase {
    // The key given to init() and the one line expected from it; the same line also decides what
    // initialised() should answer.
    std::string key;
    std::string expected;
};

class AppKeyTest : public ::testing::TestWithParam<AppKeyCase> {};

TEST_P(AppKeyTest, InitReportsThroughANotificationOnly) {
    MediationNetwork network(testSettings());
    std::vector<std::string> seen;
    recordAll(network, seen);
    network.init(GetParam().key, kAllFormats);
    EXPECT_TRUE(seen.empty()) << "raised inside init()";
    // Zero seconds are enough: the result of init() waits for an update but has no latency.
    network.update(0.0);
    EXPECT_EQ(seen, std::vector<std::string>{GetParam().expected});
    EXPECT_EQ(network.initialised(), GetParam().expected == "initCompleted");
}

// The limits of a valid key: 64 characters pass and 65 do not, an empty key or one with a space is
// refused, and the hyphens and underscore of the test key are allowed.
INSTANTIATE_TEST_SUITE_P(Keys, AppKeyTest,
                         ::testing::Values(AppKeyCase{"", "initFailed:InvalidAppKey"},
                                           AppKeyCase{"has space", "initFailed:InvalidAppKey"},
                                           AppKeyCase{std::string(65, 'a'), "initFailed:InvalidAppKey"},
                                           AppKeyCase{std::string(64, 'a'), "initCompleted"},
                                           AppKeyCase{kAppKey, "initCompleted"}));

TEST(MediationNetworkInit, AFailedInitLeavesEveryLoadFailing) {
    MediationNetwork network(testSettings());
    std::vector<std::string> seen;
    recordAll(network, seen);
    network.init("", kAllFormats);
    network.loadInterstitial();
    network.loadRewardedVideo();
    network.loadBanner(BannerSize::Smart, BannerPosition::Top);
    // One step of the whole latency delivers everything. The init failure comes first, then the
    // loads in the order they were asked for, so callers get an answer to each load even without
    // an initialised network.
    network.update(kLatency);
    EXPECT_EQ(seen, (std::vector<std::string>{"initFailed:InvalidAppKey", "interstitialLoadFailed:NotInitialised",
                                              "rewardedLoadFailed:NotInitialised", "bannerLoadFailed:NotInitialised"}));
}

TEST(MediationNetworkInit, AFormatLeftOutOfInitDoesNotLoad) {
    MediationNetwork network(testSettings());
    std::vector<std::string> seen;
    recordAll(network, seen);
    // Only the interstitial is named, so the banner is left switched off. Its load is still
    // answered, with a code that differs from that of a network not initialised at all.
    network.init(kAppKey, AdFormats{.interstitial = true});
    network.loadBanner(BannerSize::Smart, BannerPosition::Top);
    network.update(kLatency);
    EXPECT_EQ(seen, (std::vector<std::string>{"initCompleted", "bannerLoadFailed:FormatNotInitialised"}));
}

// ---- loading ----

struct LoadCase {
    // Also becomes the ending of the generated test's name.
    std::string name;
    std::function<void(MediationNetwork&)> load;
    std::function<bool(const MediationNetwork&)> loaded;
    // Points to the format's member inside AdNetworkSettings, so a test can change the settings of
    // just the format it is running for.
    AdFormatSettings AdNetworkSettings::*format;
    std::string success;
    std::string failure;
};

// Wraps each format's calls in the same shape, so that one test body covers all of them. The
// rewarded video has no load event of its own; its success shows as "rewardedAvailable:true".
std::vector<LoadCase> loadCases() {
    return {
        {"Banner", [](MediationNetwork& n) { n.loadBanner(BannerSize::Smart, BannerPosition::Top); },
         [](const MediationNetwork& n) { return n.bannerLoaded(); }, &AdNetworkSettings::banner, "bannerLoaded",
         "bannerLoadFailed"},
        {"Interstitial", [](MediationNetwork& n) { n.loadInterstitial(); },
         [](const MediationNetwork& n) { return n.isInterstitialReady(); }, &AdNetworkSettings::interstitial,
         "interstitialReady", "interstitialLoadFailed"},
        {"RewardedVideo", [](MediationNetwork& n) { n.loadRewardedVideo(); },
         [](const MediationNetwork& n) { return n.isRewardedVideoAvailable(); }, &AdNetworkSettings::rewardedVideo,
         "rewardedAvailable:true", "rewardedLoadFailed"},
    };
}

class LoadTest : public MediationNetworkTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, CompletesAfterTheLatencyAndNeverInsideTheCall) {
    start();
    GetParam().load(*network);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(GetParam().loaded(*network));
    // 114 of the 120 frames: nothing may be reported yet. The 6 frames that follow complete the
    // load.
    advance(kLatency - 0.1);
    EXPECT_TRUE(seen.empty()) << "completed before the latency";
    EXPECT_FALSE(GetParam().loaded(*network));
    advance(0.1);
    EXPECT_EQ(seen, std::vector<std::string>{GetParam().success});
    EXPECT_TRUE(GetParam().loaded(*network));
}

// A way to make a load fail and the code it should give. force receives the settings of one
// format, so the others stay able to load.
struct ForcedFailure {
    std::string name;
    std::function<void(AdFormatSettings&)> force;
    std::string code;
};

// A fill rate of 0 and the noFill switch lead to the same code, while failLoad stands for a load
// that broke and has its own.
TEST_P(LoadTest, FailsAsTheSettingsForce) {
    const std::vector<ForcedFailure> failures{
        {"fill 0", [](AdFormatSettings& f) { f.fillRate = 0.0; }, "NoFill"},
        {"no fill", [](AdFormatSettings& f) { f.noFill = true; }, "NoFill"},
        {"load fails", [](AdFormatSettings& f) { f.failLoad = true; }, "LoadFailed"},
    };
    for (const ForcedFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        AdNetworkSettings settings = testSettings();
        failure.force(settings.*GetParam().format);
        // The previous round's failure line is still in the list, and start() insists on finding
        // only its own.
        seen.clear();
        start(settings);
        GetParam().load(*network);
        advance(kLatency);
        EXPECT_EQ(seen, std::vector<std::string>{GetParam().failure + ":" + failure.code});
        EXPECT_FALSE(GetParam().loaded(*network));
    }
}

// gtest allows only letters, digits and underscores in these names and needs them to differ, hence
// "RewardedVideo" as one word.
INSTANTIATE_TEST_SUITE_P(Formats, LoadTest, ::testing::ValuesIn(loadCases()),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(MediationNetworkTest, ALoadAskedForInAHandlerCompletesInALaterUpdate) {
    AdNetworkSettings settings = testSettings();
    // With no latency the new load is due at once, which is the hardest case: if the update that
    // raised the closing also finished it, a handler that shows and closes again could keep one
    // update from ending.
    settings.interstitial.loadLatency = 0.0;
    start(settings);
    network->interstitialClosed.subscribeForever([this] { network->loadInterstitial(); });
    network->loadInterstitial();
    network->update(0.0);
    network->showInterstitial();
    network->update(0.0);
    network->closeAd();
    // Raises the closing, whose handler asks for the next load. That load is still open when this
    // update returns and is finished by the next one.
    network->update(0.0);
    EXPECT_EQ(seen.back(), "interstitialClosed");
    EXPECT_FALSE(network->isInterstitialReady());
    network->update(0.0);
    EXPECT_EQ(seen.back(), "interstitialReady");
}

TEST_F(MediationNetworkTest, HalfFillIsTheSameForTheSameSeed) {
    AdNetworkSettings settings = testSettings();
    settings.interstitial.fillRate = 0.5;
    settings.interstitial.loadLatency = 0.0;
    auto outcomes = [&] {
        // A new network from the same settings starts again from the same seed, so both runs draw
        // the same fills.
        start(settings);
        for (int i = 0; i < 20; ++i) {
            network->loadInterstitial();
            network->update(0.0);
            // Showing uses the ad up, which leaves the next round a real load to make. After a
            // load without fill there is nothing to show or close.
            if (network->isInterstitialReady()) network->showInterstitial();
            network->update(0.0);
            // The closing is delivered by the next round's update, so the last round's is never
            // recorded. Both runs stop at the same point and can still be compared.
            network->closeAd();
        }
        std::vector<std::string> run = seen;
        seen.clear();
        return run;
    };
    const std::vector<std::string> first = outcomes();
    EXPECT_EQ(first, outcomes());
    // Both outcomes must occur; otherwise two runs that always filled or never did would also be
    // equal.
    EXPECT_NE(indexOf(first, "interstitialReady"), -1);
    EXPECT_NE(indexOf(first, "interstitialLoadFailed:NoFill"), -1);
}

TEST_F(MediationNetworkTest, NothingHappensWhileTheApplicationIsPaused) {
    start();
    network->loadInterstitial();
    network->onApplicationPause(true);
    // Twice the latency passes in updates while paused, and none of it counts towards the load.
    advance(2 * kLatency);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(network->isInterstitialReady());
    network->onApplicationPause(false);
    // After the pause the load completes within its full latency, without being asked for again.
    advance(kLatency);
    EXPECT_EQ(seen, std::vector<std::string>{"interstitialReady"});
}

// ---- interstitial ----

TEST_F(MediationNetworkTest, InterstitialShowsOncePerLoadAndStaysUntilClosed) {
    start();
    loadInterstitialNow();
    network->showInterstitial("Pause");
    EXPECT_TRUE(seen.empty());
    // The ad counts as used from the call itself, before the update that reports it open, so a
    // second show cannot use it too.
    EXPECT_FALSE(network->isInterstitialReady());
    // A minute passes and the interstitial stays, unlike a rewarded video, which ends by itself.
    advance(60.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitialOpened", "interstitialShowSucceeded"}));
    EXPECT_TRUE(network->adOnScreen());
    network->clickAd();
    network->closeAd();
    // The click and the closing were both made between two updates; this one reports them in the
    // order they were made.
    network->update(kFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitialOpened", "interstitialShowSucceeded", "interstitialClicked",
                                              "interstitialClosed"}));
    EXPECT_FALSE(network->adOnScreen());
    seen.clear();
    network->showInterstitial();
    network->update(kFrame);
    // One load allows one show. A further show fails as NotReady until another load has completed.
    EXPECT_EQ(seen, std::vector<std::string>{"interstitialShowFailed:NotReady"});
    network->loadInterstitial();
    advance(kLatency);
    EXPECT_TRUE(network->isInterstitialReady());
}

// ---- rewarded video ----

TEST_F(MediationNetworkTest, RewardedVideoWatchedToTheEndRewardsBeforeClosing) {
    start();
    loadRewardedNow();
    network->showRewardedVideo("FuelRefill");
    EXPECT_TRUE(seen.empty());
    // 9 of the 10 seconds: the video is running and nothing has been earned.
    advance(kVideoSeconds - 1.0);
    EXPECT_EQ(indexOf(seen, "rewarded:FuelRefill/Fuel/3"), -1) << "rewarded before the end";
    EXPECT_TRUE(network->adOnScreen());
    advance(1.0 + kFrame);
    // The video stops being available before it opens, and the reward arrives before the closing,
    // so a handler of the closing already knows whether the player earned it.
    EXPECT_EQ(seen, (std::vector<std::string>{"rewardedAvailable:false", "rewardedOpened", "rewardedStarted",
                                              "impression:FuelRefill", "rewardedEnded", "rewarded:FuelRefill/Fuel/3",
                                              "rewardedClosed"}));
    EXPECT_FALSE(network->adOnScreen());
    EXPECT_FALSE(network->isRewardedVideoAvailable()) << "manual loading loads nothing by itself";
}

TEST_F(MediationNetworkTest, ImpressionDataDescribesTheRunningVideo) {
    start();
    loadRewardedNow();
    std::vector<ImpressionData> impressions;
    network->impressionDataReady.subscribeForever([&](ImpressionData d) {
        // The handler runs while the video is still on screen, so the impression belongs to the
        // showing and not to its end.
        EXPECT_TRUE(network->adOnScreen()) << "impression outside the video";
        impressions.push_back(std::move(d));
    });
    network->showRewardedVideo();
    advance(kVideoSeconds + kFrame);
    // One showing gives exactly one impression.
    ASSERT_EQ(impressions.size(), 1u);
    const ImpressionData& d = impressions.front();
    // No placement was passed to the show, so the default one has to be reported.
    EXPECT_EQ(d.placement, MediationNetwork::kDefaultRewardedPlacement);
    EXPECT_EQ(d.adUnit, "rewarded_video");
    EXPECT_EQ(d.country, "US");
    EXPECT_FALSE(d.adNetwork.empty());
    EXPECT_FALSE(d.instanceName.empty());
    // The revenue is optional, as the revenueReported setting suggests, so its presence is checked
    // before its value is read.
    ASSERT_TRUE(d.revenue.has_value());
    EXPECT_GT(*d.revenue, 0.0);
}

TEST_F(MediationNetworkTest, RewardedVideoClosedEarlyGrantsNothing) {
    start();
    loadRewardedNow();
    network->showRewardedVideo("Revive");
    advance(kVideoSeconds / 2);
    network->closeAd();
    // Twenty more seconds, well past where the video would have ended, would expose a late reward.
    // Neither "rewardedEnded" nor a "rewarded" line may follow an early closing.
    advance(2 * kVideoSeconds);
    EXPECT_EQ(seen, (std::vector<std::string>{"rewardedAvailable:false", "rewardedOpened", "rewardedStarted",
                                              "impression:Revive", "rewardedClosed"}));
}

// loadFirst decides whether there is an ad to show, and failShow makes the show itself fail;
// expected is the code both formats should give.
struct ShowFailureCase {
    std::string name;
    bool loadFirst;
    bool failShow;
    std::string expected;
};

class ShowFailureTest : public MediationNetworkTest, public ::testing::WithParamInterface<ShowFailureCase> {};

TEST_P(ShowFailureTest, InterstitialAndRewardedReportTheFailure) {
    AdNetworkSettings settings = testSettings();
    settings.interstitial.failShow = settings.rewardedVideo.failShow = GetParam().failShow;
    // failShow does not touch loading, so the loads below still succeed and the failure appears
    // only on showing.
    start(settings);
    if (GetParam().loadFirst) {
        loadInterstitialNow();
        loadRewardedNow();
    }
    network->showInterstitial();
    network->showRewardedVideo();
    advance(kVideoSeconds + kFrame);
    // Availability is not the subject here, and a loaded video that is used up may report it.
    // Without those lines one expected list fits both cases.
    seen.erase(std::remove(seen.begin(), seen.end(), "rewardedAvailable:false"), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitialShowFailed:" + GetParam().expected,
                                              "rewardedShowFailed:" + GetParam().expected}));
    EXPECT_FALSE(network->adOnScreen());
    // A show that fails by itself still uses up the loaded ad, in contrast to a show refused
    // because the screen is taken.
    EXPECT_FALSE(network->isInterstitialReady());
    EXPECT_FALSE(network->isRewardedVideoAvailable());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowFailureTest,
                         ::testing::Values(ShowFailureCase{"NotLoaded", false, false, "NotReady"},
                                           ShowFailureCase{"ForcedFailure", true, true, "ShowFailed"}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(MediationNetworkTest, ASecondFullScreenAdWaitsForTheFirst) {
    start();
    loadInterstitialNow();
    loadRewardedNow();
    network->showInterstitial();
    network->showRewardedVideo();
    network->update(kFrame);
    // Position 2 comes right after "interstitialOpened" and "interstitialShowSucceeded": the first
    // ad opens undisturbed and the second is then refused.
    EXPECT_EQ(indexOf(seen, "rewardedShowFailed:AdAlreadyOnScreen"), 2);
    // The refused video stays loaded and can be shown once the screen is free.
    EXPECT_TRUE(network->isRewardedVideoAvailable());
}

// The device's screen is shared with the app-open network: whichever
// network shows a full-screen ad first keeps the screen, the other's show
// fails as its own kind of failure, and nothing is used up by the refusal.
TEST_F(MediationNetworkTest, SharesTheScreenWithTheAppOpenNetwork) {
    start();
    FullScreenSlot screen;
    network->shareScreen(screen);
    AppOpenNetwork appOpen;
    appOpen.shareScreen(screen);
    // Loads one app-open ad and moves that network on by exactly its latency, so the callback has
    // run before the pointer is returned. A load that gives no ad returns null, which is why each
    // use is checked first.
    auto appOpenAd = [&appOpen] {
        std::shared_ptr<AppOpenAd> ad;
        appOpen.load("test/unit", {}, [&ad](AppOpenLoadResult r) { ad = std::move(r.ad); });
        appOpen.update(appOpen.settings().loadLatencySeconds);
        return ad;
    };

    // show starts one kind of mediation ad, and refused is the line expected when the app-open ad
    // already has the screen.
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* refused;
    };
    const Case cases[] = {
        {"interstitial", [this] { network->showInterstitial(); }, "interstitialShowFailed:AdAlreadyOnScreen"},
        {"rewarded video", [this] { network->showRewardedVideo(); }, "rewardedShowFailed:AdAlreadyOnScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both formats are loaded in each round, because the round before used one up and left the
        // other. The helpers also clear seen, which the exact comparison below depends on.
        loadInterstitialNow();
        loadRewardedNow();

        // The app-open ad first: the mediation ad is refused and stays loaded.
        const auto first = appOpenAd();
        ASSERT_NE(first, nullptr);
        first->show();
        appOpen.update(0.0);
        ASSERT_TRUE(appOpen.adOnScreen());
        c.show();
        network->update(kFrame);
        EXPECT_EQ(seen, std::vector<std::string>{c.refused});
        EXPECT_FALSE(network->adOnScreen());
        // Both are checked, so a refusal costs neither the ad that was asked for nor the one
        // beside it.
        EXPECT_TRUE(network->isInterstitialReady());
        EXPECT_TRUE(network->isRewardedVideoAvailable());
        appOpen.closeAd();
        appOpen.update(0.0);
        EXPECT_FALSE(screen.taken());

        // The mediation ad first: the app-open ad fails to present.
        seen.clear();
        c.show();
        // The mediation network holds the screen from the show call on, before any update. The
        // app-open show that follows is therefore refused although no opening has been reported
        // yet.
        ASSERT_TRUE(network->adOnScreen());
        // Loading is still possible while another ad is on screen; only presenting needs the
        // screen.
        const auto second = appOpenAd();
        ASSERT_NE(second, nullptr);
        std::vector<AppOpenError> failures;
        second->failedToPresent.subscribeForever([&failures](AppOpenError e) { failures.push_back(e); });
        second->show();
        appOpen.update(0.0);
        EXPECT_FALSE(appOpen.adOnScreen());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].code, AppOpenErrorCode::AnotherAdShowing);
        EXPECT_EQ(failures[0].message, "another full-screen ad is on screen");

        // Closed, the screen is free for either network again.
        network->closeAd();
        // Checked before the update: closing gives the screen back at once, and only the
        // notification waits.
        EXPECT_FALSE(screen.taken());
        // Delivers the lines of this showing so that they can be cleared here and do not run into
        // the next round.
        network->update(kFrame);
        seen.clear();
    }
}

TEST_F(MediationNetworkTest, AutomaticLoadingKeepsARewardedVideoLoaded) {
    // Built by hand because start() switches to manual loading, and this test needs the default.
    network = std::make_unique<MediationNetwork>(testSettings());
    recordAll(*network, seen);
    network->init(kAppKey, kAllFormats);
    advance(kLatency);
    ASSERT_TRUE(network->isRewardedVideoAvailable());
    network->showRewardedVideo();
    // 10 seconds of video, 2 seconds for the replacement and one frame. The replacement was not
    // asked for, yet its arrival is the last line.
    advance(kVideoSeconds + kLatency + kFrame);
    EXPECT_EQ(seen.back(), "rewardedAvailable:true");
}

// ---- banner ----

TEST_F(MediationNetworkTest, BannerLoadDisplayHideDestroy) {
    start();
    network->loadBanner(BannerSize::Smart, BannerPosition::Top);
    advance(kLatency);
    EXPECT_TRUE(network->bannerLoaded());
    // A loaded banner appears without displayBanner(). Hiding it keeps the load, so it can be
    // displayed again, while destroying it drops the load and leaves nothing to display.
    EXPECT_TRUE(network->bannerShown());
    EXPECT_EQ(network->bannerPosition(), BannerPosition::Top);
    network->hideBanner();
    EXPECT_TRUE(network->bannerLoaded());
    EXPECT_FALSE(network->bannerShown());
    network->displayBanner();
    EXPECT_TRUE(network->bannerShown());
    network->destroyBanner();
    EXPECT_FALSE(network->bannerLoaded());
    EXPECT_FALSE(network->bannerShown());
    network->displayBanner();
    EXPECT_FALSE(network->bannerShown()) << "displayed a destroyed banner";
    EXPECT_EQ(seen, std::vector<std::string>{"bannerLoaded"});
}

TEST_F(MediationNetworkTest, BannerDestroyedWhileLoadingNeverArrives) {
    start();
    network->loadBanner(BannerSize::Smart, BannerPosition::Top);
    // Destroying the banner also cancels the load under way: neither a success nor a failure is
    // reported, even after twice the latency.
    network->destroyBanner();
    advance(2 * kLatency);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(network->bannerLoaded());
}

TEST_F(MediationNetworkTest, BannerHiddenWhileLoadingStaysHidden) {
    start();
    network->loadBanner(BannerSize::Smart, BannerPosition::Top);
    // The wish to hide is remembered although there is no banner yet, and it overrides the
    // automatic display on arrival.
    network->hideBanner();
    advance(kLatency);
    EXPECT_TRUE(network->bannerLoaded());
    EXPECT_FALSE(network->bannerShown());
}

TEST_F(MediationNetworkTest, BannerClicksOpenAScreenOrLeaveTheApplication) {
    start();
    network->loadBanner(BannerSize::Smart, BannerPosition::Top);
    advance(kLatency);
    seen.clear();
    network->clickBanner();
    network->dismissBannerScreen();
    // With true the click leaves the application instead of presenting a screen, so nothing has to
    // be dismissed afterwards.
    network->clickBanner(true);
    // A single update delivers all of the calls above in the order they were made.
    network->update(kFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"bannerClicked", "bannerScreenPresented", "bannerScreenDismissed",
                                              "bannerClicked", "bannerLeftApplication"}));
}

// ---- settings ----

TEST(AdNetworkSettingsTest, ReadsNestedAndDottedKeysAndReportsUnknownOnesAsTheCommandLineDoes) {
    // A key may be nested in its format's object or written with a dot, as "interstitial.failShow"
    // is, and both reach the same field. The unknown keys stand among known ones to show that
    // reading goes on past them.
    const AdNetworkSettingsResult r = parseAdNetworkSettings(R"({
        "banner": {"fillRate": 0.25, "loadLatency": 3, "shiny": true},
        "interstitial.failShow": true,
        "rewardedVideo": {"noFill": true, "failLoad": true},
        "videoSeconds": 12.5, "seed": 42, "rewardName": "Coins", "rewardAmount": 100,
        "country": "DE", "revenueReported": false, "futureKey": [1, 2]
    })");
    // Named as applyAdNetworkSetting names them; they change nothing and the
    // known keys beside them apply.
    AdNetworkSettings untouched;
    // The messages are joined with "; " and equal those of the override function, so a mistyped
    // key reads the same from a file and from the command line.
    EXPECT_EQ(r.error, applyAdNetworkSetting(untouched, "banner.shiny=true") + "; " +
                           applyAdNetworkSetting(untouched, "futureKey=1"));
    // Spelled out as well, since the comparison above would also hold if both sides changed
    // together.
    EXPECT_EQ(r.error, R"(unknown ad network setting "banner.shiny"; unknown ad network setting "futureKey")");
    EXPECT_DOUBLE_EQ(r.settings.banner.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(r.settings.banner.loadLatency, 3.0);
    EXPECT_TRUE(r.settings.interstitial.failShow);
    // The dotted key sets its own field and leaves its neighbour at the default.
    EXPECT_FALSE(r.settings.interstitial.failLoad);
    EXPECT_TRUE(r.settings.rewardedVideo.noFill);
    EXPECT_TRUE(r.settings.rewardedVideo.failLoad);
    EXPECT_DOUBLE_EQ(r.settings.videoSeconds, 12.5);
    EXPECT_EQ(r.settings.seed, 42u);
    EXPECT_EQ(r.settings.rewardAmount, 100);
    EXPECT_EQ(r.settings.country, "DE");
    EXPECT_FALSE(r.settings.revenueReported);
}

// A document to be refused and a piece of text its error must contain, which for a bad value is
// the full key.
struct BadDocumentCase {
    std::string text;
    std::string errorMentions;
};

class BadSettingsDocumentTest : public ::testing::TestWithParam<BadDocumentCase> {};

// A bad value rejects the whole document, unlike an unknown key. Several documents carry a valid
// seed of 9, and that must not survive in the result either.
TEST_P(BadSettingsDocumentTest, GivesTheDefaultsAndSaysWhy) {
    const AdNetworkSettingsResult r = parseAdNetworkSettings(GetParam().text);
    EXPECT_NE(r.error.find(GetParam().errorMentions), std::string::npos) << r.error;
    const AdNetworkSettings defaults;
    EXPECT_EQ(r.settings.seed, defaults.seed) << "kept a value from a rejected file";
    EXPECT_DOUBLE_EQ(r.settings.videoSeconds, defaults.videoSeconds);
    EXPECT_DOUBLE_EQ(r.settings.banner.fillRate, defaults.banner.fillRate);
}

// Covers cut-off text, a top level that is no object, values out of range (a fill rate of 1.5,
// negative seconds, a negative seed) and a value of the wrong type, where "yes" is text and not a
// boolean.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadSettingsDocumentTest,
    ::testing::Values(BadDocumentCase{"{\"seed\": 9, \"videoSeconds\": ", "not valid JSON"},
                      BadDocumentCase{"[1, 2]", "JSON object"},
                      BadDocumentCase{R"({"seed": 9, "banner": {"fillRate": 1.5}})", "banner.fillRate"},
                      BadDocumentCase{R"({"seed": 9, "videoSeconds": -1})", "videoSeconds"},
                      BadDocumentCase{R"({"seed": -3})", "seed"},
                      BadDocumentCase{R"({"seed": 9, "interstitial": {"noFill": "yes"}})", "interstitial.noFill"}));

TEST(AdNetworkSettingsTest, LoadsAFileAndNamesTheFileInItsErrors) {
    testkit::TempFolder folder("adnet");
    const auto good = folder.path() / "good.json";
    const auto bad = folder.path() / "bad.json";
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before it is read below.
    std::ofstream(good) << R"({"interstitial": {"fillRate": 0.5}})";
    std::ofstream(bad) << "not json";
    EXPECT_DOUBLE_EQ(loadAdNetworkSettings(good).settings.interstitial.fillRate, 0.5);
    EXPECT_EQ(loadAdNetworkSettings(good).error, "");
    EXPECT_NE(loadAdNetworkSettings(bad).error.find("bad.json"), std::string::npos);
    // A file that is not there behaves like a bad one: the defaults come back, with an error that
    // names the file.
    const AdNetworkSettingsResult missing = loadAdNetworkSettings(folder.path() / "missing.json");
    EXPECT_NE(missing.error.find("missing.json"), std::string::npos);
    EXPECT_DOUBLE_EQ(missing.settings.interstitial.fillRate, AdNetworkSettings{}.interstitial.fillRate);
}

// holds checks the settings after the call in both directions: the new value after an accepted
// text, the untouched default after a refused one.
struct OverrideCase {
    std::string text;
    bool accepted;
    std::function<bool(const AdNetworkSettings&)> holds;
};

TEST(AdNetworkSettingsTest, KeyValueOverrides) {
    // The refused rows rely on the defaults: a banner fill rate of 1, a seed of 1 and 30 video
    // seconds. "seed=1.5" must be an error and not be cut to 1; since the default is also 1, only
    // the error tells the two apart. The last row has no "=" at all.
    const std::vector<OverrideCase> cases{
        {"interstitial.fillRate=0", true, [](auto& s) { return s.interstitial.fillRate == 0.0; }},
        {"rewardedVideo.failShow=true", true, [](auto& s) { return s.rewardedVideo.failShow; }},
        {"videoSeconds=5", true, [](auto& s) { return s.videoSeconds == 5.0; }},
        {"rewardName=Fuel", true, [](auto& s) { return s.rewardName == "Fuel"; }},
        {"seed=7", true, [](auto& s) { return s.seed == 7u; }},
        {"banner.fillRate=abc", false, [](auto& s) { return s.banner.fillRate == 1.0; }},
        {"banner.fillRate=2", false, [](auto& s) { return s.banner.fillRate == 1.0; }},
        {"seed=1.5", false, [](auto& s) { return s.seed == 1u; }},
        {"nosuchkey=1", false, [](auto&) { return true; }},
        {"videoSeconds", false, [](auto& s) { return s.videoSeconds == 30.0; }},
    };
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh settings for each row, so an accepted override cannot affect the rows after it.
        AdNetworkSettings settings;
        const std::string error = applyAdNetworkSetting(settings, c.text);
        EXPECT_EQ(error.empty(), c.accepted) << error;
        EXPECT_TRUE(c.holds(settings));
    }
}

}  // namespace
}  // namespace busrun
