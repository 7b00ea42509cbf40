// The tables of the scenario language: every word once, each usage naming
// its word, and the help listing them all.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/scenario/ScenarioWords.h"

namespace busrun {
namespace {

// These checks keep the scenario language's word tables consistent with themselves and with the
// help text. One template serves both commands and expressions, since it needs only word, usage
// and help from an entry. A second test checks the argument limits of the commands.
template <class Table>
void expectUsagesNameTheirWords(const Table& table, const char* kind) {
    // Starts empty on each call, so a word may be both a command and an expression.
    std::set<std::string> seen;
    const std::string help = scenario::scriptHelp();
    for (const auto& entry : table) {
        const std::string word = entry.word, usage = entry.usage;
        EXPECT_TRUE(seen.insert(word).second) << kind << " " << word << " is in the tables twice";
        // Searching backwards from position 0 can match only there, which makes this a starts-with
        // test.
        EXPECT_EQ(usage.rfind(word, 0), 0u) << kind << " " << word << ": its usage is " << usage;
        // The indent and line break make the usage match through to the end of its line.
        EXPECT_NE(help.find("  " + usage + "\n"), std::string::npos) << kind << " " << word << " is not in the help";
        EXPECT_FALSE(std::string(entry.help).empty()) << kind << " " << word << " says nothing of what it does";
    }
}

TEST(ScenarioWords, EveryWordIsListedOnceWithAUsageThatNamesIt) {
    expectUsagesNameTheirWords(scenario::commandWords(), "command");
    expectUsagesNameTheirWords(scenario::expressionWords(), "expression");
}

TEST(ScenarioWords, ACommandTakesNoFewerWordsThanItNeedsNorMoreThanItCanUse) {
    for (const auto& c : scenario::commandWords()) {
        EXPECT_GE(c.minArgs, 0) << c.word;
        // kAnyCount marks a command without an upper limit, so it is not compared as a number.
        if (c.maxArgs != scenario::kAnyCount) {
            EXPECT_GE(c.maxArgs, c.minArgs) << c.word;
        }
    }
}

}  // namespace
}  // namespace busrun
