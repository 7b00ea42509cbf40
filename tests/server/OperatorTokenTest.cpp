// Every console call needs the operator token; the game's calls need none;
// the token is kept only as a hash and a reset makes the old one useless.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/server/LiveOpsFixture.h"

namespace busrun {
namespace {

class OperatorTokenTest : public testkit::LiveOpsFixture {};

struct ConsoleCall {
    const char* method;
    const char* path;
    const char* body;
};
// Both token tests walk this table. The last path names no call, yet without the token it too must
// answer 401, so the token is checked before the path is found to be unknown. A new console call
// needs a row here to be covered.
constexpr ConsoleCall kConsoleCalls[] = {
    {"GET", "/admin/whoami", ""},
    {"GET", "/admin/values", ""},
    {"PUT", "/admin/values/QXR417_Live_Ops_Event_Name", R"({"value":"Nobody"})"},
    {"DELETE", "/admin/values/QXR417_Live_Ops_Event_Name", ""},
    {"GET", "/admin/values/QXR417_Live_Ops_Event_Name/history", ""},
    {"GET", "/admin/calendar?now=2026-12-25", ""},
    {"GET", "/admin/campaigns", ""},
    {"GET", "/admin/pictures", ""},
    {"PUT", "/admin/pictures/x.png", "\x89PNG\r\n\x1a\n"},
    {"POST", "/admin/push", R"({"topic":"TestTopic","title":"t"})"},
    {"GET", "/admin/stats/events", ""},
    {"GET", "/admin/stats/funnel", ""},
    {"GET", "/admin/no-such-call", ""},
};

TEST_F(OperatorTokenTest, EveryConsoleCallIsRefusedWithoutTheTokenOrWithAWrongOne) {
    // Changes the last digit alone: a token ending in 0 gets a 1, any other gets a 0, so the
    // result differs from the real one whatever that is. back() needs a token that is not empty,
    // which startServer() has set by now.
    std::string wrongByOne = token;
    wrongByOne.back() = wrongByOne.back() == '0' ? '1' : '0';
    const struct {
        const char* what;
        httplib::Headers headers;
    } callers[] = {
        {"no token", {}},
        {"a wrong token", signedIn("not-the-token")},
        {"the token but its last digit", signedIn(wrongByOne)},
        {"the token in another scheme", {{"Authorization", "Basic " + token}}},
        {"the token's start", signedIn(token.substr(0, 10))},
    };
    for (const ConsoleCall& c : kConsoleCalls)
        for (const auto& caller : callers) {
            const Answer a = call(c.method, c.path, c.body, caller.headers);
            EXPECT_EQ(a.status, 401) << c.method << " " << c.path << " with " << caller.what;
            EXPECT_EQ(a.body["error"], "unauthorized") << c.path;
            EXPECT_EQ(a.header("WWW-Authenticate"), "Bearer") << c.path;
        }
    // Nothing got through: the value is as shipped.
    EXPECT_EQ(admin("GET", "/admin/values").body["values"]["QXR417_Live_Ops_Event_Name"]["value"], "Winter Rush");
}

TEST_F(OperatorTokenTest, TheRightTokenOpensEveryConsoleCallAndTheGameNeedsNone) {
    for (const ConsoleCall& c : kConsoleCalls) {
        const Answer a = call(c.method, c.path, c.body, signedIn());
        // Other statuses pass, since what is asked here is just whether the token was accepted.
        // Status 0 is what call() gives when no answer came, and it would otherwise count as not
        // refused.
        EXPECT_NE(a.status, 401) << c.method << " " << c.path;
        EXPECT_NE(a.status, 0) << c.method << " " << c.path;
    }
    httplib::Client c = client();
    EXPECT_EQ(c.Get("/v1/config")->status, 200);
    EXPECT_EQ(c.Post("/v1/push/register", R"({"platform":"desktop"})", "application/json")->status, 200);
    EXPECT_EQ(c.Post("/v1/events", R"({"events":[]})", "application/json")->status, 200);
    EXPECT_EQ(c.Get("/")->status, 200) << "the console's page asks for the token itself";
    EXPECT_EQ(c.Get("/pictures/winter_rush.png")->status, 200);
}

TEST_F(OperatorTokenTest, TheTokenIsKeptOnlyAsAHashAndAResetReplacesIt) {
    ASSERT_EQ(token.size(), 64u);
    const std::string oldToken = token;
    // The server is destroyed before its files are read and before another starts on the same data
    // folder. A file that cannot be opened reads as empty text, so the -wal file need not be
    // there.
    server.reset();
    for (const char* file : {"liveops.sqlite", "liveops.sqlite-wal"}) {
        std::ifstream in(data.path() / file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find(oldToken), std::string::npos) << file;
    }

    // A second start makes no token and keeps the first one working.
    startServer(options());
    // startServer() replaces the fixture's token just when the server made a new one, so admin()
    // still presents the first token here.
    EXPECT_TRUE(server->newToken().empty());
    EXPECT_EQ(admin("GET", "/admin/whoami").status, 200);
    server.reset();

    auto reset = options();
    reset.resetToken = true;
    // This start does overwrite the fixture's token, which is why the old one was copied at the
    // top.
    startServer(reset);
    ASSERT_FALSE(server->newToken().empty());
    EXPECT_NE(server->newToken(), oldToken);
    EXPECT_EQ(call("GET", "/admin/whoami", "", signedIn(oldToken)).status, 401);
    EXPECT_EQ(call("GET", "/admin/whoami", "", signedIn(server->newToken())).body, nlohmann::json({{"ok", true}}));
}

TEST_F(OperatorTokenTest, ASecondServerCannotTakeThePortOfARunningOne) {
    // Sharing it, each would answer some of the calls with its own token.
    testkit::TempFolder otherData{"liveops-other"};
    auto o = options();
    o.dataDir = otherData.path();
    // options() asks for port 0, so the running server's port is set by hand. The data folders are
    // kept apart so that the port is what the two clash over.
    o.port = server->port();
    liveops::LiveOpsServer second(o);
    EXPECT_EQ(second.bind(), 0);
}

}  // namespace
}  // namespace busrun
