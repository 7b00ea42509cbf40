// The command line: what it takes, and what it says about what it does not.

#include <gtest/gtest.h>

#include <vector>

#include "app/GameOptions.h"

namespace busrun::testing {
namespace {

std::optional<GameOptions> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "busrun");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

TEST(GameOptions, RefusedCommandLinesSayWhatIsWrong) {
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--headless", "--bogus", "12"}, "unknown option --bogus"},
        {{"--seed"}, "--seed needs a value"},
        {{"--explore", "--presses", "0"}, "--presses wants a positive whole number, got 0"},
        {{"--explore", "--seeds", "many"}, "--seeds wants a positive whole number, got many"},
        {{"--explore", "--ignore", "boredom"}, "--ignore wants a rule"},
        {{"--screenshot-after", "2"}, "--screenshot-after needs SECONDS and FILE"},
        {{"--screenshot-after", "soon", "a.png"}, "--screenshot-after wants seconds, got soon"},
        {{"--campaign-bus", "13"}, "--campaign-bus wants a bus from 0 to 12, got 13"},
        {{"--services", "ftp://example.org"}, "--services: the services address must begin with http:// or https://"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.message;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(GameOptions, TheServicesAddressLosesItsTrailingSlashes) {
    std::string error;
    const auto o = parse({"--services", "https://example.org/game//"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->services, "https://example.org/game");
}

TEST(GameOptions, TheExplorerTakesItsSeedsPressesAndRulesToLeaveAside) {
    std::string error;
    const auto o = parse({"--headless", "--explore", "--seed", "40", "--seeds", "5", "--presses", "120", "--ignore",
                          "mode", "--replay", "list.txt"},
                         error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->explore);
    EXPECT_EQ(o->seed, 40u);
    EXPECT_EQ(o->exploreSeeds, 5);
    EXPECT_EQ(o->explorePresses, 120);
    EXPECT_EQ(o->exploreIgnored, std::vector<std::string>{"mode"});
    EXPECT_EQ(o->exploreReplay, std::filesystem::path("list.txt"));
}

TEST(GameOptions, TheHelpListsEveryFlagTheCommandLineTakes) {
    const std::string help = usage();
    for (const char* flag : {"--headless", "--data-dir DIR", "--screenshot-after SECONDS FILE", "--help, -h",
                             "--help-script", "--ignore RULE"})
        EXPECT_NE(help.find(std::string("  ") + flag + "\n"), std::string::npos) << flag << " is not in\n" << help;
    std::string error;
    const auto o = parse({"-h", "--help-script"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->help);
    EXPECT_TRUE(o->helpScript);
}

}  // namespace
}  // namespace busrun::testing
