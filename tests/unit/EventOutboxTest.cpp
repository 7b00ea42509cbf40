// The analytics and attribution events on their way to a real services
// server on the loopback address: batches from the outbox in the data
// folder, removed only once acknowledged, kept through a dead server, an
// error answer and a killed game, and recognised by their ids on a resend.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/sdk/SdkServices.h"
#include "tests/unit/LoopbackServer.h"
#include "tests/unit/TempFolder.h"

namespace busrun {
namespace {

using testkit::LoopbackServer;

// The server's side: every delivery as it came, and which event ids it
// has taken in (an id it already has counts once).
struct EventsServer {
    LoopbackServer loopback;
    // Guards deliveries and stored, which the server's threads fill while the test's thread reads
    // them. The atomic flags below are used without it.
    std::mutex mutex;
    std::vector<std::vector<nlohmann::json>> deliveries;
    std::set<std::string> stored;
    std::atomic<int> status{200};
    // While set, the first delivery is held unanswered until released.
    std::atomic<bool> holdFirst{false};
    // Set once the first delivery has been recorded and is being held, so a test that sees it
    // knows the events were taken in but not answered.
    std::atomic<bool> firstArrived{false};
    std::atomic<bool> releaseFirst{false};

    EventsServer() {
        loopback.server.Post("/v1/events", [this](const httplib::Request& q, httplib::Response& r) {
            // Parsing without exceptions turns an unreadable body into a value that is no object,
            // and it is then recorded as an empty delivery.
            const nlohmann::json body = nlohmann::json::parse(q.body, nullptr, false);
            bool first = false;
            {
                // The lock ends before the wait below, so other requests and deliveryCount() are
                // not blocked while the first answer is held. Deciding who is first under the lock
                // lets one request at most be held.
                std::lock_guard lock(mutex);
                first = deliveries.empty();
                deliveries.push_back(body.is_object() ? body.value("events", std::vector<nlohmann::json>{})
                                                      : std::vector<nlohmann::json>{});
                for (const auto& event : deliveries.back()) stored.insert(event.value("id", ""));
            }
            if (first && holdFirst) {
                firstArrived = true;
                while (!releaseFirst && !loopback.released()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Read after the hold, so the answer carries the status set at that moment.
            r.status = status;
            r.set_content(R"({"received": true})", "application/json");
        });
        loopback.start();
    }

    std::size_t deliveryCount() {
        std::lock_guard lock(mutex);
        return deliveries.size();
    }
};

class EventOutboxTest : public ::testing::Test {
protected:
    // Starts a game on the fixture's folder, so a second call in the same test finds the outbox
    // the first one left. The short pause and timeouts let failed sends and their retries fit into
    // the five seconds of pumpUntil.
    std::unique_ptr<SdkServices> startGame(const std::string& address) {
        SdkSettings settings;
        settings.dataFolder = folder.path();
        settings.services.address = address;
        auto sdk = std::make_unique<SdkServices>(settings, &log);
        sdk->outboxSender->initialBackoff = 0.02;
        sdk->outboxSender->connectTimeout = 0.5;
        sdk->outboxSender->totalTimeout = 0.5;
        return sdk;
    }
    // Sending moves on through update(), so the wait has to keep calling it. The result is false
    // when the condition was not met in time.
    static bool pumpUntil(SdkServices& sdk, const std::function<bool()>& done, double seconds = 5) {
        return testkit::pumpUntil([&] { sdk.update(0.005); }, done, seconds);
    }
    // Searches the whole log since the test began, so a line once written keeps being found.
    bool logged(const std::string& part) const {
        for (const auto& l : log.all())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static std::vector<std::string> idsOf(const std::vector<nlohmann::json>& events) {
        std::vector<std::string> ids;
        for (const auto& e : events) ids.push_back(e.value("id", ""));
        return ids;
    }
    // An address where nothing listens: a server's port, after it stopped.
    static std::string deadAddress() {
        // The address is taken while the server still runs; the server stops when it goes out of
        // scope on return.
        LoopbackServer gone;
        gone.start();
        return gone.url();
    }

    // The folder and the log belong to the fixture, so they outlive every game a test starts, and
    // the log pointer handed to the services stays valid.
    testkit::TempFolder folder{"outbox"};
    Log log;
};

TEST_F(EventOutboxTest, EventsArriveInBatchesWithTheirEnvelopeAndTheAcknowledgementEmptiesTheOutbox) {
    EventsServer server;
    auto sdk = startGame(server.loopback.url());
    sdk->attribution.start({"apptoken1", AttributionService::Environment::Sandbox, AttributionService::LogLevel::Info});
    // Ten more than one batch holds, which forces a second delivery of 10. The loop writes count -
    // 1 analytics events and the attribution event makes up the last one.
    const std::size_t count = OutboxSender::kBatchSize + 10;
    for (std::size_t i = 0; i + 1 < count; ++i) sdk->analytics.logEvent("e" + std::to_string(i), {{"k", "v"}});
    sdk->attribution.trackEvent("abc123", "complete_level_1");
    EXPECT_EQ(sdk->outbox->size(), count) << "every event is in the outbox before anything is sent";

    // An empty outbox alone is not enough: the sender must also be idle, so that no request is
    // under way while the deliveries are counted.
    ASSERT_TRUE(pumpUntil(*sdk, [&] { return sdk->outbox->size() == 0 && !sdk->outboxSender->sending(); }));
    std::lock_guard lock(server.mutex);
    ASSERT_EQ(server.deliveries.size(), 2u);
    EXPECT_EQ(server.deliveries[0].size(), OutboxSender::kBatchSize);
    EXPECT_EQ(server.deliveries[1].size(), 10u);
    EXPECT_EQ(server.stored.size(), count) << "every event has an id of its own";

    const nlohmann::json& oldest = server.deliveries[0].front();
    EXPECT_EQ(oldest["service"], "analytics");
    EXPECT_EQ(oldest["data"]["event"], "e0") << "oldest first";
    EXPECT_TRUE(oldest["time"].is_string());
    const nlohmann::json& last = server.deliveries[1].back();
    EXPECT_EQ(last["service"], "attribution");
    EXPECT_EQ(last["environment"], "sandbox");
    EXPECT_EQ(last["data"], (nlohmann::json{{"token", "abc123"}, {"transactionId", "complete_level_1"}}));
}

TEST_F(EventOutboxTest, ADeadServerKeepsTheEventsAndALaterStartSendsThem) {
    {
        // The inner scope ends this game before the next one opens the same outbox file.
        auto sdk = startGame(deadAddress());
        sdk->analytics.logDesignEvent("complete_level_1");
        sdk->analytics.logDesignEvent("complete_level_3");
        ASSERT_TRUE(pumpUntil(*sdk, [&] { return logged("Events not sent"); }));
        // Twenty steps of 0.005 make 0.1 seconds of game time, five times the first pause of 0.02,
        // so the events must also survive the time after the first failure.
        for (int i = 0; i < 20; ++i) sdk->update(0.005);
        EXPECT_EQ(sdk->outbox->size(), 2u);
    }
    EventsServer server;
    auto sdk = startGame(server.loopback.url());
    // Nothing has been pumped yet, so these two events can only come from the file.
    EXPECT_EQ(sdk->outbox->size(), 2u) << "the outbox outlives the run";
    ASSERT_TRUE(pumpUntil(*sdk, [&] { return sdk->outbox->size() == 0 && !sdk->outboxSender->sending(); }));
    std::lock_guard lock(server.mutex);
    ASSERT_EQ(server.deliveries.size(), 1u);
    ASSERT_EQ(server.deliveries[0].size(), 2u);
    EXPECT_EQ(server.deliveries[0][0]["data"]["design"], "complete_level_1");
    EXPECT_EQ(server.deliveries[0][1]["data"]["design"], "complete_level_3");
}

TEST_F(EventOutboxTest, AnErrorAnswerKeepsTheBatchAndTheRetrySendsTheSameIds) {
    EventsServer server;
    server.status = 500;
    auto sdk = startGame(server.loopback.url());
    sdk->analytics.logDesignEvent("use_coins_to_buy_skin");
    // Waits for the answer to be dealt with and not just for the delivery to arrive, since the
    // pause is set after the failure.
    ASSERT_TRUE(pumpUntil(*sdk, [&] { return server.deliveryCount() == 1 && !sdk->outboxSender->sending(); }));
    EXPECT_EQ(sdk->outbox->size(), 1u) << "a 500 acknowledges nothing";
    EXPECT_GT(sdk->outboxSender->pause(), 0) << "the next try waits";
    EXPECT_TRUE(logged("Events not sent"));

    server.status = 200;
    ASSERT_TRUE(pumpUntil(*sdk, [&] { return sdk->outbox->size() == 0 && !sdk->outboxSender->sending(); }));
    std::lock_guard lock(server.mutex);
    ASSERT_EQ(server.deliveries.size(), 2u);
    EXPECT_EQ(idsOf(server.deliveries[0]), idsOf(server.deliveries[1]));
    // Two deliveries of one event leave a single stored id, which is how the server tells a resend
    // from a new event.
    EXPECT_EQ(server.stored.size(), 1u);
    EXPECT_TRUE(logged("Events reach the server again"));
}

// Environment variables through which the parent test hands the server's address and its own data
// folder to the child process.
constexpr const char* kGameAddress = "BUSRUN_OUTBOX_GAME_ADDRESS";
constexpr const char* kGameFolder = "BUSRUN_OUTBOX_GAME_FOLDER";
constexpr int kGameEvents = 20;

// The game of the test below, in its own process: it writes its events,
// sends them and is killed while the server holds the answer.
TEST(EventOutboxGame, SendsItsEventsAndWaitsToBeKilled) {
    const char* address = std::getenv(kGameAddress);
    const char* data = std::getenv(kGameFolder);
    // In an ordinary run of all tests neither variable is set, and the test skips itself instead
    // of sending events and ending the process.
    if (!address || !data) GTEST_SKIP() << "started only by the test of a game killed before the acknowledgement";
    Log childLog;
    SdkSettings settings;
    settings.dataFolder = data;
    settings.services.address = address;
    SdkServices sdk(settings, &childLog);
    // All events are written before the first update, so the first delivery can carry the 20
    // together.
    for (int i = 0; i < kGameEvents; ++i) sdk.analytics.logDesignEvent("e" + std::to_string(i));
    // 30000 steps of a millisecond keep the game sending for about 30 seconds, the same time the
    // parent waits for the first delivery.
    for (int i = 0; i < 30000; ++i) {
        sdk.update(0.001);
        usleep(1000);
    }
    // Leaves at once, without destructors or a test report. An ordinary exit is not an end by
    // signal, so the parent can tell that its kill came too late.
    _exit(3);
}

TEST_F(EventOutboxTest, AGameKilledBeforeTheAcknowledgementLosesNothingAndDoublesNothing) {
    EventsServer server;
    // Set before the child starts, so that its first delivery cannot be answered early.
    server.holdFirst = true;
    constexpr int kEvents = kGameEvents;
    const std::string address = server.loopback.url();
    // The game runs as a process of its own, started afresh (a fork of this
    // one, with the server's threads running, may stop in the allocator).
    const std::string addressSetting = std::string(kGameAddress) + "=" + address;
    // The child writes into this fixture's folder, so the game started after the kill opens the
    // very outbox the child left.
    const std::string folderSetting = std::string(kGameFolder) + "=" + folder.path().string();
    std::string filter = "--gtest_filter=EventOutboxGame.SendsItsEventsAndWaitsToBeKilled";
    char* argv[] = {const_cast<char*>("busrun_tests"), filter.data(), nullptr};
    // The child gets these two variables and nothing else of the parent's environment. The strings
    // behind the pointers must live until the spawn returns.
    char* envp[] = {const_cast<char*>(addressSetting.c_str()), const_cast<char*>(folderSetting.c_str()), nullptr};
    pid_t child = -1;
    // On Linux this path is the running test program itself; the filter makes the child run just
    // the one game test.
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!server.firstArrived && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The outcome is kept, and the child is killed and reaped before any assertion can leave the
    // test, so no process stays behind on a failure.
    const bool arrived = server.firstArrived;
    kill(child, SIGKILL);
    int status = 0;
    // Once this returns the child is gone and no longer has the outbox file open.
    waitpid(child, &status, 0);
    ASSERT_TRUE(arrived) << "the game never sent its events";
    ASSERT_TRUE(WIFSIGNALED(status));
    // Lets the held request finish. The resend is not the first delivery, so it would be answered
    // without a hold anyway.
    server.releaseFirst = true;

    auto sdk = startGame(address);
    EXPECT_EQ(sdk->outbox->size(), static_cast<std::size_t>(kEvents)) << "nothing acknowledged, nothing removed";
    ASSERT_TRUE(pumpUntil(*sdk, [&] { return sdk->outbox->size() == 0 && !sdk->outboxSender->sending(); }));

    std::lock_guard lock(server.mutex);
    ASSERT_EQ(server.deliveries.size(), 2u);
    EXPECT_EQ(idsOf(server.deliveries[0]), idsOf(server.deliveries[1])) << "the resend carries the same ids";
    EXPECT_EQ(server.stored.size(), static_cast<std::size_t>(kEvents)) << "each event counts once at the server";
    // Groups the ids by event name over both deliveries: 40 arrivals must give 20 names with one
    // id each. A resend under fresh ids would show two ids for a name.
    std::map<std::string, std::set<std::string>> idsByName;
    for (const auto& delivery : server.deliveries)
        for (const auto& event : delivery) idsByName[event["data"].value("design", "")].insert(event.value("id", ""));
    ASSERT_EQ(idsByName.size(), static_cast<std::size_t>(kEvents)) << "no event lost";
    for (const auto& [name, ids] : idsByName) EXPECT_EQ(ids.size(), 1u) << name << " arrived under two ids";
}

TEST_F(EventOutboxTest, AFullOutboxRefusesNewEventsAndSaysSoOnce) {
    // An outbox with room for two events, used directly and without a sender, so nothing leaves it
    // except through remove().
    EventOutbox outbox(folder.path() / "outbox.sqlite", &log, 2);
    // add() returns the id of the stored event, or an empty string when the event was refused.
    const std::string first = outbox.add({{"n", 1}});
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(outbox.add({{"n", 2}}).empty());
    EXPECT_TRUE(outbox.add({{"n", 3}}).empty());
    EXPECT_TRUE(outbox.add({{"n", 4}}).empty());
    int fullLines = 0;
    // rfind with position 0 tests whether the line starts with the text, and each match adds 1.
    // Two refusals must still give one line.
    for (const auto& l : log.all()) fullLines += l.rfind("Event outbox full (2 events waiting for the server)", 0) == 0;
    EXPECT_EQ(fullLines, 1);

    outbox.remove({first});
    EXPECT_FALSE(outbox.add({{"n", 5}}).empty()) << "room again once the server took one";
    std::vector<int> kept;
    for (const auto& entry : outbox.oldest(10)) kept.push_back(entry.event["n"]);
    // Events 3 and 4 were refused for good and do not come back when room is made; 1 was removed,
    // so 2 and 5 remain in the order they were added.
    EXPECT_EQ(kept, (std::vector<int>{2, 5}));
}

TEST_F(EventOutboxTest, DamagedRowsAreLoggedAndDroppedWithoutHoldingBackTheRowsAfterThem) {
    const auto file = folder.path() / "outbox.sqlite";
    { EventOutbox(file, &log).add({{"n", 1}}); }
    const std::string deep = std::string(kJsonMaxDepth + 10, '[') + std::string(kJsonMaxDepth + 10, ']');
    // In turn: an object cut off, brackets nested 10 levels past the limit, an array, an empty
    // text, a bare string, and a number too large for a double. Some are valid JSON, but none is a
    // usable event object.
    const std::vector<std::string> damaged = {"{\"n\": 7", deep, "[1, 2]", "", "\"text\"", "{\"n\": 1e999}"};
    {
        sqlite3* db = nullptr;
        // The rows are written with SQLite directly, past the outbox's own add(), between the good
        // event 1 and the good event 2.
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        for (std::size_t k = 0; k < damaged.size(); ++k) {
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO outbox(id, event) VALUES(?1, ?2)", -1, &insert, nullptr);
            const std::string id = "damaged" + std::to_string(k);
            // SQLITE_TRANSIENT has SQLite copy the text at once, so the local id may go away after
            // the step.
            sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, damaged[k].data(), static_cast<int>(damaged[k].size()), SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_finalize(insert);
        }
        sqlite3_close(db);
    }
    EventOutbox outbox(file, &log);
    outbox.add({{"n", 2}});

    // A batch smaller than the run of damaged rows still reaches the event behind them.
    std::vector<int> kept;
    // The first three rows are event 1 and two damaged ones. Getting 1 and 2 back means that
    // damaged rows do not use up the limit. An entry without a usable n would appear as -1.
    for (const auto& entry : outbox.oldest(3))
        kept.push_back(entry.event.is_object() && entry.event.contains("n") ? entry.event["n"].get<int>() : -1);
    EXPECT_EQ(kept, (std::vector<int>{1, 2}));
    // Eight rows were in the file; the six damaged ones are deleted and not merely passed over, so
    // they are not met again.
    EXPECT_EQ(outbox.size(), 2u);
    int dropped = 0;
    for (const auto& l : log.all()) dropped += l.rfind("Dropped a damaged event from the outbox", 0) == 0;
    EXPECT_EQ(dropped, static_cast<int>(damaged.size()));
}

}  // namespace
}  // namespace busrun
