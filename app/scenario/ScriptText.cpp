/*
 * Splits a script line into words and turns words into numbers or JSON values, throwing
 * ScriptError for input that does not fit. splitWords keeps each word's start in the line, from
 * which Command::rest later cuts the original text. The number readers accept a word only if all
 * of it is used, and name the argument in their message.
 */
#include "app/scenario/ScriptText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/JsonRead.h"
#include "platform/sdk/SettingReaders.h"

namespace busrun::scenario {

std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        const std::size_t begin = i;
        // A quote counts only at the start of a word, and the closing one ends it: "a"b gives two
        // words. The quotes stay in the text, and a backslash skips the next character so that \"
        // does not close.
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
            // Also catches a final backslash, whose step of two goes past the end.
            if (i >= line.size()) throw ScriptError("unterminated text in double quotes");
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        }
        words.push_back({line.substr(begin, i - begin), begin});
    }
    return words;
}

std::vector<std::string> texts(const std::vector<Word>& words) {
    std::vector<std::string> t;
    for (auto& w : words) t.push_back(w.text);
    return t;
}

std::string trim(std::string s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string joined(const std::vector<std::string>& words, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < words.size(); ++i) text += (i ? " " : "") + words[i];
    return text;
}

long long wholeNumber(const std::string& s, const char* what) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars skips no spaces and takes no plus sign: -5 passes, +5 and 12x are refused.
    if (ec != std::errc() || p != s.data() + s.size()) throw ScriptError(std::string(what) + " must be a whole number, got " + s);
    return v;
}

long long int32Number(const std::string& s, const char* what) {
    const long long v = wholeNumber(s, what);
    if (v < INT32_MIN || v > INT32_MAX) throw ScriptError(std::string(what) + " does not fit a 32-bit integer, got " + s);
    return v;
}

double number(const std::string& s, const char* what) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        // stod stops at the first character it cannot use and also reads "inf" and "nan", so 1.5s
        // and both of those are refused here. Its own exceptions end in the same error below.
        if (used == s.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string(what) + " must be a number, got " + s);
}

nlohmann::json parseValue(const std::string& text) {
    JsonReadFailure failure;
    if (auto j = readJson(text, "the value", failure)) return std::move(*j);
    throw ScriptError("not a JSON value: " + sdk::printable(text) + " (" + failure.message + ")");
}

}  // namespace busrun::scenario
