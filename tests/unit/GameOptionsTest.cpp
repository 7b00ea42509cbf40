// The command line: what it takes, and what it says about what it does not.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/ServicesSource.h"
#include "tests/unit/TempFolder.h"

namespace busrun::testing {
namespace {

// Feeds argument lists to parseCommandLine and checks the options it returns or the error it
// writes. The helper puts a program name in front, so the lists in the tests start at the first
// real argument. A refused line gives an empty optional and a message; the address tests also
// write the same address to a services file and read it through loadServicesSource, as both ways
// must echo it alike.
std::optional<GameOptions> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "busrun");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

TEST(GameOptions, RefusedCommandLinesSayWhatIsWrong) {
    const struct {
        std::vector<const char*> args;
        // The beginning of the expected message; the real one may go on after it.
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
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

// Everything a message echoes of a rejected address: at most 200 bytes of it,
// each byte outside printable ASCII as \xNN, whether it came from the
// command line or from services.json.
TEST(GameOptions, ARejectedServicesAddressIsEchoedShortAndPrintable) {
    const std::string huge = "ftp://" + std::string(5000, 'x');
    const struct Case {
        const char* what;
        std::string address;  // as the command line passes it
        // Control characters are written as JSON escapes here, since JSON does not allow them raw
        // inside a string. Left empty for the bytes that are not UTF-8, which skips the file half
        // of the check.
        std::string json;     // the same in services.json
        // A piece the echo must contain. For the long address it is the cut end, "xxx...", and for
        // the others the escaped bytes.
        const char* shown;
    } cases[] = {
        {"far too long", huge, huge, "xxx..."},
        {"not UTF-8", "\xff\xfe://x", "", "\\xFF\\xFE://x"},
        {"control characters", "ab\x1b[2J\n://x", "ab\\u001b[2J\\n://x", "ab\\x1B[2J\\x0A://x"},
        {"a bell before the scheme", "\ahttps://x", "\\u0007https://x", "\\x07https://x"},
    };
    const auto printableOnly = [](const std::string& text) {
        // Read as unsigned char, so that a byte such as 0xFF counts as 255 and fails the upper
        // bound instead of turning negative where char is signed.
        for (const unsigned char c : text)
            if (c < 0x20 || c >= 0x7F) return false;
        return true;
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse({"--services", c.address.c_str()}, error)) << c.what;
        EXPECT_NE(error.find(c.shown), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(printableOnly(error)) << c.what;
        // The long address is 5006 bytes, so a message under 300 shows that the echo was cut; the
        // margin above 200 is for the wording.
        EXPECT_LT(error.size(), 300u) << c.what;
        if (c.json.empty()) continue;

        testkit::TempFolder folder;
        const auto file = folder.path() / SdkServices::kServicesFile;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(file) << R"({"address": ")" << c.json << R"("})";
        const std::string fileError = loadServicesSource(file).error;
        EXPECT_NE(fileError.find(c.shown), std::string::npos) << c.what << ": " << fileError;
        EXPECT_TRUE(printableOnly(fileError)) << c.what;
        // This message also names the file, so the limit grows with the length of its path.
        EXPECT_LT(fileError.size(), 400u + file.string().size()) << c.what;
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
    // Here --seed and --seeds differ by one letter but fill separate fields, 40 and 5.
    EXPECT_EQ(o->seed, 40u);
    EXPECT_EQ(o->exploreSeeds, 5);
    EXPECT_EQ(o->explorePresses, 120);
    EXPECT_EQ(o->exploreIgnored, std::vector<std::string>{"mode"});
    EXPECT_EQ(o->exploreReplay, std::filesystem::path("list.txt"));
}

TEST(GameOptions, TheHelpListsEveryFlagTheCommandLineTakes) {
    const std::string help = usage();
    // Each flag is searched for with two spaces before it and a line break after it, so it must
    // end its line in the help. That keeps "--help-script" from passing for a shorter flag.
    for (const char* flag : {"--headless", "--data-dir DIR", "--screenshot-after SECONDS FILE", "--help, -h",
                             "--help-script", "--ignore RULE"})
        EXPECT_NE(help.find(std::string("  ") + flag + "\n"), std::string::npos) << flag << " is not in\n" << help;
    std::string error;
    // Both flags are given to show that the first does not end the parsing before the second is
    // seen.
    const auto o = parse({"-h", "--help-script"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->help);
    EXPECT_TRUE(o->helpScript);
}

}  // namespace
}  // namespace busrun::testing
