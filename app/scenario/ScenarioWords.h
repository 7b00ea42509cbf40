#pragma once
// The scenario language as tables: every command and every expression is a
// word with its usage, what it does, how many words it takes and the
// function that carries it out. The runner looks a word up and calls it;
// the script help and the README's list are printed from the same tables.
//
// A new word is a line in the table of its theme (SceneWords, ObjectWords,
// BusWords, CheckWords, AdWords, RemoteWords) and its function beside it.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenario/ScriptText.h"

namespace busrun {

class Runtime;
class ScenarioRunner;

namespace scenario {

// Any number of words: the rest of the line.
constexpr int kAnyCount = -1;

// One command line as its handler sees it.
struct Command {
    ScenarioRunner& runner;
    const std::vector<Word>& split;
    // Every word of the line, the command's own word (or two) first.
    const std::vector<std::string>& w;
    const std::string& line;
    // How many words name the command: 1, or 2 for "ads watch".
    std::size_t named;

    Runtime& runtime() const;
    std::size_t argCount() const { return w.size() - named; }
    const std::string& arg(std::size_t i) const { return w[named + i]; }
    // The line from word i on, trimmed; empty when there is no such word.
    std::string rest(std::size_t i) const;
};

struct CommandWord {
    // One word, or two for a command of a family ("ads watch").
    const char* word;
    const char* usage;
    const char* help;
    // The words after the command's name it takes.
    int minArgs;
    int maxArgs;
    void (*run)(const Command&);
};

// An expression: a word alone, or a word and one argument.
struct ExpressionWord {
    const char* word;
    const char* usage;
    const char* help;
    bool takesArgument;
    nlohmann::json (*value)(ScenarioRunner&, const std::string& argument);
};

// The themes' tables.
const std::vector<CommandWord>& sceneCommands();
const std::vector<CommandWord>& objectCommands();
const std::vector<CommandWord>& busCommands();
const std::vector<CommandWord>& checkCommands();
const std::vector<CommandWord>& adCommands();
const std::vector<CommandWord>& remoteCommands();
const std::vector<ExpressionWord>& sceneExpressions();
const std::vector<ExpressionWord>& objectExpressions();
const std::vector<ExpressionWord>& busExpressions();
const std::vector<ExpressionWord>& adExpressions();
const std::vector<ExpressionWord>& remoteExpressions();

// All of them, in the order the help lists them.
const std::vector<CommandWord>& commandWords();
const std::vector<ExpressionWord>& expressionWords();

// The command or expression of that name; nullptr for none.
const CommandWord* findCommand(const std::string& word);
const ExpressionWord* findExpression(const std::string& word);
// An expression of the form "family.KEY" ("remote.KEY") that names this
// word ("remote.SomeKey"), with the part after the dot in key; nullptr for none.
const ExpressionWord* findKeyedExpression(const std::string& word, std::string& key);
// A word that starts a family of commands ("ads").
bool isCommandFamily(const std::string& word);
// The usages of a family's commands, joined by ", ".
std::string familyUsage(const std::string& word);
// "ads.foo": a name of the family of "ads.onscreen", not a "Class.field".
bool isExpressionFamily(const std::string& word);

// The script language as text: every command and expression with its usage
// and what it does.
std::string scriptHelp();

}  // namespace scenario
}  // namespace busrun
