/*
 * Drives the app-open ad network by hand, with update standing in for the passing of time. A load
 * is recorded when it is called and its result arrives in a later update as an ad or an error;
 * showing and closing an ad likewise put off their notifications to an update. A Recorder collects
 * results and notifications in order of arrival, so the tests can compare whole sequences. Each
 * test builds its own network, usually with the latency from quickSettings. The last two tests
 * check how settings are read from JSON and from key=value text.
 */
#include "platform/sdk/AppOpenNetwork.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Device.h"

namespace busrun {
namespace {

constexpr const char* kUnit = "test/app-open-unit";
// This and the step below are exact in binary floating point, so 1.75 + 0.25 reaches the due time
// of 2.0 without rounding. Values such as 0.1 could miss it.
constexpr double kLatency = 2.0;
constexpr double kStep = 0.25;

// Changes the latency and leaves the rest at the defaults, with which the tests expect a load to
// be filled. Tests that need a failure start from this and change one more field.
AppOpenNetworkSettings quickSettings() {
    AppOpenNetworkSettings settings;
    settings.loadLatencySeconds = kLatency;
    return settings;
}

// The npa text "1" makes nonPersonalised() true and "0" makes it false.
AppOpenAdRequest landscapeRequest(const std::string& npa = "1") {
    AppOpenAdRequest request;
    request.extras[AppOpenAdRequest::kNonPersonalisedKey] = npa;
    request.orientation = AppOpenOrientation::Landscape;
    return request;
}

// Collects the load results and ad notifications in the order they arrive.
struct Recorder {
    std::vector<AppOpenLoadResult> results;
    std::vector<std::string> notes;
    std::vector<AppOpenError> presentErrors;
    std::vector<AdValue> values;

    // The returned function keeps a pointer to this recorder, so the recorder must still be there,
    // and not have moved, when the load completes.
    AppOpenNetwork::LoadCompletion completion() {
        return [this](AppOpenLoadResult result) { results.push_back(std::move(result)); };
    }
    // Has to be called before the ad is shown in order to catch the whole sequence. The recorder
    // must exist for as long as these events can fire.
    void watch(AppOpenAd& ad) {
        ad.presented.subscribeForever([this] { notes.push_back("presented"); });
        ad.impression.subscribeForever([this] { notes.push_back("impression"); });
        // Stored twice on purpose: the note fixes the place in the sequence, and the value lets
        // the amount be checked separately.
        ad.paid.subscribeForever([this](AdValue value) {
            notes.push_back("paid");
            values.push_back(value);
        });
        ad.failedToPresent.subscribeForever([this](AppOpenError error) {
            notes.push_back("failedToPresent");
            presentErrors.push_back(error);
        });
        ad.dismissed.subscribeForever([this] { notes.push_back("dismissed"); });
    }
};

using Notes = std::vector<std::string>;

// Loads one ad and waits out the latency; the ad is watched by recorder.
std::shared_ptr<AppOpenAd> loadedAd(AppOpenNetwork& network, Recorder& recorder) {
    // Moves the network's clock on by the full latency, which also delivers whatever else falls
    // due in that time. It returns null when the load brought no ad, so callers check the pointer
    // before using it.
    network.load(kUnit, landscapeRequest(), recorder.completion());
    network.update(network.settings().loadLatencySeconds);
    if (recorder.results.empty() || !recorder.results.back().ad) return nullptr;
    std::shared_ptr<AppOpenAd> ad = recorder.results.back().ad;
    recorder.watch(*ad);
    return ad;
}

TEST(AppOpenNetwork, LoadCompletesAfterTheLatencyAndNeverInsideTheCall) {
    AppOpenNetwork network(quickSettings());
    Recorder recorder;
    network.load(kUnit, landscapeRequest(), recorder.completion());
    EXPECT_TRUE(recorder.results.empty());

    // At 1.75 of 2.0 seconds nothing may arrive yet; the next quarter second reaches the due time
    // exactly, and that is enough.
    network.update(kLatency - kStep);
    EXPECT_TRUE(recorder.results.empty());
    network.update(kStep);
    ASSERT_EQ(recorder.results.size(), 1u);
    const AppOpenLoadResult& result = recorder.results[0];
    ASSERT_NE(result.ad, nullptr);
    EXPECT_FALSE(result.error.has_value());
    EXPECT_TRUE(result.ad->isLoaded());
    EXPECT_EQ(result.ad->adUnitId(), kUnit);

    network.update(kLatency);
    EXPECT_EQ(recorder.results.size(), 1u) << "one load, one result";
}

TEST(AppOpenNetwork, ZeroLatencyStillWaitsForTheNextUpdate) {
    AppOpenNetworkSettings settings;
    settings.loadLatencySeconds = 0.0;
    AppOpenNetwork network(settings);
    Recorder recorder;
    network.load(kUnit, landscapeRequest(), recorder.completion());
    EXPECT_TRUE(recorder.results.empty());
    // No time passes, yet the result arrives: with no latency the load is already due, and the
    // update call is what delivers it.
    network.update(0.0);
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_NE(recorder.results[0].ad, nullptr);
}

// The game shows an ad from inside its load completion; what that schedules
// must wait for the next update, as it would on a device.
TEST(AppOpenNetwork, ShowFromTheLoadCompletionPresentsInTheNextUpdate) {
    AppOpenNetwork network(quickSettings());
    Recorder recorder;
    std::shared_ptr<AppOpenAd> ad;
    network.load(kUnit, landscapeRequest(), [&](AppOpenLoadResult result) {
        ad = result.ad;
        recorder.watch(*ad);
        // The ad is shown while the network is still inside its update. The notifications are due
        // at once, but they must not join the round being delivered, so the list is empty until
        // the next update.
        ad->show();
    });
    network.update(kLatency);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(recorder.notes.empty());
    network.update(0.0);
    EXPECT_EQ(recorder.notes, (Notes{"presented", "impression", "paid"}));
}

// A long frame (after a stall) delivers in the order of due time, not in the
// order the calls were made.
TEST(AppOpenNetwork, OneLongUpdateDeliversInTheOrderOfDueTime) {
    AppOpenNetwork network(quickSettings());
    Recorder recorder;
    const auto ad = loadedAd(network, recorder);
    ASSERT_NE(ad, nullptr);
    // Called first but due 2 seconds later, whereas the show that follows is due at once. A single
    // update covers both, and delivery by order of call would put "loaded" first.
    network.load(kUnit, landscapeRequest(), [&](AppOpenLoadResult) { recorder.notes.push_back("loaded"); });
    ad->show();
    network.update(kLatency);
    EXPECT_EQ(recorder.notes, (Notes{"presented", "impression", "paid", "loaded"}));
}

TEST(AppOpenNetwork, LoadFailuresCarryTheirCodeAndMessage) {
    struct Case {
        AppOpenNetworkSettings settings;
        std::string unit;
        AppOpenErrorCode code;
    };
    AppOpenNetworkSettings noFill = quickSettings();
    noFill.fillRate = 0.0;
    AppOpenNetworkSettings broken = quickSettings();
    broken.failLoad = true;
    const std::vector<Case> cases{
        {noFill, kUnit, AppOpenErrorCode::NoFill},
        {broken, kUnit, AppOpenErrorCode::NetworkError},
        {quickSettings(), "", AppOpenErrorCode::InvalidRequest},
    };
    for (const Case& c : cases) {
        AppOpenNetwork network(c.settings);
        Recorder recorder;
        network.load(c.unit, landscapeRequest(), recorder.completion());
        // Brings in what is due without any waiting. The request with the empty unit name has its
        // error by now, while the other two failures take the full latency as a successful load
        // would.
        network.update(0.0);
        const bool refusedAtOnce = c.code == AppOpenErrorCode::InvalidRequest;
        EXPECT_EQ(recorder.results.size(), refusedAtOnce ? 1u : 0u) << "only an invalid request skips the latency";
        network.update(kLatency);
        ASSERT_EQ(recorder.results.size(), 1u);
        EXPECT_EQ(recorder.results[0].ad, nullptr);
        ASSERT_TRUE(recorder.results[0].error.has_value());
        EXPECT_EQ(recorder.results[0].error->code, c.code);
        EXPECT_FALSE(recorder.results[0].error->message.empty());
    }
}

TEST(AppOpenNetwork, RecordsTheRequestItSaw) {
    AppOpenNetwork network(quickSettings());
    Recorder recorder;
    network.load(kUnit, landscapeRequest("1"), recorder.completion());
    network.load("other/unit", landscapeRequest("0"), recorder.completion());

    // Both requests are on record before any update, so what the network saw can be checked
    // without waiting for the results.
    const auto& seen = network.loadRequests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].adUnitId, kUnit);
    EXPECT_EQ(seen[0].request.extras.at("npa"), "1");
    EXPECT_TRUE(seen[0].request.nonPersonalised());
    EXPECT_EQ(seen[0].request.orientation, AppOpenOrientation::Landscape);
    EXPECT_FALSE(seen[1].request.nonPersonalised());
    // A request that carries no npa entry does not count as non-personalised.
    EXPECT_FALSE(AppOpenAdRequest{}.nonPersonalised());

    network.update(kLatency);
    ASSERT_EQ(recorder.results.size(), 2u);
    ASSERT_NE(recorder.results[0].ad, nullptr);
    EXPECT_TRUE(recorder.results[0].ad->request().nonPersonalised());
}

TEST(AppOpenNetwork, ShownAdPresentsPaysAndStaysUntilClosed) {
    AppOpenNetwork network(quickSettings());
    Recorder recorder;
    const auto ad = loadedAd(network, recorder);
    ASSERT_NE(ad, nullptr);

    ad->show();
    EXPECT_TRUE(recorder.notes.empty());
    // The ad is spent from the moment of the show call, before it has been presented.
    EXPECT_FALSE(ad->isLoaded()) << "an ad is shown once";
    network.update(0.0);
    EXPECT_EQ(recorder.notes, (Notes{"presented", "impression", "paid"}));
    ASSERT_EQ(recorder.values.size(), 1u);
    EXPECT_GT(recorder.values[0].valueMicros, 0);
    EXPECT_EQ(recorder.values[0].currencyCode, "USD");
    EXPECT_NE(recorder.values[0].precision, AdValuePrecision::Unknown);

    // The expiry time passes with the ad on the screen. Expiry limits how long an ad may wait to
    // be shown and does not take down one that is up.
    network.update(AppOpenNetworkSettings::kDefaultExpirySeconds);
    EXPECT_TRUE(network.adOnScreen()) << "the viewer has not closed it";

    // Closing frees the screen at once, but "dismissed" waits for the next update. In between,
    // adOnScreen is false while the list still has three notes.
    network.closeAd();
    EXPECT_FALSE(network.adOnScreen());
    EXPECT_EQ(recorder.notes.size(), 3u);
    network.update(0.0);
    EXPECT_EQ(recorder.notes, (Notes{"presented", "impression", "paid", "dismissed"}));
}

TEST(AppOpenNetwork, SecondShowFailsToPresentAndLeavesTheFirstAlone) {
    AppOpenNetwork network(quickSettings());
    Recorder recorder;
    const auto ad = loadedAd(network, recorder);
    ASSERT_NE(ad, nullptr);

    ad->show();
    // The second call must not disturb the presentation already under way; it gets an error of its
    // own, delivered after the first call's notifications.
    ad->show();
    network.update(0.0);
    EXPECT_EQ(recorder.notes, (Notes{"presented", "impression", "paid", "failedToPresent"}));
    ASSERT_EQ(recorder.presentErrors.size(), 1u);
    EXPECT_EQ(recorder.presentErrors[0].code, AppOpenErrorCode::AdAlreadyUsed);
    EXPECT_TRUE(network.adOnScreen());

    network.closeAd();
    // Both the close and this third show are waiting for the next update. The failure comes last
    // because it was asked for last, and the final counts show one presentation and one dismissal
    // for three calls.
    ad->show();
    network.update(0.0);
    EXPECT_EQ(recorder.notes.back(), "failedToPresent");
    EXPECT_EQ(recorder.presentErrors.size(), 2u);
    EXPECT_EQ(std::count(recorder.notes.begin(), recorder.notes.end(), "presented"), 1);
    EXPECT_EQ(std::count(recorder.notes.begin(), recorder.notes.end(), "dismissed"), 1);
}

TEST(AppOpenNetwork, ForcedPresentFailure) {
    AppOpenNetworkSettings settings = quickSettings();
    settings.failPresent = true;
    AppOpenNetwork network(settings);
    Recorder recorder;
    const auto ad = loadedAd(network, recorder);
    ASSERT_NE(ad, nullptr);

    ad->show();
    network.update(0.0);
    EXPECT_EQ(recorder.notes, (Notes{"failedToPresent"}));
    ASSERT_EQ(recorder.presentErrors.size(), 1u);
    EXPECT_EQ(recorder.presentErrors[0].code, AppOpenErrorCode::PresentFailed);
    EXPECT_FALSE(network.adOnScreen());
    // A failed presentation still uses up the ad, so trying again needs a new load.
    EXPECT_FALSE(ad->isLoaded());
}

TEST(AppOpenNetwork, ASecondAdCannotPresentOverTheOneOnScreen) {
    AppOpenNetwork network(quickSettings());
    Recorder first;
    Recorder second;
    const auto a = loadedAd(network, first);
    // Loading the second ad takes another 2 seconds, well within the first one's expiry, so both
    // are ready when they are shown.
    const auto b = loadedAd(network, second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    a->show();
    // Both shows are asked for before either ad is presented. The first call wins the screen, and
    // the second ad is refused with an error that differs from the one for a used ad.
    b->show();
    network.update(0.0);
    EXPECT_EQ(first.notes, (Notes{"presented", "impression", "paid"}));
    ASSERT_EQ(second.presentErrors.size(), 1u);
    EXPECT_EQ(second.presentErrors[0].code, AppOpenErrorCode::AnotherAdShowing);
}

// An ad asked for after the application came back from the background is
// one for a returning player; the ads asked for before are launch ads.
TEST(AppOpenNetwork, AnAdAskedForAfterAReturnFromTheBackgroundSaysSo) {
    AppOpenNetwork network(quickSettings());
    Recorder launch;
    const auto first = loadedAd(network, launch);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->forReturn());

    network.setForeground(false);
    Recorder meanwhile;
    // Loads still complete in the background. This ad is asked for before the return, so it does
    // not count as one for a returning player.
    const auto inTheBackground = loadedAd(network, meanwhile);
    ASSERT_NE(inTheBackground, nullptr);
    EXPECT_FALSE(inTheBackground->forReturn());

    network.setForeground(true);
    Recorder back;
    const auto afterReturn = loadedAd(network, back);
    ASSERT_NE(afterReturn, nullptr);
    EXPECT_TRUE(afterReturn->forReturn());
    afterReturn->show();
    network.update(0.0);
    ASSERT_EQ(network.onScreenAd(), afterReturn.get());
}

TEST(AppOpenNetwork, AdExpiresOnTheNetworksClock) {
    constexpr double kExpiry = 100.0;
    AppOpenNetworkSettings settings = quickSettings();
    settings.expirySeconds = kExpiry;
    AppOpenNetwork network(settings);
    Recorder recorder;
    const auto ad = loadedAd(network, recorder);
    ASSERT_NE(ad, nullptr);

    // The expiry runs from the completed load, not from the request: counted from the request, the
    // ad would be 101.75 seconds old here and already gone. At 99.75 seconds it is still good, and
    // at 100 it has expired.
    network.update(kExpiry - kStep);
    EXPECT_TRUE(ad->isLoaded());
    network.update(kStep);
    EXPECT_FALSE(ad->isLoaded());

    ad->show();
    network.update(0.0);
    EXPECT_EQ(recorder.notes, (Notes{"failedToPresent"}));
    ASSERT_EQ(recorder.presentErrors.size(), 1u);
    // An expired ad has never been shown, so it reports its own error code and not the one for a
    // used ad.
    EXPECT_EQ(recorder.presentErrors[0].code, AppOpenErrorCode::AdExpired);
    EXPECT_EQ(AppOpenNetworkSettings{}.expirySeconds, 4.0 * 60 * 60);
}

TEST(AppOpenNetwork, AppStateFollowsTheDevicePauseEvent) {
    // Declared outside the block so that it outlives the network and can show that the network's
    // subscription is gone.
    Device device;
    std::vector<AppState> states;
    {
        AppOpenNetwork network;
        network.appStateChanged.subscribeForever([&](AppState s) { states.push_back(s); });
        network.connect(device);
        device.applicationPause.raise(true);
        device.applicationPause.raise(true);  // no change, no notification
        device.applicationPause.raise(false);
        EXPECT_EQ(network.appState(), AppState::Foreground);
        EXPECT_EQ(device.applicationPause.subscriberCount(), 1u);
    }
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    EXPECT_STREQ(appStateName(AppState::Background), "Background");
    EXPECT_EQ(device.applicationPause.subscriberCount(), 0u) << "destruction unsubscribes";
    // The event is raised once more after the network has been destroyed, when a handler left
    // behind would run on a dead object.
    device.applicationPause.raise(true);
}

TEST(AppOpenNetwork, InitializationCompletesOnceFromUpdate) {
    AppOpenNetwork network;
    int completions = 0;
    network.initializationComplete.subscribeForever([&] { ++completions; });
    network.initialize();
    // The repeated call before the update must not queue a second completion, and the call after
    // it must not start the initialization again.
    network.initialize();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(network.initialized());
    network.update(0.0);
    network.initialize();
    network.update(0.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(network.initialized());
}

TEST(AppOpenNetwork, FillDrawsRepeatWithTheSeed) {
    constexpr int kLoads = 32;
    AppOpenNetworkSettings settings = quickSettings();
    settings.fillRate = 0.5;
    settings.seed = 7;
    // Builds a new network for each run, so the draws start again from the seed. The one update of
    // the full latency delivers all 32 results before the list is returned.
    auto outcomes = [&] {
        AppOpenNetwork network(settings);
        std::vector<bool> filled;
        for (int i = 0; i < kLoads; ++i)
            network.load(kUnit, landscapeRequest(), [&](AppOpenLoadResult r) { filled.push_back(r.ad != nullptr); });
        network.update(kLatency);
        return filled;
    };
    const std::vector<bool> first = outcomes();
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kLoads));
    EXPECT_EQ(first, outcomes());
    // Both outcomes have to occur. If all loads were filled, or none, the two runs would match
    // whatever the seed did.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST(AppOpenNetwork, SurvivesItsOwnDestructionAndOutlivingAds) {
    Recorder recorder;
    std::shared_ptr<AppOpenAd> ad;
    {
        auto network = std::make_unique<AppOpenNetwork>(quickSettings());
        ad = loadedAd(*network, recorder);
        ASSERT_NE(ad, nullptr);
        // A handler that ends the network while the update is delivering.
        int delivered = 0;
        // Holds the owning pointer by reference, so the handler destroys the very network whose
        // update is calling it.
        auto dropNetwork = [&](AppOpenLoadResult) {
            ++delivered;
            network.reset();
        };
        network->load(kUnit, landscapeRequest(), dropNetwork);
        // Due in the same update as the load before it. The first handler ends the network, so
        // this one must not be delivered, and update must not touch its own members after that
        // handler returns.
        network->load(kUnit, landscapeRequest(), dropNetwork);
        network->update(kLatency);
        EXPECT_EQ(delivered, 1);
        EXPECT_EQ(network, nullptr);
    }
    // An ad kept beyond its network stays usable as an object but is no longer loaded. Showing it
    // does nothing at all: not even a failure is notified.
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    EXPECT_TRUE(recorder.notes.empty());
}

TEST(AppOpenNetworkSettings, FromJsonReadsKnownKeysAndReportsWrongAndUnknownOnes) {
    // The latency is given as a whole number and still read as a double. The unknown key is
    // reported without keeping the known ones from being applied.
    const auto good = AppOpenNetworkSettings::fromJson(nlohmann::json{
        {"fillRate", 0.25}, {"loadLatencySeconds", 3}, {"failLoad", true}, {"failPresent", true},
        {"expirySeconds", 60}, {"seed", 42}, {"someFutureKey", "reported"}});
    AppOpenNetworkSettings untouched;
    EXPECT_EQ(good.error, untouched.apply("someFutureKey=1")) << "named as an override names it";
    EXPECT_EQ(good.error, R"(unknown app-open network setting "someFutureKey")");
    EXPECT_EQ(good.settings.fillRate, 0.25);
    EXPECT_EQ(good.settings.loadLatencySeconds, 3.0);
    EXPECT_TRUE(good.settings.failLoad);
    EXPECT_TRUE(good.settings.failPresent);
    EXPECT_EQ(good.settings.expirySeconds, 60.0);
    EXPECT_EQ(good.settings.seed, 42u);

    const AppOpenNetworkSettings defaults;
    // Each of the three bad values is refused for itself: a text for a number, a negative seed and
    // a negative time. Those fields keep their defaults, and the one error text names all three.
    const auto bad = AppOpenNetworkSettings::fromJson(
        nlohmann::json{{"fillRate", "half"}, {"seed", -1}, {"failLoad", true}, {"expirySeconds", -5}});
    EXPECT_EQ(bad.settings.fillRate, defaults.fillRate);
    EXPECT_EQ(bad.settings.seed, defaults.seed);
    EXPECT_EQ(bad.settings.expirySeconds, defaults.expirySeconds);
    EXPECT_TRUE(bad.settings.failLoad) << "a good key beside bad ones still applies";
    EXPECT_NE(bad.error.find("fillRate"), std::string::npos);
    EXPECT_NE(bad.error.find("seed"), std::string::npos);
    EXPECT_NE(bad.error.find("expirySeconds"), std::string::npos);
    EXPECT_EQ(bad.error.find("failLoad"), std::string::npos);

    // JSON that is not an object gives an error and default settings instead of an exception.
    const auto notObject = AppOpenNetworkSettings::fromJson(nlohmann::json::array({1, 2}));
    EXPECT_FALSE(notObject.error.empty());
    EXPECT_EQ(notObject.settings.fillRate, defaults.fillRate);
}

TEST(AppOpenNetworkSettings, KeyValueOverrides) {
    AppOpenNetworkSettings settings;
    // An empty text means success; otherwise the returned text says what was wrong.
    EXPECT_EQ(settings.apply("fillRate=0.5"), "");
    EXPECT_EQ(settings.apply("failPresent=true"), "");
    EXPECT_EQ(settings.fillRate, 0.5);
    EXPECT_TRUE(settings.failPresent);
    EXPECT_EQ(settings.apply("seed=9"), "");
    EXPECT_EQ(settings.seed, 9u);

    // A copy taken after the good overrides, so the checks below show that a refused one leaves
    // the earlier value in place and does not fall back to the default.
    const AppOpenNetworkSettings before = settings;
    EXPECT_NE(settings.apply("fillRate=2"), "");
    EXPECT_NE(settings.apply("fillRate=lots"), "");
    EXPECT_NE(settings.apply("fillRat=0.1"), "");
    EXPECT_NE(settings.apply("fillRate"), "");
    // Above 4294967295, the largest 32-bit unsigned value, so it has to be refused and not wrapped
    // round to a smaller seed.
    EXPECT_NE(settings.apply("seed=5000000000"), "");
    EXPECT_EQ(settings.fillRate, before.fillRate);
    EXPECT_EQ(settings.seed, before.seed);
}

}  // namespace
}  // namespace busrun
