/*
 * Joins the tables of the themes into one list of commands and one of expressions, and answers
 * lookups by name from them. Both lists are built at first use and never changed, so the pointers
 * the lookups return stay valid. Each lookup scans in table order and takes the first match.
 * Command::rest serves the handlers instead, giving them the line's own text.
 */
#include "app/scenario/ScenarioWords.h"

#include "app/ScenarioRunner.h"

namespace busrun::scenario {

Runtime& Command::runtime() const { return runner.runtime(); }

// Cuts the line at the word's recorded start instead of joining words, so inner spacing and quotes
// survive: in "echo a  b" the command has one word, rest(0) starts at position 5, and both spaces
// stay.
std::string Command::rest(std::size_t i) const {
    const std::size_t from = named + i;
    return from < split.size() ? trim(line.substr(split[from].begin)) : std::string();
}

namespace {

template <class Entry>
std::vector<Entry> joinedTables(std::initializer_list<const std::vector<Entry>*> tables) {
    std::vector<Entry> all;
    for (const auto* t : tables) all.insert(all.end(), t->begin(), t->end());
    return all;
}

template <class Entry>
const Entry* find(const std::vector<Entry>& table, const std::string& word) {
    for (const Entry& e : table)
        if (word == e.word) return &e;
    return nullptr;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

const std::vector<CommandWord>& commandWords() {
    static const std::vector<CommandWord> all =
        joinedTables({&sceneCommands(), &objectCommands(), &checkCommands(), &busCommands(), &adCommands(), &remoteCommands()});
    return all;
}

const std::vector<ExpressionWord>& expressionWords() {
    static const std::vector<ExpressionWord> all =
        joinedTables({&objectExpressions(), &sceneExpressions(), &busExpressions(), &adExpressions(), &remoteExpressions()});
    return all;
}

const CommandWord* findCommand(const std::string& word) { return find(commandWords(), word); }

const ExpressionWord* findExpression(const std::string& word) { return find(expressionWords(), word); }

// Splits at the first dot: "remote.a.b" looks for the row "remote.KEY" and gives the key "a.b".
// When nothing matches, key is left untouched.
const ExpressionWord* findKeyedExpression(const std::string& word, std::string& key) {
    static const std::string kKey = ".KEY";
    const auto dot = word.find('.');
    if (dot == std::string::npos || dot + 1 == word.size()) return nullptr;
    const std::string family = word.substr(0, dot);
    for (const ExpressionWord& e : expressionWords())
        if (family + kKey == e.word) {
            key = word.substr(dot + 1);
            return &e;
        }
    return nullptr;
}

bool isCommandFamily(const std::string& word) { return !familyUsage(word).empty(); }

// The added space makes only two-word commands count, and keeps "ad" from matching "ads watch". A
// word with no family gives an empty text, which isCommandFamily relies on.
std::string familyUsage(const std::string& word) {
    std::string forms;
    for (const CommandWord& c : commandWords())
        if (startsWith(c.word, word + " ")) forms += (forms.empty() ? "" : ", ") + std::string(c.usage);
    return forms;
}

bool isExpressionFamily(const std::string& word) {
    const auto dot = word.find('.');
    if (dot == std::string::npos) return false;
    // The dot stays in the prefix, so "ad.x" does not match "ads.onscreen".
    const std::string family = word.substr(0, dot + 1);
    for (const ExpressionWord& e : expressionWords())
        if (startsWith(e.word, family)) return true;
    return false;
}

}  // namespace busrun::scenario
