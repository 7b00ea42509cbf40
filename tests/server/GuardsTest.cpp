// The server's guards: each device's calls come out of a bucket of their
// own and an empty one is told when to come back; bodies over their cap
// are refused before they are read.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/server/LiveOpsFixture.h"

namespace busrun {
namespace {

// Runs each test against a server whose buckets hold three calls, few enough to empty in a short
// loop. deviceCall() plays one device by its forwarded address and keeps the Retry-After text of
// the latest answer for the test to read.
class GuardsTest : public testkit::LiveOpsFixture {
protected:
    void SetUp() override {
        auto o = options();
        o.rateBurst = 3;
        o.ratePerSecond = 0.01;  // no refill within a test
        startServer(o);
    }
    int deviceCall(const std::string& device) {
        httplib::Client c = client();
        // Only the last forwarded entry changes. Were the server to go by the first, which is the
        // same in each call, the second device would share the first one's empty bucket and the
        // test would fail.
        const auto r = c.Get("/v1/config", {{"X-Forwarded-For", "10.0.0.9, " + device}});
        lastRetryAfter = r ? r->get_header_value("Retry-After") : "";
        return r ? r->status : 0;
    }
    std::string lastRetryAfter;
};

TEST_F(GuardsTest, ADeviceOverItsRateIsToldToWaitAndOthersAreNot) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(deviceCall("192.0.2.1"), 200) << "call " << i;
    EXPECT_EQ(deviceCall("192.0.2.1"), 429);
    // stoi throws on empty text, so a 429 without the header fails the test here too.
    EXPECT_GE(std::stoi(lastRetryAfter), 1) << "Retry-After: " << lastRetryAfter;
    EXPECT_EQ(deviceCall("192.0.2.2"), 200) << "another device has a bucket of its own";
    // Five calls, more than the burst of three, so a limit on the console would show.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(admin("GET", "/admin/whoami").status, 200) << "the console is not rate limited";
}

TEST_F(GuardsTest, BodiesOverTheirCapAreRefused) {
    const std::size_t mb = 1024 * 1024;
    // The filling alone is 1 MB; the JSON around it takes the body over.
    const std::string bigEvents = R"({"events":[],"pad":")" + std::string(mb, 'x') + "\"}";
    const std::string bigValue = nlohmann::json{{"value", std::string(mb + 1, 'x')}}.dump();
    const std::string bigPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(8 * mb, 'x');
    // Larger than the 1 MB that stops a value, so its 200 shows that pictures have a cap of their
    // own.
    const std::string okPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(2 * mb, 'x');
    const struct {
        const char* what;
        const char* path;
        const std::string& body;
        int status;
    } cases[] = {
        {"an event batch over 1 MB", "/v1/events", bigEvents, 413},
        {"a value over 1 MB", "/admin/values/some_key", bigValue, 413},
        {"a picture over 8 MB", "/admin/pictures/big.png", bigPicture, 413},
        {"a picture of 2 MB", "/admin/pictures/fine.png", okPicture, 200},
    };
    for (const auto& c : cases) {
        const std::string method = std::string(c.path).rfind("/v1/", 0) == 0 ? "POST" : "PUT";
        const Answer a = call(method, c.path, c.body, signedIn());
        // The server answers from the length before it reads the body and
        // closes; a client still writing megabytes may see only the close.
        if (c.status == 413 && a.status == 0) continue;
        EXPECT_EQ(a.status, c.status) << c.what;
    }
    // The loop lets a closed connection pass for a refusal, so these checks show that nothing over
    // its cap was kept.
    EXPECT_EQ(admin("GET", "/admin/values").body["values"].count("some_key"), 0u);
    const auto pictures = admin("GET", "/admin/pictures").body["pictures"];
    std::set<std::string> names;
    for (const auto& p : pictures) names.insert(p["name"].get<std::string>());
    EXPECT_EQ(names.count("fine.png"), 1u) << pictures << ": the 2 MB one is kept";
    EXPECT_EQ(names.count("big.png"), 0u) << pictures << ": the one over 8 MB is not";
    EXPECT_FALSE(std::filesystem::exists(data.path() / "pictures" / "big.png"));
}

TEST_F(GuardsTest, BadEventsInABatchAreAcknowledgedAndLeftOutAndGoodOnesKept) {
    const std::string id = std::string(32, 'a');
    // One good event, then three bad entries: a short id, a service called "other" and a bare
    // number.
    const nlohmann::json batch = {{"events",
                                   {{{"id", id}, {"service", "analytics"}, {"time", "2026-03-01T12:00:00"}, {"data", {{"design", "complete_level_4"}}}},
                                    {{"id", "short"}, {"service", "analytics"}, {"data", {{"design", "x"}}}},
                                    {{"id", std::string(32, 'b')}, {"service", "other"}, {"data", {{"design", "x"}}}},
                                    7}}};
    const Answer first = call("POST", "/v1/events", batch.dump());
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, (nlohmann::json{{"stored", 1}, {"duplicates", 0}, {"skipped", 3}}));
    // The same id again counts as a duplicate and is not stored twice; the three bad entries are
    // skipped anew.
    const Answer again = call("POST", "/v1/events", batch.dump());
    EXPECT_EQ(again.body, (nlohmann::json{{"stored", 0}, {"duplicates", 1}, {"skipped", 3}}));
    // A body with no events list is refused whole, unlike a bad entry within a list.
    EXPECT_EQ(call("POST", "/v1/events", R"({"no events":1})").status, 400);
    // The long window keeps the event's fixed day in range for years; the count of 1 shows that
    // the repeat added nothing.
    EXPECT_EQ(admin("GET", "/admin/stats/events?days=3660").body["by_day"],
              (nlohmann::json::parse(R"([{"day":"2026-03-01","count":1}])")));
}

}  // namespace
}  // namespace busrun
