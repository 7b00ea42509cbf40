// The game's remote values and push messages, in a start-up scene of their
// own, against a real services server on the loopback address: what the
// getters answer when, what is logged for each outcome, and the second copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/sdk/SdkServices.h"
#include "services/RemoteConfigInitial.h"
#include "tests/unit/GameSession.h"
#include "tests/unit/LoopbackServer.h"
#include "tests/unit/TempFolder.h"

namespace busrun {
namespace {

using testkit::LoopbackServer;

// The register route hands this out. Its last six characters, a1b2c3, are what the log may show,
// and the token test searches every line for the whole text.
constexpr const char* kToken = "secret-registration-token-a1b2c3";

// Each test runs a Runtime on its own thread while the loopback server answers from its handlers.
// The two meet in the status, body and stream fields below, so a test sets its answers, calls
// start(), then runs frames until a log line or a condition shows that the work is done. Most
// checks read the runtime's log, which makes exact wording and order part of what is tested.
class RemoteConfigInitialTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshRuntime();
        auto& s = loopback.server;
        s.Get("/v1/config", [this](const httplib::Request&, httplib::Response& r) {
            // Handlers run on the server's threads while the test may be changing the answer, so
            // status and body are read under one lock and always belong together.
            std::lock_guard lock(mutex);
            r.status = configStatus;
            // With the clock set to noon, 30 seconds gives the 12:00:30 PM that the throttled case
            // expects in the log.
            if (configStatus == 429) r.set_header("Retry-After", "30");
            r.set_content(configBody, "application/json");
        });
        s.Post("/v1/push/register", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(nlohmann::json{{"token", kToken}}.dump(), "application/json");
        });
        s.Post("/v1/push/subscribe", [this](const httplib::Request&, httplib::Response& r) {
            r.status = subscribeStatus;
            r.set_content("{}", "application/json");
        });
        s.Get("/v1/push/stream", [this](const httplib::Request&, httplib::Response& r) {
            // httplib calls this provider again and again for as long as it returns true, which
            // keeps one response open as an event stream that send() can feed at any time.
            r.set_chunked_content_provider("text/event-stream", [this](size_t offset, httplib::DataSink& sink) {
                // Only the first call has offset 0. It sends a comment line, which an event stream
                // reader skips, so the client gets bytes before there is a message.
                std::string events = offset == 0 ? ": open\n\n" : "";
                {
                    // Taking the waiting events and clearing them happens under one lock. A send()
                    // between the two steps would otherwise have its message cleared unsent.
                    std::lock_guard lock(mutex);
                    events += streamEvents;
                    streamEvents.clear();
                }
                // Nothing is written when nothing waits, because a chunk of length zero marks the
                // end of a chunked body.
                if (!events.empty()) sink.write(events.data(), events.size());
                loopback.holdFor(0.01);
                // Returning false ends the response, so an open stream does not outlast the
                // server's release.
                return !loopback.released();
            });
        });
        loopback.start();
    }

    // Drops the old runtime before making the next, so two never exist side by side. The new one
    // has neither services nor the scene, which makes start() set up both again, and its log holds
    // nothing from an earlier case. The fixed time and zero offset make the logged times
    // predictable.
    void freshRuntime() {
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        runtime->clock().setUtcOffsetMinutes(0);
        runtime->clock().setUtcNow(DateTime::fromCivil(2026, 3, 1, 12, 0, 0));
    }

    // The start-up scene with the service and nothing else.
    void start(bool available = true) {
        // Services are made once per runtime. A second start() keeps them and only loads the scene
        // again, so its argument counts on the first call alone.
        if (!runtime->sdkIfMade()) {
            SdkSettings settings;
            settings.services.address = loopback.url();
            runtime->setSdk(std::make_unique<SdkServices>(settings, &runtime->log()));
            runtime->sdk().remoteConfig.forceUnavailable = !available;
            // A short first wait keeps a stream reconnect well inside the time limits of the
            // tests.
            runtime->sdk().push.initialBackoff = 0.05;
        }
        // Registered once as well, so that a repeated start() goes straight to loading.
        if (!runtime->sceneInfo("Startup"))
            runtime->registerScene({"Startup", 0, {}, [](Scene& scene) {
                                       Object& o = scene.create(RemoteConfigInitial::kClassName);
                                       // The object stays inactive until both links are set,
                                       // because the default campaign documents contain them and
                                       // the component must not begin its work without them.
                                       o.setActive(false);
                                       auto& remote = o.add<RemoteConfigInitial>();
                                       remote.firstCampaignLink = "https://links.example/one";
                                       remote.secondCampaignLink = "https://links.example/two";
                                       o.setActive(true);
                                   }});
        runtime->loadSceneNow(*runtime->sceneInfo("Startup"));
    }

    // Runs frames of 1/60 second until the condition holds and returns false if it does not within
    // the given time. runFor() relies on that by passing a condition that is never true.
    bool runUntil(const std::function<bool()>& done, double seconds = 5) {
        return testkit::pumpUntil([&] { runtime->frame(1.0f / 60); }, done, seconds);
    }
    // Looks through the whole log of the current runtime, so a line logged before the call counts
    // too.
    bool runUntilLogged(const std::string& line) {
        return runUntil([&] { return count(line) > 0; });
    }
    // Frames for a while, for checks that something does not come.
    void runFor(double seconds) { runUntil([] { return false; }, seconds); }

    // Compares whole lines, so a line that merely contains the text is not counted.
    int count(const std::string& line) {
        const auto& all = runtime->log().all();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
    // Index of the first equal line, or -1 when there is none.
    long position(const std::string& line) {
        const auto& all = runtime->log().all();
        const auto it = std::find(all.begin(), all.end(), line);
        return it == all.end() ? -1 : static_cast<long>(it - all.begin());
    }
    // Copies what follows the first equal line. The result is empty both when the line is absent
    // and when it is the last one.
    std::vector<std::string> linesAfter(const std::string& line) {
        const auto& all = runtime->log().all();
        const auto it = std::find(all.begin(), all.end(), line);
        return it == all.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, all.end());
    }
    // Must come before start() when the first fetch is to see it. Status and body change under the
    // lock the handler takes, so no request gets a mix of old and new.
    void answer(int status, std::string body) {
        std::lock_guard lock(mutex);
        configStatus = status;
        configBody = std::move(body);
    }
    // Queues one server-sent event for the next call of the stream provider. dump() without
    // indentation escapes line breaks inside strings, so the message fits on a single data line,
    // and the blank line after it ends the event.
    void send(const nlohmann::json& message) {
        std::lock_guard lock(mutex);
        streamEvents += "event: message\ndata: " + message.dump() + "\n\n";
    }

    // Dereferences the shared instance, so it is for use after start() only.
    RemoteConfigInitial& remote() { return *RemoteConfigInitial::Instance.get(); }

    std::unique_ptr<Runtime> runtime;
    // Guards configStatus, configBody and streamEvents, which both the test and the handlers
    // touch.
    std::mutex mutex;
    int configStatus = 200;
    // Names three keys only. The others keep their defaults, which lets the first test see both
    // kinds in one log.
    std::string configBody =
        R"({"values":{"QXR417_insterstitial_drive":"true","QXR417_current_campaign":"VRN347","QXR417_Live_Ops_Event_Name":"Spring"}})";
    // Atomic because the subscribe handler reads it without taking the mutex.
    std::atomic<int> subscribeStatus{200};
    std::string streamEvents;
    // Last: its handlers use what is above, so it stops first.
    LoopbackServer loopback;
};

TEST_F(RemoteConfigInitialTest, TheGettersAnswerTheDefaultsUntilActivationAndFetchCompleatedComesAfterIt) {
    start();
    ASSERT_TRUE(RemoteConfigInitial::Instance.get());
    // Filled inside the callback, so it shows what the getters answered at the moment the event
    // was raised and not some frames later.
    struct Seen {
        bool raised = false;
        bool drive = false;
        std::string campaign;
    } seen;
    const Subscription listening = remote().FetchCompleated.subscribe([&] {
        seen = {true, remote().InterstitialInDriveActive(), remote().CurrentCampain()};
        // Puts the event itself into the log, so its place after the value lines can be checked in
        // the same list.
        runtime->log().line("(FetchCompleated)");
    });
    // One frame is enough for the defaults to be in place, while the fetched values must not show
    // before activation.
    runtime->frame(1.0f / 60);
    EXPECT_EQ(remote().CurrentCampain(), RemoteConfigInitial::kNoCampaign);
    EXPECT_FALSE(remote().InterstitialInDriveActive());
    EXPECT_EQ(remote().CurrentLiveOpsEventName(), "") << "no default";
    ASSERT_TRUE(runUntil([&] { return seen.raised; }));
    EXPECT_TRUE(seen.drive);
    EXPECT_EQ(seen.campaign, "VRN347");

    EXPECT_LT(position("Fetching data..."), position("Fetch completed successfully!"));
    const std::vector<std::string> expected = {
        "Remote data loaded and ready (last fetch time " + runtime->culture().format(runtime->clock().localNow()) + ").",
        "QXR417_insterstitial_drive: True",
        "QXR417_current_campaign: VRN347",
        "QXR417_xpromo_campaigns: " + remote().defaultPopupCampaigns(),
        "QXR417_current_campaign_icon: QXRXXX",
        "QXR417_xpromo_campaigns_icon: " + remote().defaultIconCampaigns(),
        "QXR417_Live_Ops_Event_Info: ",
        "QXR417_Live_Ops_Event_Name: Spring",
        "(FetchCompleated)",
    };
    const auto after = linesAfter("Fetch completed successfully!");
    // Push set-up logs during the same frames, so lines outside the expected list are dropped.
    // Those kept stay in log order with their repeats, so a swapped or doubled line still fails
    // the comparison.
    std::vector<std::string> ours;
    for (const auto& l : after)
        if (std::find(expected.begin(), expected.end(), l) != expected.end()) ours.push_back(l);
    EXPECT_EQ(ours, expected);
    EXPECT_EQ(count("RemoteConfig configured and ready!"), 1);
}

TEST_F(RemoteConfigInitialTest, TheDefaultDocumentsAreOneLineAndCrLfLinesWithTwoSpaceIndentation) {
    // A failing server guarantees that the documents read below are the defaults.
    answer(500, "{}");
    start();
    ASSERT_TRUE(runUntilLogged("RemoteConfig configured and ready!"));
    const std::string a = remote().CurrentCampainsData();
    EXPECT_EQ(a.find('\n'), std::string::npos);
    // The first link belongs to VRN352 and the second to VRN347, in that order, with no blanks
    // between the parts.
    EXPECT_EQ(a, R"({"xpromo_campaigns":[{"campaign_name":"VRN352","store_url":"https://links.example/one","promoImage_url":"url","buttonText":"Continue"},)"
                 R"({"campaign_name":"VRN347","store_url":"https://links.example/two","promoImage_url":"url","buttonText":"Download Now!"}]})");
    // Compared to the byte: every line but the last ends in CR LF, and nothing follows the closing
    // brace.
    EXPECT_EQ(remote().CurrentCampainsIconData(),
              "{\r\n"
              "  \"xpromo_campaigns_icon\": [\r\n"
              "    {\r\n"
              "      \"campaign_name\": \"VRN352\",\r\n"
              "      \"store_url\": \"https://links.example/one\",\r\n"
              "      \"promoImage_url\": \"url\"\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"campaign_name\": \"VRN347\",\r\n"
              "      \"store_url\": \"https://links.example/two\",\r\n"
              "      \"promoImage_url\": \"url\"\r\n"
              "    }\r\n"
              "  ]\r\n"
              "}");
}

TEST_F(RemoteConfigInitialTest, ANonBooleanDriveSwitchReadsFalse) {
    answer(200, R"({"values":{"QXR417_insterstitial_drive":"yes"}})");
    start();
    // This line comes with the fetched values, so the getter is read after "yes" has arrived and
    // not while the default still answers.
    ASSERT_TRUE(runUntilLogged("QXR417_insterstitial_drive: False"));
    EXPECT_FALSE(remote().InterstitialInDriveActive());
}

TEST_F(RemoteConfigInitialTest, EachFailedFetchIsLoggedAndTheDefaultsStay) {
    // The 429 case is noon plus the 30 seconds of Retry-After. A 200 with an unreadable body logs
    // the general error alone, without a reason line.
    const struct Case {
        int status;
        const char* body;
        std::vector<std::string> logged;
    } cases[] = {
        {500, "{}", {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {429, "{}", {"Fetch encountered an error.", "Fetch throttled until 3/1/2026 12:00:30 PM"}},
        {200, "not a document", {"Fetch encountered an error."}},
    };
    for (const Case& c : cases) {
        // Counts cover the whole log, so each case needs a runtime of its own.
        freshRuntime();
        answer(c.status, c.body);
        start();
        bool raised = false;
        const Subscription listening = remote().FetchCompleated.subscribe([&] { raised = true; });
        ASSERT_TRUE(runUntilLogged("Fetch encountered an error.")) << c.status;
        // Leaves time for a late second line or a wrongly raised event to show up before the
        // counts are taken.
        runFor(0.1);
        for (const std::string& line : c.logged) EXPECT_EQ(count(line), 1) << c.status << ": " << line;
        // Checks only the lines a case does not expect, so the 500 case skips the unknown reason,
        // which it wants once.
        for (const char* never : {"Fetch failed for unknown reason", "Latest Fetch call still pending."})
            if (std::find(c.logged.begin(), c.logged.end(), never) == c.logged.end()) {
                EXPECT_EQ(count(never), 0) << c.status << ": " << never;
            }
        EXPECT_FALSE(raised) << c.status;
        EXPECT_EQ(remote().CurrentCampainsData(), remote().defaultPopupCampaigns()) << c.status;
        EXPECT_EQ(remote().CurrentCampain(), RemoteConfigInitial::kNoCampaign) << c.status;
        EXPECT_EQ(remote().CurrentCampainIcon(), RemoteConfigInitial::kNoCampaign) << c.status;
    }
}

TEST_F(RemoteConfigInitialTest, ARemoteDocumentOverTheCapOrNotJsonIsLoggedAndIgnoredAndTheDefaultStays) {
    // A fetched document over the cap never arrives whole, so that value
    // comes from the scripted source, which hands values over as they are.
    const std::string overTheCap = "\"" + std::string(WebRequests::kJsonCap, 'x') + "\"";
    const struct Case {
        const char* key;
        std::string value;
        const char* why;  // nullptr: the value is read
        bool scripted;
    } cases[] = {
        {"QXR417_xpromo_campaigns", R"({"xpromo_campaigns": [)", "it is not valid JSON", false},
        {"QXR417_xpromo_campaigns_icon", "not a document", "it is not valid JSON", false},
        {"QXR417_Live_Ops_Event_Info", overTheCap, "it is over 1048576 bytes", true},
        {"QXR417_xpromo_campaigns", R"({"xpromo_campaigns": []})", nullptr, false},
    };
    for (const Case& c : cases) {
        freshRuntime();
        answer(200, nlohmann::json{{"values", {{c.key, c.value}}}}.dump());
        start();
        // The services exist only after start(), so the scripted value goes in here, before the
        // first frame is run.
        if (c.scripted) runtime->sdk().remoteConfig.script().values[c.key] = c.value;
        // The last of the value lines. No case sends an event name, so it ends empty, and by then
        // the documents before it have been dealt with.
        ASSERT_TRUE(runUntilLogged("QXR417_Live_Ops_Event_Name: ")) << c.key;
        const std::string prefix = std::string("The remote value of ") + c.key + " is ignored and its default stays: ";
        const auto& all = runtime->log().all();
        // Counting by prefix finds a complaint with any reason. Together with the exact count
        // below, it proves there was one complaint and that it gave the right reason.
        const long logged = std::count_if(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        if (!c.why) {
            EXPECT_EQ(logged, 0) << c.key;
            // An accepted document comes back character for character, including the space after
            // its colon.
            EXPECT_EQ(remote().CurrentCampainsData(), c.value);
            continue;
        }
        EXPECT_EQ(logged, 1) << c.key;
        EXPECT_EQ(count(prefix + c.why), 1) << c.key;
        EXPECT_EQ(remote().CurrentCampainsData(), remote().defaultPopupCampaigns()) << c.key;
        EXPECT_EQ(remote().CurrentCampainsIconData(), remote().defaultIconCampaigns()) << c.key;
        EXPECT_EQ(remote().LiveOpsEventData(), "") << c.key;
    }
}

TEST_F(RemoteConfigInitialTest, ASecondCopyRemovesItselfWithoutASecondFetchOrMessagingSetUp) {
    start();
    // Waits for the first copy to finish its messaging set-up, so that a second line of the same
    // text could only come from the new copy.
    ASSERT_TRUE(runUntilLogged("SubscribeAsync completed"));
    RemoteConfigInitial* first = RemoteConfigInitial::Instance.get();
    start();  // the start-up scene again, with its copy
    runFor(0.2);
    // The same pointer shows that the first copy outlives the reload and that the new one gives
    // way.
    EXPECT_EQ(RemoteConfigInitial::Instance.get(), first);
    EXPECT_EQ(runtime->componentsOfClass(RemoteConfigInitial::kClassName).size(), 1u);
    for (const char* once : {"Fetching data...", "RemoteConfig configured and ready!", "Messaging Initialized", "SubscribeAsync completed"})
        EXPECT_EQ(count(once), 1) << once;
}

TEST_F(RemoteConfigInitialTest, TheServicesUnavailableLogOneErrorAndNothingElseStarts) {
    start(false);
    runFor(0.1);
    EXPECT_EQ(count("RemoteConfigInitial failed: could not resolve all dependencies: UnavailableOther"), 1);
    EXPECT_EQ(count("Fetching data..."), 0);
    EXPECT_EQ(count("Messaging Initialized"), 0);
    // With the services available this would be kNoCampaign, so an empty answer shows that the
    // defaults were not set either.
    EXPECT_EQ(remote().CurrentCampain(), "") << "no defaults either";
}

TEST_F(RemoteConfigInitialTest, TheTokenIsLoggedByItsLastSixCharactersOnly) {
    start();
    ASSERT_TRUE(runUntilLogged("Received Registration Token: \u2026a1b2c3"));
    ASSERT_TRUE(runUntilLogged("GET TOKEN ASYNC \u2026a1b2c3"));
    // Goes through every line, not just the two awaited ones, so the whole token may not appear
    // anywhere in the log.
    for (const auto& line : runtime->log().all()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST_F(RemoteConfigInitialTest, MessagesFromTheStreamAreLoggedPartByPart) {
    start();
    // The exact lists below run to the end of the log, so subscription, permission and stream
    // connection must be finished first, or their lines would mix with those of the message.
    ASSERT_TRUE(runUntilLogged("SubscribeAsync completed"));
    ASSERT_TRUE(runUntilLogged("RequestPermissionAsync completed"));
    ASSERT_TRUE(runUntil([&] { return runtime->sdk().push.streamConnected(); }));
    send({{"from", "/topics/TestTopic"}, {"messageId", "m-1"}});
    ASSERT_TRUE(runUntilLogged("Received a new message"));
    runFor(0.05);
    // A message without notification, link or data logs only the two parts it has.
    EXPECT_EQ(linesAfter("Received a new message"), (std::vector<std::string>{"from: /topics/TestTopic", "Message ID: m-1"}));

    send({{"from", "/topics/TestTopic"}, {"messageId", "m-2"}, {"link", "https://example.org/news"},
          {"notification", {{"title", "Hello"}, {"body", "Drive on"}, {"channelId", "news"}}},
          {"data", {{"level", "3"}, {"bonus", "yes"}}}});
    ASSERT_TRUE(runUntilLogged("Message ID: m-2"));
    runFor(0.05);
    const auto all = runtime->log().all();
    // The first message logged the same heading, so the search runs backwards. base() of a reverse
    // iterator points one past the match, and stepping back by one lands on the heading itself.
    const auto second = std::find(all.rbegin(), all.rend(), "Received a new message").base() - 1;
    EXPECT_EQ(std::vector<std::string>(second, all.end()),
              (std::vector<std::string>{"Received a new message", "title: Hello", "body: Drive on", "android channel_id: news",
                                        "from: /topics/TestTopic", "Message ID: m-2", "link: https://example.org/news", "data:",
                                        "  bonus: yes", "  level: 3"}));
}

TEST_F(RemoteConfigInitialTest, AFailedSubscriptionIsLoggedWithTheServicesErrorCode) {
    subscribeStatus = 500;
    start();
    ASSERT_TRUE(runUntilLogged("SubscribeAsync encounted an error."));
    EXPECT_EQ(count("Error.Unavailable: HTTP/1.1 500 Internal Server Error"), 1);
    // Permission is asked for regardless of the subscription, so its line appears even though the
    // topic failed.
    EXPECT_EQ(count("RequestPermissionAsync completed"), 1);
}

}  // namespace
}  // namespace busrun

namespace busrun {
namespace {

// The level asks for the start-of-drive interstitial when the player
// confirms the briefing, if and only if the remote switch reads true.
TEST(StartOfDriveInterstitial, FollowsTheRemoteSwitch) {
    // "yes" stands for text that is no boolean and must act like "false".
    for (const char* value : {"true", "false", "yes"}) {
        testkit::TempFolder folder;
        // The temporary stream is closed at the end of the statement, so the document is complete
        // on disk before the game is made.
        std::ofstream(folder.path() / "config.json")
            << nlohmann::json{{"values", {{"QXR417_insterstitial_drive", value}}}}.dump();
        testkit::GameSession game;
        ServicesSource source;
        source.embeddedFolder = folder.path();
        // A folder without an address makes the configuration come from the file just written,
        // with no server involved.
        game.runtime().sdk().remoteConfig.setSource(source);
        // An interstitial is ready in every pass, so the switch alone decides whether one is
        // shown.
        for (const char* command : {"prefs int PrivacyAccepted 1", "ads appopen fails", "ads interstitial ready", "play 2"})
            game.run(command);
        // Gives the fetch and its activation time to finish before the switch is read and the
        // briefing confirmed.
        game.seconds(2);
        ASSERT_TRUE(RemoteConfigInitial::Instance.get()) << value;
        EXPECT_EQ(RemoteConfigInitial::Instance.get()->InterstitialInDriveActive(), std::string(value) == "true") << value;
        game.run("tap levelDescriptionPanel/OK");
        game.frames(1);
        const MediationNetwork& ads = game.runtime().sdk().mediation;
        if (std::string(value) == "true") {
            EXPECT_TRUE(ads.adOnScreen()) << value;
            EXPECT_EQ(ads.onScreenPlacement(), "INT_Start") << value;
        } else {
            EXPECT_FALSE(ads.adOnScreen()) << value;
        }
    }
}

}  // namespace
}  // namespace busrun
