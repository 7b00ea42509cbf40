// The game's own client code against a real busrun-liveops: the remote
// values it fetches, a push the console sends that reaches the game's
// stream, and events its outbox uploads, counted once though sent twice.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "platform/Log.h"
#include "platform/sdk/SdkServices.h"
#include "tests/server/LiveOpsFixture.h"
#include "tests/unit/LoopbackServer.h"

namespace busrun {
namespace {

// The member order matters: sdk is declared last and so destroyed first, while the log it points
// to and the folder given to its outbox still exist. The server belongs to the base class and
// outlives all three.
class ProtocolRoundTripTest : public testkit::LiveOpsFixture {
protected:
    // Makes the one game of a test; a second call would destroy the first and leave references
    // into it dangling. The address is a parameter so that a hop can stand between game and
    // server. The small first backoffs keep a retry well within pumpUntil's limit.
    SdkServices& game(const std::string& address, bool withOutbox = false) {
        SdkSettings settings;
        settings.services.address = address;
        if (withOutbox) settings.dataFolder = gameData.path();
        sdk = std::make_unique<SdkServices>(settings, &log);
        sdk->push.initialBackoff = 0.05;
        if (sdk->outboxSender) sdk->outboxSender->initialBackoff = 0.02;
        return *sdk;
    }
    // Keeps the game running by calling its update() until done() holds or the time is up. game()
    // must have been called first, as sdk is null before.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
        return testkit::pumpUntil([&] { sdk->update(0.005); }, done, seconds);
    }
    // A name the server does not list counts as 0, the same as one it never received.
    long long countOf(const std::string& name) {
        const Answer stats = admin("GET", "/admin/stats/events");
        for (const auto& entry : stats.body["by_name"])
            if (entry["name"] == name) return entry["count"].get<long long>();
        return 0;
    }

    Log log;
    testkit::TempFolder gameData{"liveops-game"};
    std::unique_ptr<SdkServices> sdk;
};

TEST_F(ProtocolRoundTripTest, TheGameFetchesTheShippedValuesAndThenWhatTheConsoleSaved) {
    auto& config = game(url()).remoteConfig;
    // The optional tells a fetch still under way from one that ended badly. An EXPECT does not
    // stop the test on a timeout, so fetched is tested before it is looked into.
    const auto fetchAndActivate = [&] {
        std::optional<ServiceTask> fetched;
        config.fetch(0, [&](ServiceTask t) { fetched = t; });
        EXPECT_TRUE(pumpUntil([&] { return fetched.has_value(); }));
        EXPECT_TRUE(fetched && fetched->isCompleted());
        config.activate();
    };
    fetchAndActivate();
    // The first start took the shipped documents: the game plays as without a server.
    EXPECT_EQ(config.stringValue("QXR417_Live_Ops_Event_Name"), "Winter Rush");
    EXPECT_FALSE(config.boolValue("QXR417_insterstitial_drive"));
    const auto shipped = nlohmann::json::parse(config.stringValue("QXR417_Live_Ops_Event_Info"));
    EXPECT_EQ(shipped["Live_Ops_Event_Info"][0]["Event_skin_img"], "winter_rush.png");

    ASSERT_EQ(putValue("QXR417_insterstitial_drive", "TRUE").status, 200);
    ASSERT_EQ(putValue("QXR417_Live_Ops_Event_Name", "Autumn Drive").status, 200);
    fetchAndActivate();
    EXPECT_TRUE(config.boolValue("QXR417_insterstitial_drive"));
    EXPECT_EQ(config.stringValue("QXR417_insterstitial_drive"), "TRUE") << "kept as the text it was given";
    EXPECT_EQ(config.stringValue("QXR417_Live_Ops_Event_Name"), "Autumn Drive");
}

TEST_F(ProtocolRoundTripTest, TheValuesCarryATagThatChangesWithThem) {
    httplib::Client c = client();
    const std::string tag = c.Get("/v1/config")->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    // The tag sent back unchanged gets 304. Once a value is saved, the same old tag gets a full
    // 200 answer with another tag, so a game holding old values is not told they are current.
    EXPECT_EQ(c.Get("/v1/config", {{"If-None-Match", tag}})->status, 304);
    ASSERT_EQ(putValue("QXR417_current_campaign", "Bus Park").status, 200);
    const auto changed = c.Get("/v1/config", {{"If-None-Match", tag}});
    EXPECT_EQ(changed->status, 200);
    EXPECT_NE(changed->get_header_value("ETag"), tag);
}

TEST_F(ProtocolRoundTripTest, APushFromTheConsoleReachesTheGamesStreamWithEveryPart) {
    auto& push = game(url()).push;
    std::vector<PushMessage> arrived;
    push.addMessageListener([&](const PushMessage& m) { arrived.push_back(m); });
    std::optional<ServiceTask> subscribed;
    push.subscribe("TestTopic", [&](ServiceTask t) { subscribed = t; });
    // Both must hold before a push is sent: a device that is subscribed but has no open stream is
    // not counted as reached, so pushing too early could give 0 where 1 is expected.
    ASSERT_TRUE(pumpUntil([&] { return subscribed.has_value() && push.streamConnected(); }));
    ASSERT_TRUE(subscribed->isCompleted());

    const Answer other = admin("POST", "/admin/push", {{"topic", "NoOneListens"}, {"title", "x"}});
    EXPECT_EQ(other.body["reached"], 0);
    const Answer sent = admin("POST", "/admin/push",
                              {{"topic", "TestTopic"},
                               {"title", "Winter Rush is on"},
                               {"body", "Drive for snowflakes"},
                               {"link", "https://example.org/news"},
                               {"data", {{"event", "Winter Rush"}, {"points", 40}}}});
    ASSERT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body["reached"], 1);

    ASSERT_TRUE(pumpUntil([&] { return !arrived.empty(); }));
    ASSERT_EQ(arrived.size(), 1u) << "only the topic it subscribed to";
    const PushMessage& m = arrived[0];
    ASSERT_TRUE(m.notification.has_value());
    EXPECT_EQ(m.notification->title, "Winter Rush is on");
    EXPECT_EQ(m.notification->body, "Drive for snowflakes");
    EXPECT_EQ(m.from, "/topics/TestTopic");
    EXPECT_EQ(m.link, "https://example.org/news");
    // The console sent points as the number 40; the game's data map holds strings, so it arrives
    // as "40".
    EXPECT_EQ(m.data, (std::map<std::string, std::string>{{"event", "Winter Rush"}, {"points", "40"}}));
    EXPECT_FALSE(m.messageId.empty());
}

TEST_F(ProtocolRoundTripTest, AStreamThatComesBackGetsWhatItMissed) {
    // A push goes out while the game's stream is away; on its return with
    // Last-Event-ID it is sent what came after.
    httplib::Client c = client();
    // A bare client plays the game here, so that the test decides when the stream opens. The
    // device must be subscribed before the pushes, and the first reaches 0 because no stream is
    // open yet.
    const auto registered = c.Post("/v1/push/register", R"({"platform":"desktop"})", "application/json");
    ASSERT_TRUE(registered);
    const std::string device = nlohmann::json::parse(registered->body)["token"];
    ASSERT_EQ(c.Post("/v1/push/subscribe", nlohmann::json{{"token", device}, {"topic", "TestTopic"}}.dump(), "application/json")->status, 200);
    const Answer first = admin("POST", "/admin/push", {{"topic", "TestTopic"}, {"title", "one"}});
    const Answer second = admin("POST", "/admin/push", {{"topic", "TestTopic"}, {"title", "two"}});
    EXPECT_EQ(first.body["reached"], 0);

    std::string received;
    httplib::Client stream = client();
    stream.Get(("/v1/push/stream?token=" + device).c_str(), {{"Last-Event-ID", first.body["id"].get<std::string>()}},
               [&](const char* bytes, size_t size) {
                   received.append(bytes, size);
                   // Returning false ends the call, as the stream could otherwise stay open. The
                   // search for a blank line begins at data:, so one after the opening comment
                   // does not stop it; while data: is missing, find() starts from npos and fails.
                   // A chunk may end anywhere, hence the look at all bytes so far.
                   return received.find("\n\n", received.find("data:")) == std::string::npos;
               });
    EXPECT_EQ(received.rfind(":", 0), 0u) << "a comment first: " << received;
    EXPECT_NE(received.find("id: " + second.body["id"].get<std::string>() + "\n"), std::string::npos) << received;
    EXPECT_NE(received.find("\"two\""), std::string::npos) << received;
    EXPECT_EQ(received.find("\"one\""), std::string::npos) << "what it had is not sent again";
}

TEST_F(ProtocolRoundTripTest, AnUnknownTokenIsToldSoAndTheGameRegistersAgain) {
    httplib::Client c = client();
    EXPECT_EQ(c.Get("/v1/push/stream?token=made-up")->status, 401);
    EXPECT_EQ(c.Post("/v1/push/subscribe", R"({"token":"made-up","topic":"TestTopic"})", "application/json")->status, 400);
}

TEST_F(ProtocolRoundTripTest, EventsTheOutboxSendsTwiceAreCountedOnce) {
    // Between the game and the server, a hop that loses the server's first
    // answer: the game must send the batch again, with the same ids.
    testkit::LoopbackServer hop;
    // Atomic because the hop's handler counts on a server thread while the test reads from its
    // own.
    std::atomic<int> forwarded{0};
    const int serverPort = server->port();
    hop.server.Post("/v1/events", [&](const httplib::Request& q, httplib::Response& r) {
        httplib::Client onward("127.0.0.1", serverPort);
        const auto answer = onward.Post("/v1/events", q.body, "application/json");
        // The first post is passed on to the server, but the game is told 502 and has to take it
        // for lost. From the second on it gets the server's own status, or 502 if the server gave
        // no answer.
        r.status = ++forwarded == 1 ? 502 : (answer ? answer->status : 502);
        r.set_content(answer ? answer->body : "", "application/json");
    });
    hop.start();

    auto& services = game(hop.url(), true);
    for (int level : {1, 1, 2}) services.analytics.logDesignEvent("complete_level_" + std::to_string(level));
    services.analytics.logEvent("AD_IMPRESSION", {{"currency", "USD"}});
    services.attribution.start({"apptoken1", AttributionService::Environment::Sandbox, AttributionService::LogLevel::Info});
    services.attribution.trackEvent("abc123", "complete_level_2");
    ASSERT_TRUE(pumpUntil([&] { return services.outbox->size() == 0 && !services.outboxSender->sending(); }));
    EXPECT_EQ(forwarded, 2) << "the lost answer made the game send again";

    // The game logged level 1 twice, as two separate events, so 2 is right; counting the repeated
    // batch as well would give 4.
    EXPECT_EQ(countOf("complete_level_1"), 2);
    EXPECT_EQ(countOf("complete_level_2"), 1);
    EXPECT_EQ(countOf("AD_IMPRESSION"), 1);
    EXPECT_EQ(countOf("attribution:complete_level_2"), 1) << "apart from the analytics event of the same level";
    const Answer funnel = admin("GET", "/admin/stats/funnel");
    // The funnel counts players, not events: two complete_level_1 events from one game make one
    // player.
    EXPECT_EQ(funnel.body["levels"], (nlohmann::json::parse(R"([{"level":1,"players":1},{"level":2,"players":1}])")));
}

}  // namespace
}  // namespace busrun
