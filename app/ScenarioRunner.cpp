#include "app/ScenarioRunner.h"

#include "app/ServiceScenarioCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "level/Autopilot.h"
#include "menu/LevelSelectionDemo.h"
#include "modes/GameModeManager.h"
#include "platform/Reflect.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/SceneCatalog.h"
#include "state/SavedKeys.h"

namespace busrun {

using nlohmann::json;

namespace {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct ExpectationMissed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Word {
    std::string text;
    std::size_t begin;
};

// Words split at white space; a double-quoted JSON string is one word.
std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        const std::size_t begin = i;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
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

long long wholeNumber(const std::string& s, const char* what) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) throw ScriptError(std::string(what) + " must be a whole number, got " + s);
    return v;
}

// A whole number that fits the game's 32-bit integers.
long long int32Number(const std::string& s, const char* what) {
    const long long v = wholeNumber(s, what);
    if (v < INT32_MIN || v > INT32_MAX) throw ScriptError(std::string(what) + " does not fit a 32-bit integer, got " + s);
    return v;
}

// Longer than any test or designer needs: a larger figure is a slip.
constexpr double kMaxRunSeconds = 10'000'000;
constexpr double kMaxLaunchKmh = 1000;

double number(const std::string& s, const char* what) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        if (used == s.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string(what) + " must be a number, got " + s);
}

json parseValue(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) throw ScriptError("not a JSON value: " + text);
    return j;
}

void need(const std::vector<std::string>& w, std::size_t count, const char* form) {
    if (w.size() < count) throw ScriptError(std::string("usage: ") + form);
}

// The k of "name#k": -1 without a "#".
std::pair<std::string, long long> splitIndex(const std::string& s) {
    const auto hash = s.rfind('#');
    if (hash == std::string::npos) return {s, -1};
    return {s.substr(0, hash), wholeNumber(s.substr(hash + 1), "the index after #")};
}

template <class F>
void eachObject(Object& o, F& visit) {
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) eachObject(*o.child(i), visit);
}

bool asFloatEqual(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!asFloatEqual(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

constexpr double kDefaultTolerance = 0.001;

bool near(const json& a, const json& b, double tolerance) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tolerance;
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!near(a[i], b[i], tolerance)) return false;
        return true;
    }
    return false;
}

// "~=" or "~=0.05": the tolerance of a near comparison; nullopt for other words.
std::optional<double> nearTolerance(const std::string& op) {
    if (op.rfind("~=", 0) != 0) return std::nullopt;
    if (op.size() == 2) return kDefaultTolerance;
    try {
        std::size_t used = 0;
        const double t = std::stod(op.substr(2), &used);
        if (used == op.size() - 2 && t >= 0) return t;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool contains(const json& haystack, const json& needle) {
    if (haystack.is_string() && needle.is_string())
        return haystack.get<std::string>().find(needle.get<std::string>()) != std::string::npos;
    if (haystack.is_array()) {
        for (const auto& e : haystack)
            if (asFloatEqual(e, needle)) return true;
        return false;
    }
    throw ScriptError("contains needs a text or a list on the left, got " + haystack.dump());
}

bool compare(const json& actual, const std::string& op, const json& expected) {
    if (op == "==") return asFloatEqual(actual, expected);
    if (op == "!=") return !asFloatEqual(actual, expected);
    if (auto tolerance = nearTolerance(op)) return near(actual, expected, *tolerance);
    if (op == "contains") return contains(actual, expected);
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

bool isComparison(const std::string& w) {
    return w == "==" || w == "!=" || w == "<" || w == "<=" || w == ">" || w == ">=" || w == "contains" ||
           nearTolerance(w).has_value();
}

json savedValue(const SavedSettings& s, const std::string& key) {
    auto it = s.values().find(key);
    if (it == s.values().end()) return json();
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return std::get<std::string>(it->second);
}


}  // namespace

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
        if (line.size() >= kMaxLineBytes) return Read::TooLong;
        line.push_back(static_cast<char>(c));
    }
    if (in.bad() || (in.fail() && !in.eof())) return Read::Failed;
    return line.empty() ? Read::End : Read::Line;
}

}  // namespace

int ScenarioRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (true) {
        const Read read = readLine(script, line);
        if (read == Read::End) break;
        ++number;
        if (read == Read::Failed) {
            err_ << "line " << number << ": error: the script cannot be read\n";
            return kScriptError;
        }
        if (read == Read::TooLong) {
            err_ << "line " << number << ": error: the line is longer than " << kMaxLineBytes << " bytes\n";
            return kScriptError;
        }
        const std::string body = trim(line);
        if (body.empty() || body[0] == '#') continue;
        try {
            execute(body);
        } catch (const ExpectationMissed& e) {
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

void ScenarioRunner::drive(const std::vector<std::string>& w) {
    VehicleInput in = heldInput_.value_or(VehicleInput{});
    for (std::size_t i = 1; i < w.size(); ++i) {
        const auto eq = w[i].find('=');
        if (eq == std::string::npos) throw ScriptError("drive wants NAME=VALUE words, got " + w[i]);
        const std::string name = w[i].substr(0, eq);
        const double v = number(w[i].substr(eq + 1), name.c_str());
        if (name == "throttle") in.throttle = static_cast<float>(std::clamp(v, 0.0, 1.0));
        else if (name == "brake") in.brake = static_cast<float>(std::clamp(v, 0.0, 1.0));
        else if (name == "steer") in.steer = static_cast<float>(std::clamp(v, -1.0, 1.0));
        else if (name == "tilt") in.tilt = static_cast<float>(std::clamp(v, -1.0, 1.0));
        else if (name == "handbrake") in.handbrake = v != 0;
        else if (name == "horn") in.horn = v != 0;
        else throw ScriptError("drive knows throttle, brake, steer, tilt, handbrake and horn, not " + name);
    }
    heldInput_ = in;
    if (VehicleController* bus = playerBus()) bus->input = in;
}

void ScenarioRunner::autopilot(const std::vector<std::string>& w) {
    need(w, 2, "autopilot on|off");
    if (w[1] != "on" && w[1] != "off") throw ScriptError("autopilot wants on or off, got " + w[1]);
    auto pilots = runtime_.componentsOfClass(Autopilot::kClassName);
    Autopilot* pilot = pilots.empty() ? nullptr : static_cast<Autopilot*>(pilots.front());
    if (!pilot) {
        if (w[1] == "off") return;
        Object* bus = runtime_.findWithTag(tags::Player);
        if (!bus) throw ScriptError("there is no bus (no active object tagged Player)");
        pilot = &bus->add<Autopilot>();
    }
    // The autopilot works the pedals itself: what "drive" held is let go.
    heldInput_.reset();
    pilot->setOn(w[1] == "on");
}

void ScenarioRunner::teleport(const std::vector<std::string>& w) {
    need(w, 2, "teleport PATH");
    Object* bus = runtime_.findWithTag(tags::Player);
    if (!bus) throw ScriptError("there is no bus (no active object tagged Player)");
    const Object& to = resolve(w[1]);
    const Vec3 heading = to.transform().eulerAngles();
    const Quat upright = Quat::euler({0, heading.y, 0});
    if (auto* body = bus->get<Rigidbody>()) {
        body->teleport(to.transform().position(), upright);
        body->setVelocity({});
        body->setAngularVelocity({});
    } else {
        bus->transform().setPosition(to.transform().position());
        bus->transform().setRotation(upright);
    }
}

void ScenarioRunner::launch(const std::vector<std::string>& w) {
    need(w, 2, "launch KMH");
    Object* bus = runtime_.findWithTag(tags::Player);
    auto* body = bus ? bus->get<Rigidbody>() : nullptr;
    if (!body) throw ScriptError("there is no bus (no active object tagged Player)");
    const double kmh = number(w[1], "KMH");
    if (std::fabs(kmh) > kMaxLaunchKmh) throw ScriptError("KMH must be within ±" + std::to_string(static_cast<int>(kMaxLaunchKmh)) + ", got " + w[1]);
    body->setVelocity(bus->transform().forward() * static_cast<float>(kmh / 3.6));
}

void ScenarioRunner::execute(const std::string& line) {
    const auto words = splitWords(line);
    const auto w = texts(words);
    const std::string& cmd = w[0];
    auto rest = [&](std::size_t from) { return from < words.size() ? trim(line.substr(words[from].begin)) : std::string(); };

    if (cmd == "prefs") return prefs(w, rest(3));
    if (cmd == "boot") {
        runtime_.loadSceneNow(*runtime_.sceneInfo(scenes::kStartupIndex));
        return;
    }
    if (cmd == "play") return play(w);
    if (cmd == "load") return load(w);
    if (cmd == "run") {
        need(w, 2, "run SECONDS");
        const double seconds = number(w[1], "SECONDS");
        if (seconds < 0) throw ScriptError("SECONDS must not be negative");
        if (seconds > kMaxRunSeconds) throw ScriptError("SECONDS must be at most " + std::to_string(static_cast<long long>(kMaxRunSeconds)) + ", got " + w[1]);
        return frames(std::llround(seconds / kFrameSeconds));
    }
    if (cmd == "frames") {
        need(w, 2, "frames N");
        const long long n = wholeNumber(w[1], "N");
        if (n < 0) throw ScriptError("N must not be negative");
        if (n > kMaxRunSeconds / kFrameSeconds) throw ScriptError("N must be at most the frames of " + std::to_string(static_cast<long long>(kMaxRunSeconds)) + " s, got " + w[1]);
        return frames(n);
    }
    if (cmd == "click" || cmd == "tap") return click(w);
    if (cmd == "call") return call(w);
    if (cmd == "set") return set(w, rest(2));
    if (cmd == "fill") return fill(w);
    if (cmd == "key") return key(w);
    if (cmd == "device") return device(w);
    if (cmd == "print") return print(w);
    if (cmd == "expect") return expect(w, line);
    if (cmd == "dump") return dump();
    if (cmd == "drive") return drive(w);
    if (cmd == "teleport") return teleport(w);
    if (cmd == "show" || cmd == "hide") {
        need(w, 2, "show|hide PATH");
        resolve(w[1]).setActive(cmd == "show");
        return;
    }
    if (cmd == "autopilot") return autopilot(w);
    if (cmd == "launch") return launch(w);
    if (cmd == "ads") return scenario::adsCommand(runtime_, w);
    if (cmd == "app") return scenario::appCommand(runtime_, w);
    if (cmd == "screenshot") {
        need(w, 2, "screenshot FILE");
        if (!screenshot_) throw ScriptError("screenshot needs the game window (run without --headless)");
        screenshot_(rest(1));
        return;
    }
    if (cmd == "echo") {
        out_ << rest(1) << '\n';
        return;
    }
    throw ScriptError("unknown command " + cmd);
}

// ---- commands -------------------------------------------------------------------

void ScenarioRunner::prefs(const std::vector<std::string>& w, const std::string& restOfLine) {
    need(w, 3, "prefs int|text KEY VALUE, prefs delete KEY");
    auto& s = runtime_.settings();
    const std::string& kind = w[1];
    const std::string& key = w[2];
    if (kind == "delete") {
        s.deleteKey(key);
        return;
    }
    need(w, 4, "prefs int|text KEY VALUE");
    if (kind == "int") {
        const long long v = wholeNumber(w[3], "VALUE");
        if (v < INT32_MIN || v > INT32_MAX) throw ScriptError("VALUE does not fit a 32-bit integer");
        s.setInt(key, static_cast<std::int32_t>(v));
    } else if (kind == "text") {
        const json j = json::parse(restOfLine, nullptr, false);
        s.setString(key, !j.is_discarded() && j.is_string() ? j.get<std::string>() : restOfLine);
    } else {
        throw ScriptError("prefs wants int, text or delete, got " + kind);
    }
}

void ScenarioRunner::play(const std::vector<std::string>& w) {
    need(w, 2, "play LEVEL [story|bet|event] [bus=N]");
    const long long level = int32Number(w[1], "LEVEL");
    GameMode mode = GameMode::STORY_MODE;
    std::optional<long long> bus;
    for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "story") mode = GameMode::STORY_MODE;
        else if (w[i] == "bet") mode = GameMode::BET_MODE;
        else if (w[i] == "event") mode = GameMode::EVENT_MODE;
        else if (w[i].rfind("bus=", 0) == 0) bus = int32Number(w[i].substr(4), "bus");
        else throw ScriptError("play: unknown word " + w[i]);
    }
    scenes::createLongLivedServices(runtime_);
    LevelSelectionDemo::currentLevel = static_cast<int>(level);
    GameModeManager::Instance->m_gameMode = mode;
    if (bus) runtime_.settings().setInt(keys::SelectedPlayer, static_cast<std::int32_t>(*bus));
    runtime_.loadSceneNow(*runtime_.sceneInfo(scenes::kGamePlay));
}

void ScenarioRunner::load(const std::vector<std::string>& w) {
    need(w, 2, "load SCENE");
    const SceneInfo* info = nullptr;
    long long index = 0;
    const auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), index);
    const bool whole = ec == std::errc() && p == w[1].data() + w[1].size();
    if (whole && (index < INT32_MIN || index > INT32_MAX)) throw ScriptError("no scene " + w[1]);
    if (whole) info = runtime_.sceneInfo(static_cast<int>(index));
    else info = runtime_.sceneInfo(w[1]);
    if (!info) throw ScriptError("no scene " + w[1]);
    runtime_.loadSceneNow(*info);
}

void ScenarioRunner::click(const std::vector<std::string>& w) {
    need(w, 2, "click|tap PATH");
    Object& o = resolve(w[1]);
    auto* b = o.get<Button>();
    if (!b) throw ScriptError(w[1] + " is not a button");
    if (!o.activeInHierarchy()) throw ScriptError("button " + w[1] + " is not active");
    if (!b->pressable()) throw ScriptError("button " + w[1] + " is not interactable");
    // A tap is a player's click: it reaches only what a click at the
    // button's centre would reach on screen.
    if (w[0] == "tap" && !screenLayout().clickable(o))
        throw ExpectationMissed("button " + w[1] + " cannot be reached by a click: " + coveredBy(o));
    b->press();
}

void ScenarioRunner::call(const std::vector<std::string>& w) {
    need(w, 2, "call Class.operation [ARG ...]");
    const auto [info, opName] = member(w[1]);
    const OperationInfo* op = info->operation(opName);
    if (!op) throw ScriptError(info->name() + " has no operation " + opName);
    Component* target = op->isStatic ? nullptr : &liveComponent(info->name());
    const std::vector<std::string> args(w.begin() + 2, w.end());
    const json result = op->call(target, args, [this](const std::string& p) { return &resolve(p); });
    if (!result.is_null()) out_ << json{{"call", w[1]}, {"value", result}}.dump() << '\n';
}

void ScenarioRunner::set(const std::vector<std::string>& w, const std::string& restOfLine) {
    need(w, 3, "set Class.field VALUE");
    const FieldInfo& f = field(w[1]);
    if (!f.writable) throw ScriptError(w[1] + " is read-only");
    Component* target = f.isStatic ? nullptr : &liveComponent(member(w[1]).first->name());
    f.set(target, reflect::wordToJson(restOfLine), [this](const std::string& p) { return &resolve(p); });
}

void ScenarioRunner::fill(const std::vector<std::string>& w) {
    need(w, 3, "fill PATH VALUE");
    auto* image = resolve(w[1]).get<Image>();
    if (!image) throw ScriptError(w[1] + " has no image");
    image->setFillAmount(static_cast<float>(number(w[2], "VALUE")));
}

void ScenarioRunner::key(const std::vector<std::string>& w) {
    need(w, 2, "key back");
    if (w[1] != "back") throw ScriptError("unknown key " + w[1]);
    runtime_.input().pressBack();
}

void ScenarioRunner::device(const std::vector<std::string>& w) {
    need(w, 2, "device low-memory");
    if (w[1] != "low-memory") throw ScriptError("device knows low-memory, not " + w[1]);
    runtime_.device().lowMemory.raise();
}

void ScenarioRunner::print(const std::vector<std::string>& w) {
    need(w, 2, "print EXPR");
    std::vector<std::string> expr(w.begin() + 1, w.end());
    std::size_t used = 0;
    const json value = evaluate(expr, used);
    if (used != expr.size()) throw ScriptError("unexpected words after the expression");
    std::string text;
    for (std::size_t i = 0; i < expr.size(); ++i) text += (i ? " " : "") + expr[i];
    out_ << json{{"expr", text}, {"value", value}}.dump() << '\n';
}

void ScenarioRunner::expect(const std::vector<std::string>& w, const std::string& line) {
    need(w, 4, "expect EXPR OP VALUE");
    std::vector<std::string> expr(w.begin() + 1, w.end());
    std::size_t used = 0;
    const json actual = evaluate(expr, used);
    if (used >= expr.size() || !isComparison(expr[used])) throw ScriptError("expect wants EXPR OP VALUE");
    const std::string op = expr[used];
    // The value is the rest of the line after the operator, as JSON.
    const auto words = splitWords(line);
    const std::size_t valueWord = used + 2;
    if (valueWord >= words.size()) throw ScriptError("expect wants a value after " + op);
    const json expected = parseValue(trim(line.substr(words[valueWord].begin)));
    if (compare(actual, op, expected)) return;
    std::string text;
    for (std::size_t i = 0; i < used; ++i) text += (i ? " " : "") + expr[i];
    throw ExpectationMissed("expected " + text + " " + op + " " + expected.dump() + ", but it is " + actual.dump());
}

void ScenarioRunner::dump() {
    json objects = json::array();
    for (Scene* s : runtime_.loadedScenes()) {
        auto visit = [&](Object& o) {
            if (o.activeInHierarchy() && !o.destroyPending()) objects.push_back(o.path());
        };
        for (auto& r : s->roots()) eachObject(*r, visit);
    }
    json prefs = json::object();
    for (const auto& [key, v] : runtime_.settings().values()) prefs[key] = savedValue(runtime_.settings(), key);
    const GameModeManager* modes = GameModeManager::Instance.get();
    out_ << json{{"scene", runtime_.activeScene() ? json(runtime_.activeScene()->name()) : json()},
                 {"timescale", runtime_.time().timeScale},
                 {"gameMode", modes ? json(static_cast<int>(modes->m_gameMode)) : json()},
                 {"currentLevel", LevelSelectionDemo::currentLevel},
                 {"objects", objects},
                 {"prefs", prefs}}
                .dump()
         << '\n';
}

// ---- expressions and paths -----------------------------------------------------------

json ScenarioRunner::evaluate(const std::vector<std::string>& w, std::size_t& used) {
    if (w.empty()) throw ScriptError("missing expression");
    const std::string& head = w[0];
    used = 1;
    if (head == "timescale") return runtime_.time().timeScale;
    if (head == "time") return runtime_.time().time;
    if (head == "scene") return runtime_.activeScene() ? json(runtime_.activeScene()->name()) : json();
    if (head == "log") return runtime_.log().takeNew();
    if (head == "log-all") return runtime_.log().all();
    if (head == "speed" || head == "gear") {
        const VehicleController* bus = playerBus();
        if (!bus) return json();
        return head == "speed" ? json(bus->speedKmh()) : json(bus->currentGear());
    }
    if (head == "now") return runtime_.clock().localNow().iso();
    if (head == "utc-now") return runtime_.clock().utcNow().iso();
    if (head == "now-text") return runtime_.culture().format(runtime_.clock().localNow());
    if (head == "audio-paused") return runtime_.audio().paused;
    if (head == "quality") return runtime_.device().qualityLevel;
    if (head == "screen") return json::array({runtime_.device().screenWidth, runtime_.device().screenHeight});
    if (head == "fullscreen") return runtime_.device().fullscreen;
    if (head == "quit-requested") return runtime_.device().quitRequested;
    if (head == "physics-step") return runtime_.time().fixedDeltaTime;
    if (head == "clickables") {
        json paths = json::array();
        for (const Object* o : screenLayout().clickableButtons()) paths.push_back(o->path());
        return paths;
    }

    if (auto service = scenario::serviceExpression(runtime_, head)) return *service;

    static const char* withArgument[] = {"prefs", "active", "shown", "visible", "clickable", "exists", "active-children",
                                         "position", "ground-position", "rotation", "text", "fill", "color"};
    bool takesArgument = false;
    for (const char* f : withArgument) takesArgument |= head == f;
    if (!takesArgument) {
        if (head.find('.') != std::string::npos) return classMember(head);
        throw ScriptError("unknown expression " + head);
    }
    if (w.size() < 2) throw ScriptError(head + " wants an argument");
    used = 2;
    const std::string& arg = w[1];
    if (head == "prefs") return savedValue(runtime_.settings(), arg);
    if (head == "exists") {
        try {
            resolve(arg);
            return true;
        } catch (const ScriptError&) {
            return false;
        }
    }
    Object& o = resolve(arg);
    if (head == "active") return o.activeSelf();
    if (head == "shown") return o.activeInHierarchy();
    if (head == "visible") return seenOnScreen(o);
    if (head == "clickable") return screenLayout().clickable(o);
    if (head == "active-children") {
        json indices = json::array();
        for (std::size_t i = 0; i < o.childCount(); ++i)
            if (o.child(i)->activeSelf()) indices.push_back(i);
        return indices;
    }
    if (head == "position") return reflect::toJson(o.transform().position());
    if (head == "ground-position") {
        const Vec3 p = o.transform().position();
        return json::array({p.x, p.z});
    }
    if (head == "rotation") {
        // Within (-180, 180], so that a bus tilted a hair either way compares
        // near 0.
        auto signedAngle = [](float a) { return a > 180 ? a - 360 : a; };
        const Vec3 e = o.transform().eulerAngles();
        return reflect::toJson(Vec3{signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)});
    }
    if (head == "text") {
        if (auto* t = o.get<Text>()) return t->text;
        if (auto* b = o.get<Button>()) return b->label;
        throw ScriptError(arg + " has no text");
    }
    if (head == "fill") {
        if (auto* img = o.get<Image>()) return img->fillAmount();
        throw ScriptError(arg + " has no image");
    }
    // color
    if (auto* img = o.get<Image>()) return reflect::toJson(img->color);
    if (auto* t = o.get<Text>()) return reflect::toJson(t->color);
    throw ScriptError(arg + " has no colour");
}

std::pair<const ClassInfo*, std::string> ScenarioRunner::member(const std::string& expr) const {
    const auto dot = expr.find('.');
    if (dot == std::string::npos) throw ScriptError("expected Class.member, got " + expr);
    const std::string className = expr.substr(0, dot);
    const ClassInfo* info = ClassInfo::find(className);
    if (!info) throw ScriptError("no class " + className);
    return {info, expr.substr(dot + 1)};
}

const FieldInfo& ScenarioRunner::field(const std::string& expr) const {
    const auto [info, name] = member(expr);
    const FieldInfo* f = info->field(name);
    if (!f) throw ScriptError(info->name() + " has no field " + name);
    return *f;
}

json ScenarioRunner::classMember(const std::string& expr) {
    // "Class.field@PATH" names the component on that object.
    const auto at = expr.find('@');
    const std::string name = expr.substr(0, at);
    const FieldInfo& f = field(name);
    if (f.isStatic) return f.get(nullptr);
    const std::string className = member(name).first->name();
    if (at == std::string::npos) return f.get(&liveComponent(className));
    Object& o = resolve(expr.substr(at + 1));
    for (auto& c : o.components())
        if (c->className() == className) return f.get(c.get());
    throw ScriptError(o.path() + " has no " + className);
}

// What a click at the button's centre reaches instead, for the message.
std::string ScenarioRunner::coveredBy(const Object& o) const {
    const ScreenLayout layout = screenLayout();
    const ScreenElement* e = layout.find(o);
    if (!e) return "it is not on screen";
    const int top = layout.topmostTarget(e->rect.centerX(), e->rect.centerY());
    if (top < 0) return "nothing takes a click there (a popup is up, or it is off the window)";
    return "the click goes to " + layout.elements()[static_cast<std::size_t>(top)].object->path();
}

ScreenLayout ScenarioRunner::screenLayout() const {
    const Device& d = runtime_.device();
    return ScreenLayout(runtime_, static_cast<float>(d.viewWidth), static_cast<float>(d.viewHeight));
}

// A screen element (or a screen with elements under it) by the screen's
// layout; anything else as a thing of the 3D picture.
bool ScenarioRunner::seenOnScreen(const Object& o) const {
    const ScreenLayout layout = screenLayout();
    const bool onScreenModel = std::any_of(layout.elements().begin(), layout.elements().end(), [&](const ScreenElement& e) {
        for (const Object* p = e.object; p; p = p->parent())
            if (p == &o) return true;
        return false;
    });
    if (onScreenModel || o.get<UiRect>()) return layout.visible(o);
    return visibleInWorld(runtime_, layout, o);
}

Component& ScenarioRunner::liveComponent(const std::string& className) {
    auto all = runtime_.componentsOfClass(className);
    if (all.empty()) throw ScriptError("no live " + className + " in the loaded scenes");
    return *all.front();
}

Object& ScenarioRunner::resolve(const std::string& path) {
    if (path.rfind("tag:", 0) == 0) {
        auto [tag, k] = splitIndex(path.substr(4));
        auto found = runtime_.findAllWithTag(tag);
        const auto index = static_cast<std::size_t>(std::max(0LL, k));
        if (k < -1 || index >= found.size()) throw ScriptError("no active object tagged " + path.substr(4));
        return *found[index];
    }
    if (path.rfind("class:", 0) == 0) {
        auto [name, k] = splitIndex(path.substr(6));
        auto found = runtime_.componentsOfClass(name);
        const auto index = static_cast<std::size_t>(std::max(0LL, k));
        if (k < -1 || index >= found.size()) throw ScriptError("no live component " + path.substr(6));
        return found[index]->object();
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // The first name must be unique among the loaded scenes.
    std::vector<Object*> matches;
    auto visit = [&](Object& o) {
        if (o.name() == parts[0] && !o.destroyPending()) matches.push_back(&o);
    };
    for (Scene* s : runtime_.loadedScenes())
        for (auto& r : s->roots()) eachObject(*r, visit);
    if (matches.empty()) throw ScriptError("no object named " + parts[0]);
    if (matches.size() > 1) throw ScriptError("more than one object is named " + parts[0] + "; give a path");
    Object* o = matches.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        Object* next = nullptr;
        if (!part.empty() && part[0] == '#') {
            const long long k = wholeNumber(part.substr(1), "the child index");
            if (k >= 0) next = o->child(static_cast<std::size_t>(k));
        } else {
            next = o->findChild(part);
        }
        if (!next) throw ScriptError("no child " + part + " under " + o->path());
        o = next;
    }
    return *o;
}

}  // namespace busrun
