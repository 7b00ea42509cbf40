// The scenario language: exit statuses, messages, paths and comparisons.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "platform/Runtime.h"
#include "scenes/Assets.h"
#include "BootFixture.h"

namespace busrun {
namespace {

using nlohmann::json;

// Scenario scripts are run here against a booted game, and the tests check what the runner returns
// and writes to its two streams. Status 0 means that every expectation held, 1 that one was
// missed, and 2 that the script itself was wrong. Printed values go to out, complaints to err.
// Most tests go through one helper that boots a fresh runtime per script, so no script sees the
// objects of the one before.
struct Outcome {
    int status;
    std::string out, err;
};

// The game is booted before the runner gets the runtime. The runner writes into the two local
// streams, and their text is copied into the outcome once the run is over.
Outcome runScript(const std::string& script) {
    Runtime runtime;
    testkit::bootGame(runtime);
    std::ostringstream out, err;
    ScenarioRunner runner(runtime, out, err);
    std::istringstream in(script);
    const int status = runner.run(in);
    return {status, out.str(), err.str()};
}

TEST(ScenarioRunner, ExitStatusTellsPassMissAndScriptError) {
    // 70005 bytes without the line break, which is past the 65536 limit.
    const std::string overlong = "echo " + std::string(70000, 'a') + "\n";
    // At 60016 bytes this line stays under the length limit, so it gets as far as the JSON check
    // and fails on nesting. The 65th bracket is the first one too deep, hence column 65 and byte
    // 64 in the message.
    const std::string deep = "expect scene == " + std::string(30000, '[') + std::string(30000, ']') + "\n";
    struct Case { const char* script; int status; const char* message; };
    // Line numbers in messages start at 1 and count the script's own lines. Level 3 shows child 2
    // of levelsdata, because levels count from 1 and children from 0. Several figures sit just
    // past a 32-bit limit: 2147483648 is one more than the largest signed value, and 4294967296
    // would wrap to scene 0. The table keeps bare pointers into overlong and deep, so both strings
    // must outlive it.
    const Case cases[] = {
        {"# a comment\n\nplay 3\nexpect scene == \"GamePlay\"\n", 0, ""},
        {"play 3\nframes 1\nexpect active-children levelsdata == [5]\n", 1,
         "line 3: expected active-children levelsdata == [5], but it is [2]"},
        {"play 3\nfly away\n", 2, "line 2: error: unknown command fly"},
        {"play 3\nclick NoSuchButton\n", 2, "no object named NoSuchButton"},
        {"play 3\nclick PausePanel/Resume\n", 2, "is not active"},
        {"play 3\nexpect Nobody.field == 1\n", 2, "no class Nobody"},
        {"play 3\nexpect GameManagerU.nothing == 1\n", 2, "GameManagerU has no field nothing"},
        {"play 3\nexpect scene == Menu\n", 2, "not a JSON value: Menu"},
        {"play 3\ncall GameManagerU.TimeScale fast\n", 2, "expected a number"},
        {"play 3\ncall GameManagerU.TimeScale\n", 2, "expected 1 argument(s), got 0"},
        {"expect GameManagerU.isPause == false\n", 2, "no live GameManagerU"},
        {"run -1\n", 2, "must not be negative"},
        // Figures beyond what the game can take are refused, not wrapped.
        {"run 1e308\n", 2, "SECONDS must be at most"},
        {"frames 9223372036854775807\n", 2, "N must be at most"},
        {"load 4294967296\n", 2, "no scene 4294967296"},
        {"play 2147483648\n", 2, "LEVEL does not fit a 32-bit integer"},
        {"play 2 bus=2147483648\n", 2, "bus does not fit a 32-bit integer"},
        {"play 2\nframes 1\nlaunch 1e308\n", 2, "KMH must be within"},
        {overlong.c_str(), 2, "line 1: error: the line is longer than 65536 bytes"},
        // Each word takes the words its usage names, no fewer and no more.
        {"play\n", 2, "line 1: error: usage: play LEVEL [story|bet|event] [bus=N]"},
        {"boot now\n", 2, "line 1: error: usage: boot"},
        {"play 3\nfill LevelNmbr 0.5 0.7\n", 2, "line 2: error: usage: fill PATH VALUE"},
        {"ads\n", 2, "ads wants a word (ads rewarded available|none, ads interstitial ready|none"},
        {"ads fly\n", 2, "unknown ads command fly (ads rewarded"},
        {"ads watch now\n", 2, "usage: ads watch"},
        {"expect ads.nothing == 1\n", 2, "unknown expression ads.nothing"},
        {"expect text\n", 2, "usage: expect EXPR OP VALUE"},
        {"print text\n", 2, "text wants an argument"},
        {deep.c_str(), 2, "line 1: error: not a JSON value: [[[["},
        {deep.c_str(), 2, "(the value: nested deeper than 64 levels at line 1, column 65 (byte 64))"},
        {"expect scene == 1e400\n", 2, "the value: not valid JSON at line 1, column 6 (byte 5): number overflow parsing '1e400'"},
    };
    for (const auto& c : cases) {
        const Outcome o = runScript(c.script);
        EXPECT_EQ(o.status, c.status) << c.script << o.err;
        // Only part of the message has to match. An empty message is found at position 0 in any
        // text, so for the passing script this line checks nothing and the status decides.
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.script << "\nstderr: " << o.err;
    }
}

TEST(ScenarioRunner, AScriptThatCannotBeReadIsAnError) {
    Runtime runtime;
    testkit::bootGame(runtime);
    std::ostringstream out, err;
    ScenarioRunner runner(runtime, out, err);
    std::ifstream folder(".");  // a folder opens, but does not read
    // A failed read yields no lines, much like an empty script, so the runner has to tell the two
    // apart instead of reporting a pass.
    EXPECT_EQ(runner.run(folder), ScenarioRunner::kScriptError);
    EXPECT_NE(err.str().find("the script cannot be read"), std::string::npos) << err.str();
}

TEST(ScenarioRunner, PathsComparisonsAndSavedValues) {
    // Level 2 starts on marker 1.
    const auto marker = assets::loadJson("levels/gameplay.json").at("startMarkers").at(1);
    // The expected position comes from the level data, so moving the marker there does not break
    // the test. The raw string starts with a line break, which ends the position line. The order
    // of the log lines matters: the first expectation takes the entries it reads, which is why the
    // log is empty for the next. Quotes keep the double space in Name, while unquoted text runs to
    // the end of the line. A deleted key reads as null.
    const Outcome o = runScript("play 2 bus=4\nframes 1\nexpect position tag:Player ~= " + marker.at("position").dump() +
                                "\nexpect position playerPositions/#1 ~= " + marker.at("position").dump() + R"(
expect exists class:GameManagerU == true
expect exists levelsdata/#30 == false
expect active Buses/#4 == true
expect active-children Buses == [4]
expect log contains "Bus Selected 4"
expect log == []
prefs text Name "two  spaces"
expect prefs Name == "two  spaces"
prefs text Plain rest of the line
expect prefs Plain == "rest of the line"
prefs int Count -7
expect prefs Count < 0
prefs delete Count
expect prefs Count == null
call GameManagerU.TimeScale 0.25
expect timescale == 0.25
expect text LevelNmbr contains "2"
print scene
)");
    EXPECT_EQ(o.status, 0) << o.err;
    // The last script line prints one JSON object holding the expression and its value.
    EXPECT_NE(o.out.find(R"({"expr":"scene","value":"GamePlay"})"), std::string::npos) << o.out;
}

TEST(ScenarioRunner, DrivingCommandsMoveTheBus) {
    const auto marker = assets::loadJson("levels/gameplay.json").at("startMarkers").at(5);
    // Only elements 0 and 2 are compared below, so the height, element 1, does not count.
    const auto at = marker.at("position");
    // The bus must first exceed speed 10, so that a speed below 1 one frame after the teleport
    // shows that the jump drops its motion. The position is allowed to be 0.05 off. The final step
    // checks that braking with no throttle holds the bus below 0.5.
    const Outcome o = runScript("play 2\nframes 1\nclick levelDescriptionPanel/OK\nclick engineButton\nrun 2.5\n"
                                "drive throttle=1\nrun 4\nexpect speed > 10\nexpect gear >= 0\n"
                                "teleport playerPositions/#5\nframes 1\n"
                                "expect ground-position tag:Player ~=0.05 " + json::array({at[0], at[2]}).dump() + "\n"
                                "expect speed < 1\n"
                                "drive throttle=0 brake=1\nrun 1\nexpect speed < 0.5\n");
    EXPECT_EQ(o.status, 0) << o.err;
}

TEST(ScenarioRunner, AmbiguousNamesAskForAPath) {
    // Both pause screens have a child called "Resume".
    const Outcome o = runScript("play 2\nclick Resume\n");
    // An ambiguous name stops the script as an error; the runner does not pick one of the matches.
    // A path such as PausePanel/Resume, used in the table above, settles which object is meant.
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("more than one object is named Resume"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace busrun
