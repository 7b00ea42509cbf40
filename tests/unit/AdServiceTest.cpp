// The ad service as the game meets it: the rewarded-video protocol and its
// reward numbers, the ads-removed rule, the interstitial gates and the
// timed interstitial, the impression report, the banner display rule, the
// facade's reward codes, the app-open sequence and the panel components.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/AppOpenAdManager.h"
#include "ads/Earlyload.h"
#include "ads/Forpopupoffpermanent.h"
#include "ads/Loadingads.h"
#include "ads/Newearlyloading.h"
#include "ads/Oneee.h"
#include "ads/TarvikAdsManager.h"
#include "ads/UIManager.h"
#include "ads/ZentivoAds.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"
#include "scenes/AdServicesSetup.h"
#include "state/SavedKeys.h"
#include "GameSession.h"

namespace busrun {
namespace {

using testkit::GameSession;

// A player who accepted at the start-up gate on an earlier run: the ad
// networks start at once.
void acceptedBefore(GameSession& game) { game.run("prefs int PrivacyAccepted 1"); }

// A screen that waits for a rewarded video under its reward number, as the
// game's screens do: it pays only when "RewardNo" holds its number.
class RewardScreen {
public:
    // The listener captures this, so a screen must stay at the address where it was built. The
    // runtime and the calls list are held by reference and must outlive it.
    RewardScreen(Runtime& runtime, int number, std::vector<std::string>& calls, Event<>& event)
        : runtime_(runtime), number_(number), calls_(calls), subscription_(event.subscribe([this] { onReward(); })) {}
    // Counts payments, not notifications; a screen that hears a video but finds another number in
    // "RewardNo" leaves it unchanged.
    int paid = 0;

private:
    // Notes the call before looking at the number, so the list shows who was notified and paid
    // shows who acted on it. Setting "RewardNo" to 0 after paying is what stops a second listener
    // with the same number: the first 7 pays, the next one reads 0 and returns.
    void onReward() {
        calls_.push_back("screen " + std::to_string(number_));
        if (runtime_.settings().getInt(keys::RewardNo) != number_) return;
        ++paid;
        runtime_.settings().setInt(keys::RewardNo, 0);
    }
    Runtime& runtime_;
    int number_;
    std::vector<std::string>& calls_;
    // Declared last, so it is built after the members onReward reads and is destroyed before them.
    Subscription subscription_;
};

// Puts each test in the same starting state: a running level, no ad on the screen, the banner up
// and the first loads delivered. Tests change that state through console commands, the saved
// settings or the manager's fields, then let frames pass before they look at the result.
class AdService : public ::testing::Test {
protected:
    // The order matters: the consent has to be saved before the play command, because the networks
    // start with it. The wait then covers the load latency, so a test can show a video without
    // loading one first.
    void SetUp() override {
        acceptedBefore(game);
        game.run("play 3");
        // The launch ad and the first loads arrive after the network's latency.
        game.seconds(1.5);
        // Closed only when it is really up. Tests compare "ads.onscreen" with "none" or with their
        // own ad, so a launch ad left open would spoil those checks.
        if (game.value("ads.onscreen") == "appopen") game.run("ads close");
        // The level hides the banner as it starts; the tests begin with it up.
        manager().showBannerAd();
        game.frames(2);
        runtime().log().takeNew();
    }

    Runtime& runtime() { return game.runtime(); }
    SdkServices& sdk() { return runtime().sdk(); }
    TarvikAdsManager& manager() { return *TarvikAdsManager::instance; }
    ZentivoAds& facade() { return *ZentivoAds::Instance(); }
    // Counts entries equal to the whole line, not lines that contain it. Tests that repeat an
    // action take the count beforehand and compare the difference.
    long logged(const std::string& line) {
        const auto& all = runtime().log().all();
        return std::count(all.begin(), all.end(), line);
    }
    // The figure is a running total that already includes the loads made in SetUp, so tests
    // compare it with a value read earlier rather than with a fixed number.
    int requests(const char* kind) { return game.value("ads.requests")[kind].get<int>(); }
    void setInt(const char* key, int value) { runtime().settings().setInt(key, value); }

    // Asks for a rewarded video under a reward number; the viewer watches it
    // to the end (or closes it early).
    void watchVideo(int rewardNo, bool toTheEnd = true) {
        // The number is written before the video is shown because the listening screens read it
        // when the video completes, not when it is asked for.
        setInt(keys::RewardNo, rewardNo);
        manager().showRewardedVideoAd();
        game.frames(2);
        // A failed ASSERT returns from this helper only. The calling test goes on, so its later
        // checks may fail as a consequence of this one.
        ASSERT_EQ(game.value("ads.onscreen"), "rewarded");
        game.run(toTheEnd ? "ads watch" : "ads close");
        game.frames(2);
    }

    GameSession game;
};

// Three screens listen: 4 and 7 on the first event, and another 7 on the extra event. The pair of
// sevens shows that the number is used up by the first payment, even though both screens hear the
// same video.
TEST_F(AdService, OnlyTheScreenWhoseNumberWaitsIsPaidAndEarlyCloseLeavesTheNumber) {
    std::vector<std::string> calls;
    RewardScreen refuel(runtime(), 4, calls, TarvikAdsManager::OnRewardedAdCompletedEvent);
    RewardScreen needFuel(runtime(), 7, calls, TarvikAdsManager::OnRewardedAdCompletedEvent);
    RewardScreen extra(runtime(), 7, calls, TarvikAdsManager::OnRewardedAdCompletedExtraEvent);
    // A nearly stopped clock makes any change of game speed visible. The early close must leave
    // 0.0001, while the completed video further down must bring it back to 1.
    runtime().time().timeScale = 0.0001f;

    watchVideo(7, /*toTheEnd=*/false);
    EXPECT_TRUE(calls.empty());
    // No listener ran, so nobody reset the number. It stays 7 until a screen pays or another
    // request overwrites it.
    EXPECT_EQ(runtime().settings().getInt(keys::RewardNo), 7);
    EXPECT_FLOAT_EQ(runtime().time().timeScale, 0.0001f) << "closing early leaves game speed alone";

    game.seconds(1.5);  // the next video loads after the close
    watchVideo(7);
    // Every listener hears it, first event before the second; the matching
    // first-event screen pays and consumes the number.
    EXPECT_EQ(calls, (std::vector<std::string>{"screen 4", "screen 7", "screen 7"}));
    EXPECT_EQ(needFuel.paid, 1);
    EXPECT_EQ(refuel.paid, 0);
    // The extra screen was notified, but needFuel had already set the number to 0, and 0 is not 7.
    EXPECT_EQ(extra.paid, 0);
    EXPECT_EQ(runtime().settings().getInt(keys::RewardNo), 0);
    EXPECT_FLOAT_EQ(runtime().time().timeScale, 1.0f);
}

TEST_F(AdService, NoVideoAvailableAsksForOneAndPaysNobody) {
    std::vector<std::string> calls;
    RewardScreen screen(runtime(), 2, calls, TarvikAdsManager::OnRewardedAdCompletedEvent);
    game.run("ads rewarded none");
    game.frames(1);
    // Read after the stock has been emptied and a frame has passed, so the difference below comes
    // from the show call alone.
    const int before = requests("rewarded");
    setInt(keys::RewardNo, 2);
    manager().showRewardedVideoAd();
    game.frames(2);
    EXPECT_EQ(game.value("ads.onscreen"), "none");
    // With nothing in stock the show call turns into one load request. Exactly one is expected, so
    // repeated requests from the following frames would fail here too.
    EXPECT_EQ(requests("rewarded"), before + 1);
    EXPECT_EQ(logged("TarvikAdsManager --> showRewardedVideoAdQuorbel() no rewarded available"), 1);
    EXPECT_TRUE(calls.empty());
    // The number is not cleared by the failed attempt; clearing it is left to the screen that
    // pays.
    EXPECT_EQ(runtime().settings().getInt(keys::RewardNo), 2);
}

// Screens with a marker of their own learn of every video that ends
// without a reward, once per video, and never of one that paid.
TEST_F(AdService, EveryRewardedVideoThatGrantsNothingIsAnnouncedOnce) {
    int notGranted = 0;
    // The subscription is kept in a named variable so that the one listener serves the whole
    // table; the counter is reset for each case instead.
    const Subscription counting = TarvikAdsManager::OnRewardedAdNotGrantedEvent.subscribe([&notGranted] { ++notGranted; });
    struct Case {
        const char* name;
        std::function<void()> ask;
        int announced;
    };
    // One row for each way a video can end: one that pays, and three that do not, namely closed
    // early, none available and failed to show. The announced column is the exact number of
    // notifications, so both a missing one and a double one fail.
    const Case cases[] = {
        {"watched to the end", [this] { watchVideo(2); }, 0},
        {"closed early", [this] { watchVideo(2, /*toTheEnd=*/false); }, 1},
        {"none in stock",
         [this] {
             game.run("ads rewarded none");
             game.frames(1);
             manager().showRewardedVideoAd();
             game.frames(2);
         },
         1},
        {"failed to show",
         [this] {
             // The forced failure is switched on before the show call and off again after the
             // frames in which it is delivered, so it cannot leak into another case.
             game.run("ads mediation rewardedVideo.failShow=true");
             game.run("ads rewarded available");
             game.frames(1);
             manager().showRewardedVideoAd();
             game.frames(2);
             game.run("ads mediation rewardedVideo.failShow=false");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have used up or emptied the stock, so each one starts by filling it
        // again.
        game.run("ads rewarded available");
        game.frames(2);
        // Reset only after the frames above, so that a late notification from the case before is
        // not counted for this one.
        notGranted = 0;
        c.ask();
        // Half a second leaves time for a second notification to arrive, which the exact
        // comparison would then catch.
        game.seconds(0.5);
        EXPECT_EQ(notGranted, c.announced);
    }
}

TEST_F(AdService, ImpressionRevenueIsReportedInFull) {
    // The first value has 15 significant digits. Six-digit formatting would turn it into 0.0123457
    // and lose revenue, so the text must carry enough digits to give back the same double. The
    // last value shows the exponent form with two exponent digits, 1e-07.
    const std::pair<double, const char*> cases[] = {
        {0.0123456789012345, "0.0123456789012345"}, {0.0043062, "0.0043062"}, {0.25, "0.25"}, {1e-7, "1e-07"}};
    // Impressions are reported only while a video is up, so one is opened first and left open for
    // the whole loop.
    manager().showRewardedVideoAd();
    game.frames(2);
    ASSERT_EQ(game.value("ads.onscreen"), "rewarded");
    for (const auto& [revenue, text] : cases) {
        ImpressionData data;
        data.revenue = revenue;
        sdk().mediation.impressionDataReady.raise(data);
        // The record just raised is the last one in the journal. Index 5 is "value", the last of
        // the six parameters whose order is checked in the impression report test.
        const auto& parameters = sdk().analytics.journal().records().back()["parameters"];
        EXPECT_EQ(parameters[5]["value"], text) << revenue;
        // An exact comparison of doubles is intended here: the text has to convert back to the
        // identical number, not to a close one.
        EXPECT_EQ(std::stod(parameters[5]["value"].get<std::string>()), revenue) << "reads back as reported";
    }
}

TEST_F(AdService, RemovedAdsSilenceTheFacadeButNeverRewardedVideosOrDirectBannerCalls) {
    // The removal is set while a banner is already showing, as when a player buys it in the middle
    // of a level. That is why the banner has to be dealt with separately further down.
    setInt(keys::RemoveAds, 1);
    runtime().log().takeNew();
    const int banners = requests("banner");
    facade().ShowSmartBanner(2);
    facade().ShowInterstitial(0);
    // The removal also holds for these two calls made straight to the manager, not only for those
    // that go through the facade.
    manager().inGamebanner();
    manager().ShowGamePlayInterstitialAd();
    game.frames(2);
    EXPECT_EQ(game.value("ads.onscreen"), "none");
    EXPECT_EQ(requests("banner"), banners);
    // Counts cannot be negative, so a sum of 0 means that neither call was logged: the facade
    // turns back before it writes its log line.
    EXPECT_EQ(logged("ShowSmartBanner") + logged("ShowInterstitial"), 0);

    // The banner from before the removal stays up through the facade's hide,
    // and goes at the next direct hide.
    ASSERT_EQ(game.value("ads.banner"), true);
    facade().HideBanner();
    EXPECT_EQ(game.value("ads.banner"), true);
    manager().hideBannerAd();
    EXPECT_EQ(game.value("ads.banner"), false);

    std::vector<std::string> calls;
    RewardScreen menuCoins(runtime(), 2, calls, TarvikAdsManager::OnRewardedAdCompletedEvent);
    // The removal flag is still 1 here. The video nevertheless shows, completes and pays the
    // waiting screen.
    watchVideo(2);
    EXPECT_EQ(menuCoins.paid, 1);
}

// The two expected results are separate because the gates sit on both sides of the log line. The
// loading screen and the ads-removed flag stop the call before the request is logged, while a
// level in play and low memory stop it afterwards. A placement name passes the loading screen gate
// but not the memory gate.
TEST_F(AdService, InterstitialGates) {
    struct Case {
        const char* name;
        bool loadingScreen;
        bool removed;
        bool levelPlaying;
        int memoryMB;
        bool placement;
        bool requested;  // "REQUEST INTESTITIAL" logged
        bool shown;
    };
    // The memory limit is checked on both sides: 1024 MB is still refused and 1025 MB is the first
    // value that passes.
    const Case cases[] = {
        {"open road", false, false, false, 4096, false, true, true},
        {"loading screen", true, false, false, 4096, false, false, false},
        {"loading screen, placement", true, false, false, 4096, true, true, true},
        {"ads removed", false, true, false, 4096, false, false, false},
        {"level playing", false, false, true, 4096, false, true, false},
        {"1024 MB", false, false, false, 1024, false, true, false},
        {"1025 MB", false, false, false, 1025, false, true, true},
        {"1024 MB, placement", false, false, false, 1024, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A shown interstitial is used up, so the stock is made ready before each row. Otherwise a
        // row could show nothing for want of an ad and not because of its gate.
        game.run("ads interstitial ready");
        game.frames(1);
        // All the gate inputs are written in each pass, including those that are off, so no row
        // inherits a setting from the one before.
        manager().isLoadingScreen = c.loadingScreen;
        manager().memory = c.memoryMB;
        setInt(keys::RemoveAds, c.removed ? 1 : 0);
        game.run(std::string("set GameManagerU.isGamePlay ") + (c.levelPlaying ? "true" : "false"));
        const long before = logged("REQUEST INTESTITIAL");
        if (c.placement) manager().showInterstitialAd("INT_Start");
        else manager().showInterstitialAd();
        EXPECT_EQ(logged("REQUEST INTESTITIAL") - before, c.requested ? 1 : 0);
        EXPECT_EQ(game.value("ads.onscreen"), c.shown ? "interstitial" : "none");
        // The ad has to be gone before the next row, since a row that expects "none" would
        // otherwise see this one.
        if (c.shown) game.run("ads close");
        game.frames(1);
    }
}

TEST_F(AdService, GameplayInterstitialIgnoresLevelPlayAndLowMemoryAndLoadsWhenNoneIsReady) {
    // Either of these settings alone would keep showInterstitialAd from showing anything: a level
    // is in play, and 512 MB is below its limit.
    game.run("set GameManagerU.isGamePlay true");
    manager().memory = 512;
    game.run("ads interstitial none");
    game.frames(1);
    const int before = requests("interstitial");
    manager().ShowGamePlayInterstitialAd();
    EXPECT_EQ(game.value("ads.onscreen"), "none");
    // Without a ready ad the call shows nothing but asks for one, so that a later call can
    // succeed.
    EXPECT_EQ(requests("interstitial"), before + 1);

    game.run("ads interstitial ready");
    game.frames(1);
    manager().ShowGamePlayInterstitialAd();
    EXPECT_EQ(game.value("ads.onscreen"), "interstitial");
    // After it closes the next one is asked for at once.
    game.run("ads close");
    game.frames(2);
    // The two requests are the one made by the empty-handed call and the one made after the close.
    // Showing the ready ad adds none of its own.
    EXPECT_EQ(requests("interstitial"), before + 2);
}

TEST_F(AdService, ImpressionReportFromStartToCloseWithItsSixParameters) {
    // Makes the network send its impression without a revenue figure, which leads to the empty
    // "value" text checked below.
    game.run("ads mediation revenueReported=false");
    watchVideo(3);
    const auto& events = sdk().analytics.journal().records();
    // One watched video gives one event. This is an ASSERT because the lines below index the first
    // record.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "AD_IMPRESSION");
    std::vector<std::string> names;
    for (const auto& p : events[0]["parameters"]) names.push_back(p["name"]);
    // The order is compared as well as the names, because parameters are also read by position: 4
    // is the currency and 5 the value.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"}));
    EXPECT_EQ(events[0]["parameters"][4]["value"], "USD");
    EXPECT_EQ(events[0]["parameters"][5]["value"], "") << "no revenue from the source: empty text";
    const auto& attribution = sdk().attribution.journal().records();
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["transactionId"], "watch_rewarded_ad");
    EXPECT_EQ(attribution[0]["token"].get<std::string>().size(), 6u);

    // After the close no more impressions are reported, even if the network
    // sends one.
    sdk().mediation.impressionDataReady.raise(ImpressionData{});
    EXPECT_EQ(sdk().analytics.journal().records().size(), 1u);
}

TEST_F(AdService, WhileTheGameIsInTheBackgroundTheNetworkStandsStill) {
    manager().showRewardedVideoAd();
    game.frames(2);
    // The two frames have already used a little of the video, so the remaining time is measured
    // here instead of assuming the full length.
    const double left = game.value("ads.video-left").get<double>();
    game.run("app background");
    game.seconds(5);
    // Exact equality is right, because no video time at all may pass in the background.
    EXPECT_DOUBLE_EQ(game.value("ads.video-left").get<double>(), left);
    game.run("app foreground");
    game.seconds(5);
    // Only the 5 seconds in the foreground count, not the 10 that passed in total. The tolerance
    // allows for time advancing in whole frames.
    EXPECT_NEAR(game.value("ads.video-left").get<double>(), left - 5, 0.05);
}

TEST_F(AdService, ShownAgainAfterAHideTheBannerRedisplaysWithoutANewLoad) {
    // The test depends on the banner load from SetUp having arrived; without it the show below
    // could not work from stock.
    ASSERT_TRUE(manager().isBannerAvailable);
    const int before = requests("banner");
    manager().hideBannerAd();
    EXPECT_EQ(game.value("ads.banner"), false);
    manager().showBannerAd();
    EXPECT_EQ(game.value("ads.banner"), true);
    // Hiding keeps the loaded banner, so showing it again costs no request. Destroying gives it
    // up, which is why the next show raises the count by one.
    EXPECT_EQ(requests("banner"), before);
    manager().destroyBannerAd();
    EXPECT_FALSE(manager().isBannerAvailable);
    manager().showBannerAd();
    EXPECT_EQ(requests("banner"), before + 1);
}

TEST_F(AdService, FacadeRewardCodeActsOnceThenIsConsumed) {
    // The fuel revive asks through the facade with code 100.
    game.run("click levelDescriptionPanel/OK");
    game.run("call GameManagerU.showLevelFailed");
    game.run("call GameManagerU.ShowRevivePanel revivePanel");
    game.run("click revivePanel/Yes");
    // The code is set as soon as the video is asked for and must survive until it completes,
    // because the completion handler decides by it what to give.
    EXPECT_EQ(facade().sc, 100);
    game.frames(2);
    game.run("ads watch");
    game.frames(2);
    EXPECT_EQ(facade().sc, 0);
    // The facade hears completed videos no matter who asked for them: the count reaches 2 below
    // although the second video came from the manager. Setting the code back to 0 is therefore
    // what keeps the revive from being granted twice.
    EXPECT_EQ(logged("onRewardedVideoCompleted"), 1);
    EXPECT_EQ(logged("revive"), 1);

    // A fuel video asked for afterwards straight from the manager pays the
    // fuel only: the revive does not come again.
    game.seconds(1.5);
    watchVideo(7);
    EXPECT_EQ(logged("onRewardedVideoCompleted"), 2);
    EXPECT_EQ(logged("revive"), 1);

    // Asked for through the facade's loading call, the code stays as it was.
    facade().sc = 150;
    game.seconds(1.5);
    facade().LoadRewardedVideo(3);
    EXPECT_EQ(facade().sc, 150);
}

TEST_F(AdService, ARevivePaidNothingLeavesNoCodeForTheNextVideo) {
    game.run("click levelDescriptionPanel/OK");
    game.run("call GameManagerU.showLevelFailed");
    game.run("call GameManagerU.ShowRevivePanel revivePanel");
    game.run("click revivePanel/Yes");
    game.frames(2);
    game.run("ads close");  // closed early: no revive
    game.frames(2);
    // The level reward's bonus video, asked for straight from the manager,
    // must not bring the revive along.
    game.seconds(1.5);
    // This video completes and the facade hears it. If the code 100 were still set from the
    // abandoned revive, it would act on it now and the count of "revive" would be 1.
    watchVideo(3);
    EXPECT_EQ(logged("onRewardedVideoCompleted"), 1);
    EXPECT_EQ(logged("revive"), 0);
}

TEST_F(AdService, FailingFacadeOperationIsLoggedNotPassedOn) {
    // A link the forwarding object refuses is one such failure: nothing
    // reaches the caller, and the refusal is in the log.
    game.run("set AdsForwarder.rateUsLink \"file:///etc/passwd\"");
    EXPECT_NO_THROW(facade().RateUs());
    EXPECT_EQ(logged("Link refused (not an http or https address)."), 1);
    EXPECT_TRUE(runtime().links().opened().empty());
}

TEST_F(AdService, SecondCopyOfTheServicesGoesAndTheFirstKeepsServing) {
    // The address is taken now because the manager is found through a static reference; comparing
    // addresses later tells the first copy from a second one.
    TarvikAdsManager* first = &manager();
    game.run("load Menu");
    // Adds a whole second set of services to the newly loaded scene while the first set is still
    // alive. The frames that follow let the surplus copies go before they are counted.
    scenes::addAdServices(*runtime().activeScene());
    game.frames(2);
    EXPECT_EQ(TarvikAdsManager::instance.get(), first);
    EXPECT_EQ(runtime().componentsOfClass("TarvikAdsManager").size(), 1u);
    EXPECT_EQ(runtime().componentsOfClass("AppOpenAdManager").size(), 1u);
    EXPECT_EQ(runtime().componentsOfClass("NerovaManager").size(), 1u);
}

// Builds its own session instead of using the fixture, whose SetUp lets time pass and closes the
// launch ad. The log line is a usable measure of attempts because it is written even when a level
// in play keeps the ad from showing.
TEST(TimedInterstitial, FirstAttemptComesSixtySecondsAfterStartUpThenEverySixty) {
    GameSession game;
    acceptedBefore(game);
    game.run("play 3");
    game.frames(1);
    auto attempts = [&] {
        const auto& all = game.runtime().log().all();
        return std::count(all.begin(), all.end(), std::string("REQUEST INTESTITIAL"));
    };
    // The checks stand half a second to each side of the due time: at about 59.5 seconds there is
    // no attempt, at 60.5 one, and at 120.5 two.
    game.seconds(59.5);
    EXPECT_EQ(attempts(), 0);
    game.seconds(1.0);
    EXPECT_EQ(attempts(), 1);
    game.seconds(60.0);
    EXPECT_EQ(attempts(), 2);
}

// ---- app-open ads ----

class AppOpen : public ::testing::Test {
protected:
    // The extra commands run before the play command so that they already apply to the launch
    // load. Unlike the AdService fixture, this one leaves the launch ad on the screen, since that
    // ad is what the tests look at.
    void start(const std::vector<std::string>& before = {}) {
        acceptedBefore(game);
        for (const auto& command : before) game.run(command);
        game.run("play 3");
        game.seconds(1.5);
    }
    long logged(const std::string& line) {
        const auto& all = game.runtime().log().all();
        return std::count(all.begin(), all.end(), line);
    }
    std::size_t loads() { return game.runtime().sdk().appOpen.loadRequests().size(); }
    GameSession game;
};

TEST_F(AppOpen, LaunchAdThenOneOnEveryReturnToTheForeground) {
    start();
    EXPECT_EQ(game.value("ads.onscreen"), "appopen");
    EXPECT_EQ(logged("KWDPlugin:: Displayed app open ad"), 1);
    game.run("ads close");
    game.frames(2);
    // Closing the launch ad does not load the next one. It is requested on the return to the
    // foreground, which is why time has to pass there before an ad appears.
    EXPECT_FALSE(AppOpenAdManager::instance->IsAdAvailable());

    game.run("app background");
    game.run("app foreground");
    EXPECT_EQ(logged("App State is Background"), 1);
    EXPECT_EQ(logged("Inner Forground"), 1);
    game.seconds(1.5);
    EXPECT_EQ(game.value("ads.onscreen"), "appopen");
    ASSERT_EQ(loads(), 2u);
    const auto& requests = game.runtime().sdk().appOpen.loadRequests();
    // The launch load and the load on return use different ad units, so the order of the two
    // requests matters here.
    EXPECT_EQ(requests[0].adUnitId, AppOpenAdManager::instance->AppOpenID);
    EXPECT_EQ(requests[1].adUnitId, AppOpenAdManager::instance->AppBackgroundID);
    EXPECT_EQ(requests[1].request.orientation, AppOpenOrientation::Landscape);
}

TEST_F(AppOpen, FailedLaunchLoadMeansNoForegroundAdsThatRun) {
    start({"ads appopen fails"});
    EXPECT_EQ(game.value("ads.onscreen"), "none");
    EXPECT_EQ(logged("KWDPlugin:: Failed to load the ad. (reason: the load failed on the network)"), 1);
    // The network works again from here on, so the missing foreground ad can only come from the
    // failed launch load. The load count staying at 1 shows that it is not even requested.
    game.run("ads appopen loads");
    game.run("app background");
    game.run("app foreground");
    game.seconds(1.5);
    EXPECT_EQ(loads(), 1u);
    EXPECT_EQ(game.value("ads.onscreen"), "none");
}

TEST_F(AppOpen, AdThatLoadsWhileAnotherIsUpIsNeverShown) {
    start();
    ASSERT_EQ(game.value("ads.onscreen"), "appopen");
    // The launch ad is still up. The return requests a second ad all the same, and the check for
    // an ad already showing comes only when that load completes.
    game.run("app background");
    game.run("app foreground");
    game.seconds(1.5);
    EXPECT_EQ(loads(), 2u);
    EXPECT_EQ(logged("KWDPlugin:: isShowingAd: True"), 1);
    game.run("ads close");
    game.seconds(1.0);
    EXPECT_EQ(game.value("ads.onscreen"), "none");
    EXPECT_FALSE(AppOpenAdManager::instance->IsAdAvailable()) << "the late ad was dropped with the dismissal";
}

TEST_F(AppOpen, RemovedAdsRequestNothingInTheWholeRun) {
    // Each of the three keys must be enough by itself, so each gets a fresh session in which only
    // that one is set, before the game starts.
    for (const char* key : {keys::RemoveAds, keys::AdsUnlock, keys::BoughtThroughCoinsRemoveAds}) {
        SCOPED_TRACE(key);
        GameSession run;
        run.runtime().settings().setInt(key, 1);
        acceptedBefore(run);
        run.run("play 3");
        run.seconds(1.5);
        run.run("app background");
        run.run("app foreground");
        run.seconds(1.5);
        EXPECT_TRUE(run.runtime().sdk().appOpen.loadRequests().empty());
    }
}

TEST(AppOpenRequest, NonPersonalisedUnlessConsentValueIsTwo) {
    // The empty optional leaves the key unsaved, which is a different case from a saved 0. The 3
    // shows that the rule is equality with 2 and not "2 or more".
    const std::pair<std::optional<int>, const char*> cases[] = {{std::nullopt, "1"}, {0, "1"}, {1, "1"}, {2, "0"}, {3, "1"}};
    for (const auto& [consent, npa] : cases) {
        GameSession game;
        if (consent) game.runtime().settings().setInt(keys::ConsentValue, *consent);
        acceptedBefore(game);
        game.run("play 3");
        game.frames(1);
        const auto& requests = game.runtime().sdk().appOpen.loadRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].request.extras.at("npa"), npa) << "ConsentValue " << consent.value_or(-1);
    }
}

// ---- panel components ----

class PanelAds : public AdService {
protected:
    // The panel is created inactive so that a test can add and fill in its component first; the
    // component then starts on setActive(true). The scene owns the object and the caller gets only
    // a reference.
    Object& panel(const char* name) {
        Object& o = runtime().activeScene()->create(name);
        o.setActive(false);
        return o;
    }
};

TEST_F(PanelAds, EarlyloadRunsOnRealTimeWhileTheGameIsPaused) {
    Object& loading = panel("Earlyload");
    Object& popup = runtime().activeScene()->create("Popup");
    Object& icon = panel("AdIcon");
    // The popup starts active and the icon inactive, so hiding the one and showing the other are
    // both visible changes.
    auto& early = loading.add<Earlyload>();
    early.popups = {Ref<Object>(&popup)};
    early.adicons = {Ref<Object>(&icon)};
    // At this speed the whole test takes less than a thousandth of a second of game time, so the
    // steps below can only come from the real clock. The checks fall at 0.9, 1.1, 2.5 and 7.1 real
    // seconds.
    runtime().time().timeScale = 0.0001f;
    loading.setActive(true);
    EXPECT_FALSE(popup.activeSelf());

    game.seconds(0.9);
    EXPECT_EQ(logged("ShowSmartBanner"), 0);
    game.seconds(0.2);
    EXPECT_EQ(logged("ShowSmartBanner"), 1);
    EXPECT_EQ(logged("ShowInterstitial"), 1);
    game.seconds(1.4);
    EXPECT_TRUE(icon.activeSelf());
    game.seconds(4.6);
    EXPECT_FALSE(loading.activeSelf());
}

TEST_F(PanelAds, WithAdsRemovedLoadingPanelsStillTidyUpAndGoButAskForNothing) {
    setInt(keys::RemoveAds, 1);
    Object& early = panel("Earlyload");
    Object& icon = panel("AdIcon");
    early.add<Earlyload>().adicons = {Ref<Object>(&icon)};
    Object& later = panel("Newearlyloading");
    Object& popup = runtime().activeScene()->create("Popup");
    later.add<Newearlyloading>().popups = {Ref<Object>(&popup)};
    const int banners = requests("banner");
    early.setActive(true);
    later.setActive(true);
    EXPECT_FALSE(popup.activeSelf());
    // Long enough for both panels to run to their end, so that one wait serves the two of them.
    game.seconds(7.1);
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_FALSE(early.activeSelf());
    EXPECT_FALSE(later.activeSelf());
    EXPECT_EQ(requests("banner"), banners);
    EXPECT_EQ(logged("ShowSmartBanner") + logged("ShowInterstitial"), 0);
}

TEST_F(PanelAds, LoadingadsWaitsForGameTime) {
    Object& picture = panel("Loadingads");
    picture.add<Loadingads>();
    // With game time standing still, ten real seconds must not count. The panel then still lasts
    // past 2.4 seconds of game time and is gone by 2.6.
    runtime().time().timeScale = 0;
    picture.setActive(true);
    game.seconds(10);
    EXPECT_TRUE(picture.activeSelf());
    runtime().time().timeScale = 1;
    game.seconds(2.4);
    EXPECT_TRUE(picture.activeSelf());
    game.seconds(0.2);
    EXPECT_FALSE(picture.activeSelf());
}

TEST_F(PanelAds, OneeeAsksAtOnceOnTheLoadedNotificationAndWhenTheManagerHasTheBanner) {
    // A banner that has not loaded yet.
    manager().destroyBannerAd();
    game.frames(1);
    runtime().log().takeNew();
    const long before = logged("ShowSmartBanner");
    Object& o = panel("Oneee");
    o.add<Oneee>();
    o.setActive(true);
    // The first request comes from the activation itself, before any frame has run.
    EXPECT_EQ(logged("ShowSmartBanner") - before, 1);
    game.seconds(1.2);  // the banner asked for loads; the notification comes
    // The three requests are the one on activation, the one on the loaded notification and the one
    // made when the manager reports its banner available. The later check makes sure that they do
    // not go on repeating.
    EXPECT_EQ(logged("ShowSmartBanner") - before, 3);
    game.seconds(0.5);
    EXPECT_EQ(logged("ShowSmartBanner") - before, 3);
}

TEST_F(PanelAds, ForpopupoffpermanentGoesOnceItsOfferIsTaken) {
    struct Case {
        const char* name;
        bool removeAds, everything, buses, levels;
        const char* savedKey;
        bool off;
    };
    // The four flags say which offer a panel stands for, and savedKey says what was bought. The
    // second row shows that a purchase does not close the panel of another offer; the coin pack
    // row shows a purchase that closes a panel with no flag set.
    const Case cases[] = {
        {"remove ads bought", true, false, false, false, keys::RemoveAds, true},
        {"remove ads bought, other offer", false, true, false, false, keys::RemoveAds, false},
        {"everything", false, true, false, false, keys::UnlockAll, true},
        {"all buses", false, false, true, false, keys::PlayerLocksssss, true},
        {"all levels", false, false, false, true, keys::LevelsUnlock, true},
        {"big coin pack, no flag", false, false, false, false, keys::BoughtTenThousandCoinss, true},
        {"single-s coin key is another key", false, false, false, false, keys::BoughtTenThousandCoins, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys stay saved from one row to the next, so all of them are cleared before the one
        // under test is set.
        for (const char* key : {keys::RemoveAds, keys::UnlockAll, keys::PlayerLocksssss, keys::LevelsUnlock,
                                keys::BoughtTenThousandCoinss, keys::BoughtTenThousandCoins})
            setInt(key, 0);
        setInt(c.savedKey, 1);
        Object& popup = panel("Offer");
        auto& rule = popup.add<Forpopupoffpermanent>();
        rule.RemoveAds = c.removeAds;
        rule.UnlockEveryThing = c.everything;
        rule.UnlockAllBus = c.buses;
        rule.AllLevels = c.levels;
        // The flags have to be in place before this, because the rule is applied on activation:
        // the check below runs without a frame in between.
        popup.setActive(true);
        EXPECT_EQ(!popup.activeSelf(), c.off);
    }
}

TEST_F(PanelAds, MenuHookWithAdsRemovedRequestsNoBannerButStillHidesIt) {
    setInt(keys::RemoveAds, 1);
    ASSERT_EQ(game.value("ads.banner"), true);
    const int banners = requests("banner");
    Object& menu = panel("Menu");
    Object& extra = runtime().activeScene()->create("PanelMenu1");
    menu.add<UIManager>().panelMenu1 = Ref<Object>(&extra);
    menu.setActive(true);
    EXPECT_FALSE(extra.activeSelf());
    EXPECT_EQ(logged("KWD Plugin::Ads are Hidden"), 1);
    EXPECT_EQ(requests("banner"), banners);
    // Closing the menu hides the banner even with ads removed, so one left from before the
    // purchase does not stay up.
    menu.setActive(false);
    EXPECT_EQ(game.value("ads.banner"), false);
}

}  // namespace
}  // namespace busrun
