// The words that look: printing an expression and expecting a value of it.

#include <cmath>
#include <optional>
#include <ostream>

#include "app/ScenarioRunner.h"
#include "app/scenario/ScenarioWords.h"

namespace busrun::scenario {

using nlohmann::json;

namespace {

// Game values are often floats, and a float 0.8 widened to double is not the double that the
// script's 0.8 parses to. Narrowing both sides to float makes them equal. Lists are compared
// element by element in the same way, so vectors profit too.
bool asFloatEqual(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!asFloatEqual(a[i], b[i])) return false;
        return true;
    }
    // Texts, booleans, null and objects must match exactly; numbers inside an object are not
    // narrowed.
    return a == b;
}

constexpr double kDefaultTolerance = 0.001;

// The bound itself counts as near. [1, 0, 2] and [1.0005, 0, 2] are near at 0.001, since the
// largest difference is 0.0005. Lists of different lengths are not near.
bool near(const json& a, const json& b, double tolerance) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tolerance;
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!near(a[i], b[i], tolerance)) return false;
        return true;
    }
    // Reached by anything that is not a pair of numbers or of equally long lists, so even two
    // equal texts are not near.
    return false;
}

// "~=" or "~=0.05": the tolerance of a near comparison; nullopt for other words.
std::optional<double> nearTolerance(const std::string& op) {
    if (op.rfind("~=", 0) != 0) return std::nullopt;
    if (op.size() == 2) return kDefaultTolerance;
    try {
        std::size_t used = 0;
        const double t = std::stod(op.substr(2), &used);
        // stod stops at the first character it cannot use, so the count must cover all that
        // follows "~=". "~=0.05" uses 4 of 4 characters and passes; "~=0.05x" uses 4 of 5 and is
        // refused, as is a negative tolerance.
        if (used == op.size() - 2 && t >= 0) return t;
    } catch (const std::exception&) {
    }
    // A tolerance that is no number, or is out of range, makes stod throw and ends here: the word
    // is then no comparison at all.
    return std::nullopt;
}

bool contains(const json& haystack, const json& needle) {
    if (haystack.is_string() && needle.is_string())
        return haystack.get<std::string>().find(needle.get<std::string>()) != std::string::npos;
    // List elements are matched as == would match them, so a list holding a float 0.8 contains
    // 0.8. An empty list contains nothing.
    if (haystack.is_array()) {
        for (const auto& e : haystack)
            if (asFloatEqual(e, needle)) return true;
        return false;
    }
    // A text on the left with a number or other non-text on the right ends here too.
    throw ScriptError("contains needs a text or a list on the left, got " + haystack.dump());
}

bool compare(const json& actual, const std::string& op, const json& expected) {
    if (op == "==") return asFloatEqual(actual, expected);
    if (op == "!=") return !asFloatEqual(actual, expected);
    if (auto tolerance = nearTolerance(op)) return near(actual, expected, *tolerance);
    if (op == "contains") return contains(actual, expected);
    // An ordering against something that is not a number, such as null for a missing bus, is false
    // and so counts as a miss. Any other word is a mistake in the script and throws.
    if (!actual.is_number() || !expected.is_number()) {
        if (op == "<" || op == "<=" || op == ">" || op == ">=") return false;
        throw ScriptError("unknown comparison " + op);
    }
    const double a = actual.get<double>(), e = expected.get<double>();
    if (op == "<") return a < e;
    if (op == "<=") return a <= e;
    if (op == ">") return a > e;
    if (op == ">=") return a >= e;
    throw ScriptError("unknown comparison " + op);
}

// Must accept the same words as compare(): expect() uses it to tell an operator from a stray word
// before it reads the value.
bool isComparison(const std::string& w) {
    return w == "==" || w == "!=" || w == "<" || w == "<=" || w == ">" || w == ">=" || w == "contains" ||
           nearTolerance(w).has_value();
}

void print(const Command& c) {
    // Drops the command word itself. evaluate() then reports in "used" how many of the remaining
    // words belong to the expression.
    std::vector<std::string> expr(c.w.begin() + 1, c.w.end());
    std::size_t used = 0;
    const json value = c.runner.evaluate(expr, used);
    if (used != expr.size()) throw ScriptError("unexpected words after the expression");
    c.runner.out() << json{{"expr", joined(expr, expr.size())}, {"value", value}}.dump() << '\n';
}

void expect(const Command& c) {
    std::vector<std::string> expr(c.w.begin() + 1, c.w.end());
    std::size_t used = 0;
    const json actual = c.runner.evaluate(expr, used);
    // The expression decides where the operator stands. In "expect fill X == 0.8" it uses the two
    // words "fill X", so expr[2] is the operator.
    if (used >= expr.size() || !isComparison(expr[used])) throw ScriptError("expect wants EXPR OP VALUE");
    const std::string op = expr[used];
    // The value is the rest of the line after the operator, as JSON.
    const std::size_t valueWord = used + 2;
    if (valueWord >= c.split.size()) throw ScriptError("expect wants a value after " + op);
    // Cut from the raw line instead of joined from words, so the spacing inside a quoted text
    // survives. In "expect fill X == 0.8" valueWord is 4: two words of expression, plus one for
    // "expect" and one for the operator.
    const json expected = parseValue(trim(c.line.substr(c.split[valueWord].begin)));
    if (compare(actual, op, expected)) return;
    // A separate type from ScriptError: the script was well formed, but the game did not hold the
    // expected value.
    throw ExpectationMissed("expected " + joined(expr, used) + " " + op + " " + expected.dump() + ", but it is " +
                            actual.dump());
}

}  // namespace

const std::vector<CommandWord>& checkCommands() {
    // Three arguments are the least "expect" can work with, as in "speed > 5"; with a path in the
    // expression there are more.
    static const std::vector<CommandWord> table = {
        {"print", "print EXPR", "print {\"expr\": \"...\", \"value\": ...}", 1, kAnyCount, print},
        {"expect", "expect EXPR OP VALUE",
         "compare; OP is ==, !=, <, <=, >, >=, ~= (numbers and vectors within 0.001; ~=0.05 sets another tolerance) "
         "or contains (text in text, value in list); VALUE is JSON, the rest of the line. Numbers compare at single "
         "precision with ==, so expect fill X == 0.8 holds for a gauge set to 0.8. A miss prints the line, the "
         "expression, its value and the expectation, and the run exits with status 1",
         3, kAnyCount, expect},
    };
    return table;
}

}  // namespace busrun::scenario
