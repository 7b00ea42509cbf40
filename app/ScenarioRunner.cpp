/*
 * Plays a script against the game line by line: each line is read with a length cap, trimmed,
 * split into words and matched to a table entry, whose handler is given this runner. Through it a
 * handler can advance frames, evaluate expressions or resolve paths. frames() steps the game by a
 * fixed time, writing held input to the bus before a step and calling the window's hook after it.
 * Errors travel as exceptions up to run(), which stops at the first and turns it into the exit
 * status.
 */
#include "app/ScenarioRunner.h"

#include <istream>
#include <ostream>

#include "app/scenario/ObjectLookup.h"
#include "app/scenario/ScenarioWords.h"
#include "platform/Runtime.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {

using nlohmann::json;
using scenario::ScriptError;

ScenarioRunner::ScenarioRunner(Runtime& runtime, std::ostream& out, std::ostream& err)
    : runtime_(runtime), out_(out), err_(err) {}

namespace {

// A script line longer than this is no script line: the input is refused
// rather than read into memory without end.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

enum class Read { Line, End, TooLong, Failed };

// The next line of the script, without its newline.
Read readLine(std::istream& in, std::string& line) {
    line.clear();
    std::istream::int_type c = 0;
    while ((c = in.get()) != std::istream::traits_type::eof()) {
        if (c == '\n') return Read::Line;
        // Tested before the byte is added, so a line of exactly 65536 bytes passes and one more
        // byte is refused.
        if (line.size() >= kMaxLineBytes) return Read::TooLong;
        line.push_back(static_cast<char>(c));
    }
    // Reaching the end of input sets the fail flag together with the eof flag, so fail() counts as
    // a broken read only when eof() is not set.
    if (in.bad() || (in.fail() && !in.eof())) return Read::Failed;
    // A last line without a newline still runs; the call after it finds the end at once with an
    // empty line, and returns End.
    return line.empty() ? Read::End : Read::Line;
}

}  // namespace

int ScenarioRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (true) {
        const Read read = readLine(script, line);
        if (read == Read::End) break;
        // Counted before blank lines and # comments are skipped, so that the number in a message
        // matches the line in the script.
        ++number;
        if (read == Read::Failed) {
            err_ << "line " << number << ": error: the script cannot be read\n";
            return kScriptError;
        }
        if (read == Read::TooLong) {
            err_ << "line " << number << ": error: the line is longer than " << kMaxLineBytes << " bytes\n";
            return kScriptError;
        }
        const std::string body = scenario::trim(line);
        if (body.empty() || body[0] == '#') continue;
        // A missed expectation has its own handler ahead of the general one because it exits with
        // 1; every other std::exception, such as a command's std::invalid_argument, exits with 2.
        try {
            execute(body);
        } catch (const scenario::ExpectationMissed& e) {
            err_ << "line " << number << ": " << e.what() << '\n';
            return kExpectationMissed;
        } catch (const std::exception& e) {
            err_ << "line " << number << ": error: " << e.what() << "\n  in: " << body << '\n';
            return kScriptError;
        }
    }
    out_.flush();
    return kPassed;
}

void ScenarioRunner::frames(long long count) {
    for (long long i = 0; i < count; ++i) {
        // The bus is looked up again for each frame, so a change of bus between frames is
        // followed. With no player bus the frame runs all the same, without the input.
        if (heldInput_)
            if (VehicleController* bus = playerBus()) bus->input = *heldInput_;
        runtime_.frame(kFrameSeconds);
        if (afterFrame_) afterFrame_();
    }
}

VehicleController* ScenarioRunner::playerBus() const {
    Object* bus = runtime_.findWithTag(tags::Player);
    return bus ? bus->get<VehicleController>() : nullptr;
}

void ScenarioRunner::screenshot(const std::string& file) const {
    if (!screenshot_) throw ScriptError("screenshot needs the game window (run without --headless)");
    screenshot_(file);
}

Object& ScenarioRunner::resolve(const std::string& path) { return scenario::resolvePath(runtime_, path); }

// The command's word looked up in the table; its words counted against the
// usage before it runs.
void ScenarioRunner::execute(const std::string& line) {
    const auto split = scenario::splitWords(line);
    const auto w = scenario::texts(split);
    if (w.empty()) throw ScriptError("missing command");
    // How many leading words name the command: 1, or 2 for a member of a family. Four words with
    // named at 2 leave 2 arguments to hold against the limits.
    std::size_t named = 1;
    const scenario::CommandWord* word = scenario::findCommand(w[0]);
    if (!word && scenario::isCommandFamily(w[0])) {
        const std::string forms = " (" + scenario::familyUsage(w[0]) + ")";
        if (w.size() < 2) throw ScriptError(w[0] + " wants a word" + forms);
        word = scenario::findCommand(w[0] + " " + w[1]);
        if (!word) throw ScriptError("unknown " + w[0] + " command " + w[1] + forms);
        named = 2;
    }
    if (!word) throw ScriptError("unknown command " + w[0]);
    const auto args = static_cast<long long>(w.size() - named);
    if (args < word->minArgs || (word->maxArgs != scenario::kAnyCount && args > word->maxArgs))
        throw ScriptError(std::string("usage: ") + word->usage);
    word->run(scenario::Command{*this, split, w, line, named});
}

// The expression's word looked up in the table; an unknown word with a dot
// is a "Class.field".
json ScenarioRunner::evaluate(const std::vector<std::string>& w, std::size_t& used) {
    if (w.empty()) throw ScriptError("missing expression");
    const std::string& head = w[0];
    // Tells the caller how many words were taken: 2 when a word takes an argument, otherwise 1.
    used = 1;
    if (const scenario::ExpressionWord* e = scenario::findExpression(head)) {
        if (!e->takesArgument) return e->value(*this, std::string());
        if (w.size() < 2) throw ScriptError(head + " wants an argument");
        used = 2;
        return e->value(*this, w[1]);
    }
    std::string key;
    if (const scenario::ExpressionWord* e = scenario::findKeyedExpression(head, key)) return e->value(*this, key);
    // Reached only after both tables have missed, so a table word wins over a class member. A
    // dotted word of a known family is reported as unknown instead of being looked up as a class.
    if (head.find('.') != std::string::npos && !scenario::isExpressionFamily(head))
        return scenario::classMember(runtime_, head);
    throw ScriptError("unknown expression " + head);
}

}  // namespace busrun
