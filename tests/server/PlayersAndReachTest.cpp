// Who the console's numbers count: players by their game's installation id
// (two games on one machine are two players), and pushes by the games still
// connected when they go out.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/sdk/EventOutbox.h"
#include "platform/sdk/SdkServices.h"
#include "tests/server/LiveOpsFixture.h"
#include "tests/unit/LoopbackServer.h"

namespace busrun {
namespace {

constexpr const char* kTopic = "TestTopic";

class PlayersAndReachTest : public testkit::LiveOpsFixture {
protected:
    void SetUp() override {
        auto o = options();
        // No keep-alive write within a test: a stream whose game left is
        // only found out by asking its connection.
        o.keepAliveSeconds = 60;
        startServer(o);
    }
    SdkServices& game(const std::string& installation, const testkit::TempFolder* folder = nullptr) {
        SdkSettings settings;
        settings.services.address = url();
        settings.installationId = installation;
        if (folder) settings.dataFolder = folder->path();
        games.push_back(std::make_unique<SdkServices>(settings, &log));
        games.back()->push.initialBackoff = 0.05;
        return *games.back();
    }
    bool pumpUntil(const std::function<bool()>& done) {
        return testkit::pumpUntil(
            [&] {
                for (auto& g : games)
                    if (g) g->update(0.005);
            },
            done);
    }
    bool sent(const SdkServices& g) const { return g.outbox->size() == 0 && !g.outboxSender->sending(); }
    int pushReach() const { return admin("POST", "/admin/push", {{"topic", kTopic}, {"title", "x"}}).body["reached"].get<int>(); }

    Log log;
    std::vector<std::unique_ptr<SdkServices>> games;
};

TEST_F(PlayersAndReachTest, TwoGamesOnOneAddressAreTwoPlayersInTheFunnel) {
    // The first game's outbox still holds an event from before it sent its
    // installation id: it goes with the next batch, under that id.
    testkit::TempFolder firstData{"liveops-first"};
    {
        EventOutbox older(firstData.path() / SdkServices::kOutboxFile, nullptr);
        ASSERT_FALSE(older.add({{"service", "analytics"}, {"time", "2026-03-01T12:00:00"}, {"data", {{"design", "complete_level_1"}}}}).empty());
    }
    SdkServices& first = game(std::string(32, 'a'), &firstData);
    SdkServices& second = game(std::string(32, 'b'));
    first.analytics.logDesignEvent("complete_level_2");
    second.analytics.logDesignEvent("complete_level_1");
    ASSERT_TRUE(pumpUntil([&] { return sent(first) && sent(second); }));

    // A game that sends no id is counted by its address.
    httplib::Client c = client();
    const auto old = c.Post("/v1/events",
                            R"({"events":[{"id":"0123456789abcdef0123456789abcdef","service":"analytics",)"
                            R"("time":"2026-03-01T12:00:00","data":{"design":"complete_level_1"}}]})",
                            "application/json");
    ASSERT_TRUE(old);
    ASSERT_EQ(old->status, 200);

    const Answer funnel = admin("GET", "/admin/stats/funnel");
    EXPECT_EQ(funnel.body["levels"], (nlohmann::json::parse(R"([{"level":1,"players":3},{"level":2,"players":1}])")));
}

TEST_F(PlayersAndReachTest, AGameThatLeftIsNotCountedByTheNextPush) {
    std::vector<PushMessage> arrived;
    SdkServices& staying = game("");
    staying.push.addMessageListener([&](const PushMessage& m) { arrived.push_back(m); });
    game("");
    int subscribed = 0;
    for (auto& g : games) g->push.subscribe(kTopic, [&](ServiceTask t) { subscribed += t.isCompleted(); });
    ASSERT_TRUE(pumpUntil([&] { return subscribed == 2 && games[0]->push.streamConnected() && games[1]->push.streamConnected(); }));
    ASSERT_EQ(pushReach(), 2);

    games[1].reset();
    EXPECT_EQ(pushReach(), 1);
    EXPECT_EQ(pushReach(), 1);
    ASSERT_TRUE(pumpUntil([&] { return arrived.size() == 3; })) << "the game that stayed has every push";
}

}  // namespace
}  // namespace busrun
