// The analytics and attribution starters of the start-up scene and the
// game's design events: what starts with which settings, and what a
// failing event leaves behind.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/sdk/SdkServices.h"
#include "services/AnalyticsHandler.h"
#include "services/AttributionManager.h"
#include "services/CustomAnalytics.h"
#include "tests/unit/BootFixture.h"

namespace busrun {
namespace {

using Authorization = GameAnalyticsService::TrackingAuthorization;
using Environment = AttributionService::Environment;
using LogLevel = AttributionService::LogLevel;

// Checks the measurement services in three ways: the configuration computed for a build type, the
// state a service is left in after a refused start, and the journal and log lines an event leaves.
// The helper here looks for a whole log line, not a part of one, so the expected text must match
// exactly. Tests that need frames or a scene use a Runtime; the attribution service is built
// directly on a Log.
bool logged(Runtime& runtime, const std::string& line) {
    const auto& lines = runtime.log().all();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(AttributionManagerTest, ADevelopmentBuildRunsInTheSandboxWithVerboseLogsAndAReleaseInProduction) {
    // Each row ties a build type to both settings, so neither can change without the other being
    // checked.
    struct Case {
        bool development;
        Environment environment;
        LogLevel logLevel;
    };
    for (const Case c : {Case{true, Environment::Sandbox, LogLevel::Verbose}, Case{false, Environment::Production, LogLevel::Info}}) {
        const AttributionService::Config config = AttributionManager::configuration("abc123def456", c.development);
        EXPECT_EQ(config.appToken, "abc123def456");
        EXPECT_EQ(config.environment, c.environment) << c.development;
        EXPECT_EQ(config.logLevel, c.logLevel) << c.development;
    }
}

TEST(AttributionServiceTest, AMalformedAppTokenIsReportedAndTheServiceStaysOff) {
    Log log;
    AttributionService service(EventJournal({}, &log), &log);
    // The blanks and the exclamation mark make the token malformed. The refusal leaves no
    // configuration and one log line.
    EXPECT_FALSE(service.start({"not a token!", Environment::Production, LogLevel::Info}));
    EXPECT_FALSE(service.config().has_value());
    EXPECT_EQ(log.all().size(), 1u);
    // The same object starts with a good token, so an earlier refusal does not lock the service.
    EXPECT_TRUE(service.start({"abc123def456", Environment::Production, LogLevel::Info}));
    EXPECT_EQ(service.config()->environment, Environment::Production);
    EXPECT_EQ(log.all().size(), 1u) << "production logs nothing of its own";
}

TEST(AnalyticsHandlerTest, WhereThePlatformAsksItInitialisesAfterAnyAnswer) {
    for (const Authorization answer :
         {Authorization::NotDetermined, Authorization::Restricted, Authorization::Denied, Authorization::Authorized}) {
        Runtime runtime;
        GameAnalyticsService& service = runtime.sdk().gameAnalytics;
        service.asksTrackingAuthorization = true;
        service.trackingAnswer = answer;
        testkit::loadScene(runtime, "Startup", [](Scene& scene) { scene.create("AnalyticsHandler").add<AnalyticsHandler>(); });
        // Two frames are needed: after the first the service is still waiting, and after the
        // second it has started, even when the answer is Denied or NotDetermined.
        runtime.frame(1.0f / 60);
        EXPECT_FALSE(service.initialized()) << "not before the answer";
        runtime.frame(1.0f / 60);
        EXPECT_TRUE(service.initialized()) << static_cast<int>(answer);
    }
}

TEST(CustomAnalyticsTest, SpacesBecomeUnderscoresAndAFailureIsLoggedAndSwallowed) {
    Runtime runtime;
    CustomAnalytics::logDesignEvent(runtime, "complete level 5");
    const auto& records = runtime.sdk().analytics.journal().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (nlohmann::json{{"design", "complete_level_5"}}));
    EXPECT_TRUE(logged(runtime, "Analytics: complete_level_5"));

    // A name that is not UTF-8 cannot be recorded.
    CustomAnalytics::logDesignEvent(runtime, "bad \xff name");
    // The byte 0xff occurs in no valid UTF-8 text. The call still returns normally, and the
    // journal keeps just the first event.
    EXPECT_EQ(runtime.sdk().analytics.journal().records().size(), 1u) << "nothing half recorded";
    const auto& lines = runtime.log().all();
    // rfind with position 0 can match only at the start, so this tests the line's prefix and
    // leaves the rest of the error text open.
    EXPECT_EQ(lines.back().rfind("Analytics: Error in Analytics: ", 0), 0u) << lines.back();
    // The plain line for an event must not appear when recording it failed.
    EXPECT_FALSE(logged(runtime, "Analytics: bad_\xff_name"));
}

}  // namespace
}  // namespace busrun
