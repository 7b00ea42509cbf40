#pragma once
// The words of a script line and the figures in them.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace busrun::scenario {

// A script the runner cannot carry out: exit status 2.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// An expectation that does not hold: exit status 1.
struct ExpectationMissed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Word {
    std::string text;
    std::size_t begin;
};

// Words split at white space; a double-quoted JSON string is one word.
std::vector<Word> splitWords(const std::string& line);
std::vector<std::string> texts(const std::vector<Word>& words);
std::string trim(std::string s);
// Words joined by single spaces.
std::string joined(const std::vector<std::string>& words, std::size_t count);

long long wholeNumber(const std::string& s, const char* what);
// A whole number that fits the game's 32-bit integers.
long long int32Number(const std::string& s, const char* what);
double number(const std::string& s, const char* what);
nlohmann::json parseValue(const std::string& text);

}  // namespace busrun::scenario
