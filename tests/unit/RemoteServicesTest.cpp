// Remote configuration and push messaging against a real services server on
// the loopback address, and against the embedded default's documents.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/sdk/SdkServices.h"
#include "tests/unit/LoopbackServer.h"
#include "tests/unit/TempFolder.h"

namespace busrun {
namespace {

using testkit::LoopbackServer;
using FetchStatus = RemoteConfigService::FetchStatus;
using FailureReason = RemoteConfigService::FailureReason;

// Drives SdkServices directly, without a Runtime or scene. remote() or services() must come first,
// since fetch() and pumpUntil() use the object they make. Callbacks are awaited by pumping
// update(), while the handlers record what the server was asked.
class RemoteServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed time lets fetch times and throttle ends be compared exactly.
        clock.setUtcNow(DateTime::fromCivil(2026, 3, 1, 12, 0, 0));
        auto& s = loopback.server;
        s.Get("/v1/config", [this](const httplib::Request&, httplib::Response& r) {
            // Counted on arrival, so a request that is later cut off by the timeout counts as
            // well.
            ++configCalls;
            // Holds before taking the mutex. The other way round, a hanging request would block
            // answerConfig() for the next case.
            if (configHangs) loopback.holdFor(10);
            std::lock_guard lock(mutex);
            r.status = configStatus;
            if (!retryAfter.empty()) r.set_header("Retry-After", retryAfter);
            r.set_content(configBody, "application/json");
        });
        s.Post("/v1/push/register", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"token":"tok-0123456789abcdef"})", "application/json");
        });
        s.Post("/v1/push/subscribe", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lock(mutex);
            subscriptions.push_back(nlohmann::json::parse(q.body));
            r.set_content("{}", "application/json");
        });
        s.Get("/v1/push/stream", [this](const httplib::Request& q, httplib::Response& r) {
            // Copied into the provider below, so each stream keeps its own number even after a
            // later one has connected.
            const int connection = ++streamConnections;
            {
                std::lock_guard lock(mutex);
                // An absent header reads as empty text, which is what the first connection is
                // expected to leave here.
                lastEventIds.push_back(q.get_header_value("Last-Event-ID"));
                streamTokens.push_back(q.get_param_value("token"));
            }
            r.set_chunked_content_provider("text/event-stream", [this, connection](size_t, httplib::DataSink& sink) {
                // The first connection sends two messages and drops; the
                // next one sends the third and stays open.
                const std::string events = connection == 1 ? event("1", "first") + ": keep-alive\n\n" + event("2", "second")
                                                           : event("3", "third");
                sink.write(events.data(), events.size());
                // Ending the response after two messages makes the client reconnect, which is how
                // the resumed stream gets tested.
                if (connection == 1) return false;
                // Keeps the second stream open, so the test can still find it connected after the
                // third message.
                loopback.holdFor(10);
                return false;
            });
        });
        loopback.start();
    }

    // Builds one event with CR LF line ends, while the keep-alive between two of them uses bare
    // LF, so the reader meets both. For id "2" the message is "m2", and the id line carries the 2
    // that a resumed stream must send back.
    static std::string event(const std::string& id, const std::string& title) {
        const std::string message = nlohmann::json{{"messageId", "m" + id}, {"from", "/topics/news"},
                                                   {"notification", {{"title", title}, {"body", "b"}}}}.dump();
        return "id: " + id + "\r\nevent: message\r\ndata: " + message + "\r\n\r\n";
    }

    // Makes new services and destroys the previous ones, so references taken from an earlier call
    // no longer hold. The log is shared and keeps its lines.
    SdkServices& services(ServicesSource source) {
        SdkSettings settings;
        settings.services = std::move(source);
        sdk = std::make_unique<SdkServices>(settings, &log);
        sdk->useClock(clock);
        // Far below the 10 seconds a hanging answer is held, so the timeout ends the fetch and not
        // the server.
        sdk->remoteConfig.totalTimeout = 0.3;
        sdk->push.initialBackoff = 0.05;
        return *sdk;
    }
    SdkServices& remote() {
        ServicesSource source;
        source.address = loopback.url();
        return services(source);
    }

    bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
        return testkit::pumpUntil([&] { sdk->update(0.005); }, done, seconds);
    }
    // Asks with a cache age of 0 and pumps until the task ends. The status must be Pending as soon
    // as the call returns, so a fetch that is refused within a throttle goes to the service
    // directly instead. If no callback comes, the check fails and a canceled task is returned,
    // which leaves the caller something to read.
    ServiceTask fetch() {
        std::optional<ServiceTask> task;
        sdk->remoteConfig.fetch(0, [&](ServiceTask t) { task = t; });
        EXPECT_EQ(sdk->remoteConfig.info().lastFetchStatus, FetchStatus::Pending);
        EXPECT_TRUE(pumpUntil([&] { return task.has_value(); }));
        return task.value_or(ServiceTask::canceled());
    }
    // Leaving out the last argument clears an earlier Retry-After, so a later answer does not
    // carry it along.
    void answerConfig(int status, std::string body, std::string retry = "") {
        std::lock_guard lock(mutex);
        configStatus = status;
        configBody = std::move(body);
        retryAfter = std::move(retry);
    }
    bool logged(const std::string& part) const {
        for (const auto& l : log.all())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // The services hold on to the clock and the log, so both are declared before them and
    // destroyed after them.
    Clock clock;
    Log log;
    std::unique_ptr<SdkServices> sdk;

    // Guards the configuration answer and the three lists the handlers fill. The flag and the
    // counters are atomic and do without it.
    std::mutex mutex;
    int configStatus = 200;
    // "doc" is an object and not text, to show that such a value is read back as compact JSON.
    std::string configBody = R"({"values":{"switch":"true","name":"from the server","doc":{"a":[1,2]}}})";
    std::string retryAfter;
    std::atomic<bool> configHangs{false};
    std::atomic<int> configCalls{0};
    std::atomic<int> streamConnections{0};
    std::vector<nlohmann::json> subscriptions;
    std::vector<std::string> lastEventIds;
    std::vector<std::string> streamTokens;
    // Last: its handlers use what is above, so it stops first.
    LoopbackServer loopback;
};

TEST_F(RemoteServicesTest, FetchedValuesShowOnlyOnceActivated) {
    auto& config = remote().remoteConfig;
    config.setDefaults({{"switch", "false"}, {"name", "the default"}});
    const ServiceTask task = fetch();
    EXPECT_TRUE(task.isCompleted());
    EXPECT_EQ(config.info().lastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(config.info().fetchTime, clock.utcNow());
    // Fetched, not yet activated: the defaults answer.
    EXPECT_EQ(config.stringValue("name"), "the default");
    EXPECT_FALSE(config.boolValue("switch"));

    bool activated = false;
    config.activate([&](ServiceTask) { activated = true; });
    // The new values answer as soon as activate() returns, while its callback is awaited by
    // pumping.
    EXPECT_EQ(config.stringValue("name"), "from the server");
    ASSERT_TRUE(pumpUntil([&] { return activated; }));
    EXPECT_TRUE(config.boolValue("switch"));
    EXPECT_EQ(config.stringValue("doc"), R"({"a":[1,2]})");
    // A key with neither a default nor a fetched value reads as empty text and is no error.
    EXPECT_EQ(config.stringValue("neither default nor value"), "");
}

TEST_F(RemoteServicesTest, OnlyABooleanTextReadsTrue) {
    auto& config = remote().remoteConfig;
    // Case does not matter, but blanks are not trimmed, so "true " reads false, as does "1".
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", true}, {"false", false},
                                                  {"1", false},   {"yes", false}, {"", false}, {"true ", false}};
    for (const auto& [text, reads] : cases) {
        config.setDefaults({{"k", text}});
        EXPECT_EQ(config.boolValue("k"), reads) << '"' << text << '"';
    }
}

TEST_F(RemoteServicesTest, TooManyRequestsThrottlesUntilRetryAfterWithoutAskingAgain) {
    auto& config = remote().remoteConfig;
    answerConfig(429, "{}", "120");
    const ServiceTask task = fetch();
    EXPECT_EQ(task.status, ServiceTask::Status::Faulted);
    EXPECT_EQ(config.info().lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(config.info().failureReason, FailureReason::Throttled);
    // Noon plus 120 seconds, so the throttle ends at 12:02:00.
    EXPECT_EQ(config.info().throttledEndTime, clock.utcNow().plusSeconds(120));

    // Within the throttle no request goes out; after it, one does.
    std::optional<ServiceTask> second;
    config.fetch(0, [&](ServiceTask t) { second = t; });
    ASSERT_TRUE(pumpUntil([&] { return second.has_value(); }));
    EXPECT_EQ(second->status, ServiceTask::Status::Faulted);
    // The second fetch failed without reaching the server, so the count still stands at the first
    // request.
    EXPECT_EQ(configCalls, 1);
    // One second past the 120, so the next fetch is allowed out again.
    clock.advance(121);
    answerConfig(200, R"({"values":{}})");
    EXPECT_TRUE(fetch().isCompleted());
    EXPECT_EQ(configCalls, 2);
    EXPECT_EQ(config.info().lastFetchStatus, FetchStatus::Success);
}

TEST_F(RemoteServicesTest, FailedFetchesSayWhyAndKeepTheDefaults) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool hangs;
        FailureReason reason;
    };
    // Well formed apart from its size: the text alone fills the cap and the rest goes over it.
    const std::string overTheCap = R"({"values":{"name":")" + std::string(WebRequests::kJsonCap, 'x') + R"("}})";
    // Within the size cap, but nested far deeper than any document of ours.
    constexpr std::size_t kDeep = 400000;
    // The brackets balance, 400,000 opening and as many closing, so depth is the only thing wrong.
    // A parser that recursed once per level could run out of stack here.
    const std::string tooDeep = R"({"values":{"name":)" + std::string(kDeep, '[') + std::string(kDeep, ']') + "}}";
    const Case cases[] = {
        {"a server error", 500, "{}", false, FailureReason::Error},
        {"a hanging server, cut by the timeout", 200, "{}", true, FailureReason::Error},
        {"not a configuration document", 200, R"({"no values":1})", false, FailureReason::Invalid},
        {"not JSON", 200, "<html>", false, FailureReason::Invalid},
        {"a document over the cap", 200, overTheCap, false, FailureReason::Invalid},
        {"a document nested too deep", 200, tooDeep, false, FailureReason::Invalid},
    };
    for (const Case& c : cases) {
        // New services for each case, so no value, status or throttle carries over from the one
        // before.
        auto& config = remote().remoteConfig;
        config.setDefaults({{"name", "the default"}});
        answerConfig(c.status, c.body);
        configHangs = c.hangs;
        const ServiceTask task = fetch();
        // Reset before the next case, whose request would otherwise hang too and fail for the
        // wrong reason.
        configHangs = false;
        EXPECT_EQ(task.status, ServiceTask::Status::Faulted) << c.what;
        EXPECT_EQ(config.info().lastFetchStatus, FetchStatus::Failure) << c.what;
        EXPECT_EQ(config.info().failureReason, c.reason) << c.what;
        // Activating after a failed fetch must change nothing, so the default still answers.
        config.activate();
        EXPECT_EQ(config.stringValue("name"), "the default") << c.what;
    }
}

TEST_F(RemoteServicesTest, ACacheExpirationKeepsAFreshFetchAndZeroAlwaysAsks) {
    auto& config = remote().remoteConfig;
    fetch();
    std::optional<ServiceTask> cached;
    // The clock has not moved since the first fetch, so its result is younger than 3600 seconds
    // and answers without a second request.
    config.fetch(3600, [&](ServiceTask t) { cached = t; });
    ASSERT_TRUE(pumpUntil([&] { return cached.has_value(); }));
    EXPECT_EQ(configCalls, 1);
    // The helper passes 0, which accepts no cached result, so the server is asked again.
    fetch();
    EXPECT_EQ(configCalls, 2);
}

TEST_F(RemoteServicesTest, ACanceledFetchEndsAsCanceled) {
    auto& config = remote().remoteConfig;
    // The hanging server keeps the request open, so there is something to cancel. The 0.3 second
    // timeout would end the task as faulted, so the status below tells the two endings apart.
    configHangs = true;
    std::optional<ServiceTask> task;
    config.fetch(0, [&](ServiceTask t) { task = t; });
    sdk->update(0.01);
    config.cancelFetch();
    ASSERT_TRUE(pumpUntil([&] { return task.has_value(); }));
    EXPECT_EQ(task->status, ServiceTask::Status::Canceled);
    EXPECT_NE(config.info().lastFetchStatus, FetchStatus::Pending);
}

TEST_F(RemoteServicesTest, TheEmbeddedDefaultReadsItsDocumentThroughAFileAddress) {
    // The blank has to survive the conversion from a path to a file address and back.
    testkit::TempFolder folder("busrun remote");  // a space in the path, too
    std::ofstream(folder.path() / "config.json") << R"({"values":{"name":"shipped"}})";
    ServicesSource source;
    source.embeddedFolder = folder.path();
    auto& config = services(source).remoteConfig;
    EXPECT_TRUE(fetch().isCompleted());
    config.activate();
    EXPECT_EQ(config.stringValue("name"), "shipped");
}

TEST_F(RemoteServicesTest, PushRegistersSubscribesAndReceivesMessagesOverADroppedAndResumedStream) {
    auto& push = remote().push;
    std::vector<std::string> tokens, titles;
    // Both listeners are in place before the first update, so neither the token nor the first
    // message can be missed.
    push.addTokenListener([&](const std::string& t) { tokens.push_back(t); });
    push.addMessageListener([&](const PushMessage& m) { titles.push_back(m.notification ? m.notification->title : "?"); });
    std::optional<ServiceTask> subscribed;
    push.subscribe("news", [&](ServiceTask t) { subscribed = t; });
    std::string token;
    push.getToken([&](const ServiceTask&, const std::string& t) { token = t; });

    // The third title exists only on the second connection, so waiting for it covers the drop, the
    // wait and the reconnect.
    ASSERT_TRUE(pumpUntil([&] { return titles.size() == 3 && subscribed.has_value(); })) << titles.size();
    EXPECT_EQ(token, "tok-0123456789abcdef");
    // Subscribing, asking for the token and opening the stream twice still announce the token just
    // once.
    EXPECT_EQ(tokens, std::vector<std::string>{"tok-0123456789abcdef"});
    EXPECT_TRUE(subscribed->isCompleted());
    EXPECT_EQ(titles, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(streamConnections, 2);
    EXPECT_TRUE(push.streamConnected());
    // The server is still running and its handlers fill these lists, so they are read under the
    // mutex.
    std::lock_guard lock(mutex);
    ASSERT_EQ(subscriptions.size(), 1u);
    EXPECT_EQ(subscriptions[0], (nlohmann::json{{"token", token}, {"topic", "news"}}));
    // The resumed stream asks for what came after the last message it had.
    EXPECT_EQ(lastEventIds, (std::vector<std::string>{"", "2"}));
    EXPECT_EQ(streamTokens, (std::vector<std::string>{token, token}));
}

TEST_F(RemoteServicesTest, PushWithoutAnAddressHasALocalTokenAndNoSenderAndSaysSoOnce) {
    ServicesSource source;
    // With notifications turned off in the source, asking for permission must end in Denied.
    source.notificationsAllowed = false;
    auto& push = services(source).push;
    std::string token;
    std::optional<ServiceTask> subscribed, permission;
    push.getToken([&](const ServiceTask&, const std::string& t) { token = t; });
    push.subscribe("news", [&](ServiceTask t) { subscribed = t; });
    push.requestPermission([&](ServiceTask t) { permission = t; });
    push.addMessageListener([](const PushMessage&) { ADD_FAILURE() << "a message without a sender"; });
    // All three callbacks must come although there is no server: the token is made locally and the
    // subscription completes.
    ASSERT_TRUE(pumpUntil([&] { return !token.empty() && subscribed && permission; }));
    EXPECT_TRUE(subscribed->isCompleted());
    EXPECT_EQ(push.permission(), PushMessaging::Permission::Denied);
    // Each matching line adds one, so repeating the remark for the token, the subscription or the
    // listener would fail the test.
    int saidSo = 0;
    for (const auto& l : log.all()) saidSo += l.find("no sender") != std::string::npos;
    EXPECT_EQ(saidSo, 1);
}

}  // namespace
}  // namespace busrun

namespace busrun {
namespace {

TEST(ServicesSettingsFile, GivesTheAddressAndTheNotificationsOrTheEmbeddedDefaultWithTheReason) {
    // One level deeper than the game reads.
    const std::string tooDeep = R"({"address": "https://example.org", "x": )" + std::string(64, '[') + std::string(64, ']') + "}";
    const struct Case {
        const char* file;  // nullptr: no file
        const char* address;
        bool notifications;
        const char* errorHas;
    } cases[] = {
        {nullptr, "", true, ""},
        {R"({"address": "http://127.0.0.1:8080/game/"})", "http://127.0.0.1:8080/game", true, ""},
        {R"({"address": "https://example.org", "notifications": false})", "https://example.org", false, ""},
        {R"({"address": "file:///etc"})", "", true, "must begin with http:// or https://"},
        {R"({"address": "http://"})", "", true, "names no host"},
        {R"({"address": "http:///", "notifications": false})", "", true, "names no host"},
        {R"({"address": "https:///game"})", "", true, "names no host"},
        {R"({"notifications": "no"})", "", true, "\"notifications\" must be true or false"},
        {R"({"address": "https://example.org", "notifications": "no"})", "", true, "must be true or false"},
        {"[1, 2]", "", true, "is not a JSON object"},
        {tooDeep.c_str(), "", true, "nested deeper than 64"},
    };
    for (const Case& c : cases) {
        testkit::TempFolder folder;
        const auto file = folder.path() / SdkServices::kServicesFile;
        // No file is written for the first case, since a player without one gets the embedded
        // default and no error.
        if (c.file) std::ofstream(file) << c.file;
        const ServicesSourceRead read = loadServicesSource(file);
        const std::string what = c.file ? c.file : "no file";
        EXPECT_EQ(read.source.address, c.address) << what;
        EXPECT_EQ(read.source.notificationsAllowed, c.notifications) << what;
        EXPECT_NE(read.error.find(c.errorHas), std::string::npos) << what << ": " << read.error;
        // Searching for empty text always succeeds, so the check above proves nothing for accepted
        // files. This one requires an error exactly where the case names one.
        EXPECT_EQ(read.error.empty(), std::string(c.errorHas).empty()) << what;
    }
}

}  // namespace
}  // namespace busrun
