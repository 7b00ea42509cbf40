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

}  // namespace
}  // namespace busrun::testing
