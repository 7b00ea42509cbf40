// The outside services' plumbing: the ad networks' settings file and
// command-line overrides, the JSON-lines journals, attribution tokens and
// the outbound-link rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameOptions.h"
#include "platform/Links.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"
#include "TempFolder.h"

namespace busrun {
namespace {

// Exercises the plumbing round the outside services with real files in a temporary folder and with
// links caught before anything opens them. The settings tests write a JSON document, read it with
// loadSdkSettings, and then follow the same data folder through parseCommandLine and setUpGame
// into a Runtime, where the values in force can be read. The journal test logs events through
// SdkServices and reads the files back line by line. The link test swaps in its own opener, so it
// sees exactly what would have been handed on.
void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(SdkSettingsFile, ReadsBothNetworksAndFallsBackToDefaultsOnBadDocuments) {
    testkit::TempFolder folder;
    const auto file = folder.path() / "ad_networks.json";

    // This has to come before the first write, while the temporary folder is still empty; a
    // missing file is a normal state, not an error.
    EXPECT_TRUE(loadSdkSettings(file).error.empty()) << "no file: defaults, no complaint";

    write(file, R"({"mediation": {"rewardedVideo": {"noFill": true}, "videoSeconds": 5},
                    "appOpen": {"failLoad": true}})");
    SdkSettingsRead read = loadSdkSettings(file);
    EXPECT_TRUE(read.error.empty()) << read.error;
    EXPECT_TRUE(read.settings.mediation.rewardedVideo.noFill);
    EXPECT_DOUBLE_EQ(read.settings.mediation.videoSeconds, 5.0);
    EXPECT_TRUE(read.settings.appOpen.failLoad);

    // A fill rate of 7 is refused by name and the field keeps its default of 1.0, so the value is
    // neither stored nor clamped.
    write(file, R"({"appOpen": {"fillRate": 7}})");
    read = loadSdkSettings(file);
    EXPECT_NE(read.error.find("fillRate"), std::string::npos) << read.error;
    EXPECT_DOUBLE_EQ(read.settings.appOpen.fillRate, 1.0);

    write(file, "not json");
    read = loadSdkSettings(file);
    EXPECT_FALSE(read.error.empty());
    // The first document turned noFill on; false here shows that a failed read hands back defaults
    // and carries nothing over from an earlier read.
    EXPECT_FALSE(read.settings.mediation.rewardedVideo.noFill);
}

// A key that names no setting, in the data folder's file, is reported in
// the words the command line uses for --ads bogus=1 (as news on standard
// error and in the log); the keys beside it still apply.
TEST(SdkSettingsFile, UnknownKeysAreReportedAsTheCommandLineReportsThem) {
    testkit::TempFolder folder;
    const auto file = folder.path() / "ad_networks.json";
    // Three names are unknown: one section, misspelt on purpose, and one key inside each known
    // section. The valid videoSeconds and failLoad sit beside them to show that a bad neighbour
    // does not discard them.
    write(file, R"({"mediation": {"bogus": 1, "videoSeconds": 5}, "appOpen": {"failLoad": true, "bogus": 1},
                    "mediaton": {}})");
    std::string commandLine;
    const char* argv[] = {"busrun", "--ads", "bogus=1"};
    // The wording is pinned here first, because the file's message below must contain the same
    // text after its "mediation: " prefix.
    ASSERT_FALSE(parseCommandLine(3, argv, commandLine));
    ASSERT_EQ(commandLine, R"(--ads: unknown ad network setting "bogus")");

    const SdkSettingsRead read = loadSdkSettings(file);
    // One string gathers all three complaints, joined by "; ": the unknown section comes first,
    // then the keys of mediation and of appOpen, whatever their order in the document.
    EXPECT_EQ(read.error, file.string() + R"(: unknown section "mediaton" (the sections are "mediation", "appOpen" and "review"); )"
                                          R"(mediation: unknown ad network setting "bogus"; )"
                                          R"(appOpen: unknown app-open network setting "bogus")");
    EXPECT_DOUBLE_EQ(read.settings.mediation.videoSeconds, 5.0);
    EXPECT_TRUE(read.settings.appOpen.failLoad);

    const std::string dir = folder.path().string();
    // The array only borrows dir's characters, so dir must stay alive and unchanged until parsing
    // is done.
    const char* start[] = {"busrun", "--headless", "--data-dir", dir.c_str()};
    std::string error;
    auto options = parseCommandLine(4, start, error);
    ASSERT_TRUE(options) << error;
    Runtime runtime;
    // Capturing starts just before setUpGame and the comparison is exact, so one more line on
    // standard error would fail the test too.
    testing::internal::CaptureStderr();
    setUpGame(runtime, *options);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "busrun: " + read.error + "\n");
    const auto& logged = runtime.log().all();
    // The log holds the bare message, without the "busrun: " prefix and the line end that standard
    // error gets.
    EXPECT_NE(std::find(logged.begin(), logged.end(), read.error), logged.end());
    EXPECT_DOUBLE_EQ(runtime.sdk().mediation.settings().videoSeconds, 5.0);
}

TEST(SdkSettingsFile, CommandLineOverridesTheFileAndBadOverridesAreRefused) {
    testkit::TempFolder folder;
    write(folder.path() / "ad_networks.json", R"({"mediation": {"interstitial": {"loadLatency": 9}}})");
    const std::string dir = folder.path().string();
    // The file asks for a latency of 9 and the flag for 0.5, so reading 0.5 back proves which one
    // wins. The count of 8 passed below must match this array.
    const char* argv[] = {"busrun", "--headless", "--data-dir", dir.c_str(), "--ads", "interstitial.loadLatency=0.5",
                          "--appopen", "failPresent=true"};
    std::string error;
    auto options = parseCommandLine(8, argv, error);
    ASSERT_TRUE(options) << error;
    Runtime runtime;
    setUpGame(runtime, *options);
    EXPECT_DOUBLE_EQ(runtime.sdk().mediation.settings().interstitial.loadLatency, 0.5);
    EXPECT_TRUE(runtime.sdk().appOpen.settings().failPresent);

    // An override out of range stops the parse itself, unlike the same mistake in the file, which
    // is only reported while the game starts with the default.
    const char* bad[] = {"busrun", "--ads", "interstitial.fillRate=2"};
    EXPECT_FALSE(parseCommandLine(3, bad, error));
    EXPECT_NE(error.find("fillRate"), std::string::npos) << error;
}

TEST(SdkSettingsFile, ARejectedValueIsShownShortAndPrintableWhateverItHolds) {
    const std::string huge = "rewardedVideo.noFill=" + std::string(5000, 'x');
    // The text in shown need only occur somewhere in the message, so the cases do not depend on
    // the rest of the wording.
    struct Case { const char* what; std::string flag; const char* shown; };
    const Case cases[] = {
        {"not UTF-8", "rewardedVideo.noFill=\xff\xfe", "got \"\\xFF\\xFE\""},
        {"a key that is not UTF-8", "\xff=1", "\"\\xFF\""},
        {"control characters", "rewardedVideo.noFill=a\x1b[2Jb", "got \"a\\x1B[2Jb\""},
        {"far too long", huge, "..."},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"busrun", "--ads", c.flag.c_str()};
        std::string error;
        EXPECT_FALSE(parseCommandLine(3, argv, error)) << c.what;
        EXPECT_NE(error.find(c.shown), std::string::npos) << c.what << ": " << error;
        // The limit covers the whole message, so the value of 5000 characters must have been cut,
        // and escaping must not swell the others past it.
        EXPECT_LT(error.size(), 300u) << c.what;
    }
}

TEST(ServiceJournals, EventsAreAppendedAsJsonLinesAndKeptWhenTheFileCannotBeWritten) {
    testkit::TempFolder folder;
    Log log;
    SdkSettings settings;
    settings.dataFolder = folder.path();
    {
        // The inner block ends the services' life before their files are read back.
        SdkServices services(settings, &log);
        services.analytics.logEvent("AD_IMPRESSION", {{"ad_platform", "p"}, {"currency", "USD"}});
        EXPECT_TRUE(services.attribution.trackEvent("abc123", "watch_rewarded_ad"));
        // The six-character token is accepted and this twelve-character one is refused, so
        // attribution.jsonl must end up with one line, not two.
        EXPECT_FALSE(services.attribution.trackEvent("toolongtoken", "complete_level"));
    }
    const auto analytics = lines(folder.path() / "analytics.jsonl");
    ASSERT_EQ(analytics.size(), 1u);
    const auto event = nlohmann::json::parse(analytics[0]);
    EXPECT_EQ(event["event"], "AD_IMPRESSION");
    // Parameters are written as a list of named entries in the order given, so index 1 is the
    // second pair passed to logEvent.
    EXPECT_EQ(event["parameters"][1]["name"], "currency");
    EXPECT_EQ(lines(folder.path() / "attribution.jsonl").size(), 1u);
    for (const auto& line : log.all()) EXPECT_EQ(line.find("toolongtoken"), std::string::npos) << "tokens stay out of the log";

    // Neither folder exists, so the journal cannot open its file. The services are built anew
    // because the folder is taken from the settings passed to the constructor.
    settings.dataFolder = folder.path() / "missing" / "deeper";
    SdkServices unwritable(settings, &log);
    unwritable.analytics.logEvent("a");
    unwritable.analytics.logEvent("b");
    // Both events stay in memory although neither reached the disk.
    EXPECT_EQ(unwritable.analytics.journal().records().size(), 2u);
    long complaints = 0;
    // Each comparison adds 0 or 1. Two failed writes must give one complaint, and since the log is
    // shared with the first services, this also shows that those had none.
    for (const auto& line : log.all()) complaints += line.find("Cannot write") != std::string::npos;
    EXPECT_EQ(complaints, 1);
}

TEST(OutboundLinks, OnlyWebLinksAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://busrun.example/store", true}, {"HTTP://busrun.example", true},
        {"file:///etc/passwd", false},          {"javascript:alert(1)", false},
        {"https://", false},                    {"https://a.example/x y", false},
        {"https://a.example/\n--flag", false},  {"", false},
    };
    Log log;
    for (const auto& [url, web] : cases) {
        // A fresh Links and an empty list for each case let the count below stand for that one
        // link.
        Links links;
        std::vector<std::string> handed;
        links.setOpener([&](const std::string& u) { handed.push_back(u); });
        EXPECT_EQ(links.open(url, log), web) << url;
        EXPECT_EQ(handed.size(), web ? 1u : 0u) << url;
    }
}

}  // namespace
}  // namespace busrun
