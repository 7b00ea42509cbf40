// The words of the game as a whole: the saved settings, the scenes, time,
// the device and the game's clock.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <stdexcept>

#include "app/SaveScenarioCommands.h"
#include "app/ScenarioRunner.h"
#include "app/scenario/ObjectLookup.h"
#include "app/scenario/ScenarioWords.h"
#include "menu/LevelSelectionDemo.h"
#include "modes/GameModeManager.h"
#include "platform/Runtime.h"
#include "scenes/SceneCatalog.h"
#include "state/SavedKeys.h"

namespace busrun::scenario {

using nlohmann::json;

namespace {

// Longer than any test or designer needs: a larger figure is a slip.
constexpr double kMaxRunSeconds = 10'000'000;

// A missing key gives JSON null, which a script can tell from 0 or an empty text. A value that is
// not an integer is taken to be a string; std::get would throw for another type.
json savedValue(const SavedSettings& s, const std::string& key) {
    auto it = s.values().find(key);
    if (it == s.values().end()) return json();
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return std::get<std::string>(it->second);
}

void prefs(const Command& c) {
    auto& s = c.runtime().settings();
    const std::string& kind = c.arg(0);
    const std::string& key = c.arg(1);
    if (kind == "delete") {
        s.deleteKey(key);
        return;
    }
    // The table asks for two arguments, which is enough for delete. The other kinds read arg(2),
    // which has no bounds check of its own, so the third is required here.
    if (c.argCount() < 3) throw ScriptError("usage: prefs int|text KEY VALUE");
    if (kind == "int") {
        const long long v = wholeNumber(c.arg(2), "VALUE");
        // Checked before the cast, so 2147483648 is refused instead of being stored as another
        // number.
        if (v < INT32_MIN || v > INT32_MAX) throw ScriptError("VALUE does not fit a 32-bit integer");
        s.setInt(key, static_cast<std::int32_t>(v));
    } else if (kind == "text") {
        const std::string restOfLine = c.rest(2);
        const json j = json::parse(restOfLine, nullptr, false);
        // Only a JSON string is decoded. "12" in quotes is stored as 12 without them, a bare 12
        // parses as a number and so keeps the text of the line, and text that is no JSON is kept
        // as typed.
        s.setString(key, !j.is_discarded() && j.is_string() ? j.get<std::string>() : restOfLine);
    } else {
        throw ScriptError("prefs wants int, text or delete, got " + kind);
    }
}

// The scene's description is used without a null check, so the catalog must hold the startup
// index.
void boot(const Command& c) { c.runtime().loadSceneNow(*c.runtime().sceneInfo(scenes::kStartupIndex)); }

// Reads all its words before it changes anything, so an unknown word leaves the game as it was.
// When a mode or a bus is given twice, the last one counts.
void play(const Command& c) {
    // Held to 32 bits here so that the cast to int further down keeps the value.
    const long long level = int32Number(c.arg(0), "LEVEL");
    GameMode mode = GameMode::STORY_MODE;
    std::optional<long long> bus;
    // Word 0 is LEVEL, so the options start at 1; they may come in either order.
    for (std::size_t i = 1; i < c.argCount(); ++i) {
        const std::string& w = c.arg(i);
        if (w == "story") mode = GameMode::STORY_MODE;
        else if (w == "bet") mode = GameMode::BET_MODE;
        else if (w == "event") mode = GameMode::EVENT_MODE;
        else if (w.rfind("bus=", 0) == 0) bus = int32Number(w.substr(4), "bus");
        else throw ScriptError("play: unknown word " + w);
    }
    Runtime& runtime = c.runtime();
    // The order matters: the services come first because GameModeManager::Instance is used two
    // lines on, and level, mode and bus are set before the load so that the new scene starts with
    // them.
    scenes::createLongLivedServices(runtime);
    LevelSelectionDemo::currentLevel = static_cast<int>(level);
    GameModeManager::Instance->m_gameMode = mode;
    // Without bus=N the saved selection stays as it is.
    if (bus) runtime.settings().setInt(keys::SelectedPlayer, static_cast<std::int32_t>(*bus));
    runtime.loadSceneNow(*runtime.sceneInfo(scenes::kGamePlay));
}

void load(const Command& c) {
    const std::string& scene = c.arg(0);
    const SceneInfo* info = nullptr;
    long long index = 0;
    const auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    // The word is an index only if the number uses all of it: "3" is index 3, while "3D" stops at
    // the D and is looked up as a name. Digits too many for a long long also count as a name.
    const bool whole = ec == std::errc() && p == scene.data() + scene.size();
    // Without this check 4294967296 would wrap to 0 in the cast below and load the wrong scene.
    if (whole && (index < INT32_MIN || index > INT32_MAX)) throw ScriptError("no scene " + scene);
    if (whole) info = c.runtime().sceneInfo(static_cast<int>(index));
    else info = c.runtime().sceneInfo(scene);
    if (!info) throw ScriptError("no scene " + scene);
    c.runtime().loadSceneNow(*info);
}

// Turns seconds into whole frames by rounding to the nearest. At 60 frames a second, 0.5 s gives
// 30 frames, 0.01 s is 0.6 of a frame and gives one, and 0.005 s is 0.3 and gives none.
void run(const Command& c) {
    const double seconds = number(c.arg(0), "SECONDS");
    if (seconds < 0) throw ScriptError("SECONDS must not be negative");
    // The limit also keeps the rounded count well inside a long long: at most 600,000,000 frames.
    // NaN and infinity were already refused by number.
    if (seconds > kMaxRunSeconds)
        throw ScriptError("SECONDS must be at most " + std::to_string(static_cast<long long>(kMaxRunSeconds)) + ", got " +
                          c.arg(0));
    c.runner.frames(std::llround(seconds / ScenarioRunner::kFrameSeconds));
}

void frames(const Command& c) {
    const long long n = wholeNumber(c.arg(0), "N");
    if (n < 0) throw ScriptError("N must not be negative");
    // The same limit as for run, expressed in frames, so neither command can ask for more time
    // than the other.
    if (n > kMaxRunSeconds / ScenarioRunner::kFrameSeconds)
        throw ScriptError("N must be at most the frames of " + std::to_string(static_cast<long long>(kMaxRunSeconds)) +
                          " s, got " + c.arg(0));
    c.runner.frames(n);
}

// Only registers the press and advances no frame, so a script needs a run or frames after it
// before the game can react.
void key(const Command& c) {
    if (c.arg(0) != "back") throw ScriptError("unknown key " + c.arg(0));
    c.runtime().input().pressBack();
}

void device(const Command& c) {
    if (c.arg(0) != "low-memory") throw ScriptError("device knows low-memory, not " + c.arg(0));
    c.runtime().device().lowMemory.raise();
}

void app(const Command& c) {
    const std::string& w = c.arg(0);
    // Both words are checked first because the call below tests only for "background" and would
    // take anything else as a return to the foreground.
    if (w != "background" && w != "foreground") throw ScriptError("app wants background or foreground");
    c.runtime().device().applicationPause.raise(w == "background");
}

// Passes on every word, the command's own included, so savesCommand sees "saves" at index 0. Its
// std::invalid_argument is turned into a ScriptError, the type the other handlers throw for bad
// input; other exceptions pass through unchanged.
void saves(const Command& c) {
    try {
        scenario::savesCommand(c.runtime(), c.w);
    } catch (const std::invalid_argument& e) {
        throw ScriptError(e.what());
    }
}

void screenshot(const Command& c) { c.runner.screenshot(c.rest(0)); }

// With no words the rest is empty and a blank line is printed.
void echo(const Command& c) { c.runner.out() << c.rest(0) << '\n'; }

// Gathers the state from the runtime and from the game's own statics, and writes it as compact
// JSON, so that one dump is always one line of output.
void dump(const Command& c) {
    Runtime& runtime = c.runtime();
    json objects = json::array();
    for (Scene* s : runtime.loadedScenes()) {
        auto visit = [&](Object& o) {
            // Objects that are inactive or already waiting to be destroyed are left out, so the
            // list shows what is live at this moment.
            if (o.activeInHierarchy() && !o.destroyPending()) objects.push_back(o.path());
        };
        for (auto& r : s->roots()) eachObject(*r, visit);
    }
    // An object from the start, so that no saved settings print as {} and not as null.
    json saved = json::object();
    for (const auto& [k, v] : runtime.settings().values()) saved[k] = savedValue(runtime.settings(), k);
    // The manager may not exist yet when dump runs, for instance before play has created the
    // long-lived services; gameMode is then null.
    const GameModeManager* modes = GameModeManager::Instance.get();
    // Both branches of each choice are wrapped in json because they must share one type; an empty
    // json() prints as null.
    c.runner.out() << json{{"scene", runtime.activeScene() ? json(runtime.activeScene()->name()) : json()},
                           {"timescale", runtime.time().timeScale},
                           {"gameMode", modes ? json(static_cast<int>(modes->m_gameMode)) : json()},
                           {"currentLevel", LevelSelectionDemo::currentLevel},
                           {"objects", objects},
                           {"prefs", saved}}
                          .dump()
                   << '\n';
}

Runtime& rt(ScenarioRunner& r) { return r.runtime(); }

// A word in double quotes is the JSON string it spells.
std::string unquoted(const std::string& word) {
    // A bare word passes unchanged. One that starts with a quote must be a valid JSON string, so
    // "my key" in quotes gives my key. Broken quoting is an error here, unlike in a prefs text
    // value, which falls back to the text as typed.
    if (word.empty() || word.front() != '"') return word;
    const json j = json::parse(word, nullptr, false);
    if (j.is_discarded() || !j.is_string()) throw ScriptError("not a text in double quotes: " + word);
    return j.get<std::string>();
}

}  // namespace

const std::vector<CommandWord>& sceneCommands() {
    // The counts leave out the command's own word: play takes up to 3 for LEVEL, a mode and a bus.
    // Where a handler reads the rest of the line, the upper count is open, so that text with
    // spaces is accepted.
    static const std::vector<CommandWord> table = {
        {"prefs", "prefs int|text KEY VALUE, prefs delete KEY",
         "write the saved settings (a text VALUE is a JSON string in double quotes, or else the rest of the line)", 2,
         kAnyCount, prefs},
        {"boot", "boot", "start as a player does, from build index 0 (the privacy gate)", 0, 0, boot},
        {"play", "play LEVEL [story|bet|event] [bus=N]",
         "set the level to play, the game mode and \"SelectedPlayer\", and load \"GamePlay\", with the long-lived "
         "objects created as at boot",
         1, 3, play},
        {"load", "load SCENE", "load a scene by name or build index, now", 1, 1, load},
        {"run", "run SECONDS", "advance real time by 60 frames a second (at most 10,000,000 s)", 1, 1, run},
        {"frames", "frames N", "advance N frames of 1/60 s", 1, 1, frames},
        {"key", "key back", "press the device back key; the next frame sees it", 1, 1, key},
        {"device", "device low-memory", "the system warns that memory runs low", 1, 1, device},
        {"app", "app background|foreground", "the game loses or gets back the focus, as when the window is left", 1,
         1, app},
        {"dump", "dump",
         "one JSON line: scene, time scale, game mode, current level, every active object path, every saved key", 0, 0,
         dump},
        {"echo", "echo TEXT", "print the text", 0, kAnyCount, echo},
        {"saves", "saves refuse|accept",
         "the settings file refuses every later save, as a full disk does (\"database or disk is full\"), or takes "
         "them again",
         1, 1, saves},
        {"screenshot", "screenshot FILE", "in the window only: write a PNG of what the window shows", 1, kAnyCount,
         screenshot},
    };
    return table;
}

// Lambdas without captures turn into the plain function pointers the table holds, so a new row
// cannot capture anything and must reach the game through the runner. Only prefs takes an
// argument; the others ignore theirs. Reading log uses up the new lines, so two reads in a row
// differ, while log-all can be read again.
const std::vector<ExpressionWord>& sceneExpressions() {
    static const std::vector<ExpressionWord> table = {
        {"prefs", "prefs KEY", "a saved setting (null when missing); a KEY with spaces in double quotes", true,
         [](ScenarioRunner& r, const std::string& key) { return savedValue(rt(r).settings(), unquoted(key)); }},
        {"scene", "scene", "the active scene's name", false,
         [](ScenarioRunner& r, const std::string&) {
             // No active scene gives null, the same answer as in dump.
             return rt(r).activeScene() ? json(rt(r).activeScene()->name()) : json();
         }},
        {"timescale", "timescale", "the game's time scale", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).time().timeScale); }},
        {"time", "time", "game seconds", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).time().time); }},
        {"physics-step", "physics-step", "the physics step, seconds", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).time().fixedDeltaTime); }},
        {"log", "log", "the lines logged since the previous log", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).log().takeNew()); }},
        {"log-all", "log-all", "every line logged", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).log().all()); }},
        {"now", "now", "the game clock's local time, YYYY-MM-DDTHH:MM:SS", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).clock().localNow().iso()); }},
        {"utc-now", "utc-now", "the game clock's UTC time, YYYY-MM-DDTHH:MM:SS", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).clock().utcNow().iso()); }},
        {"now-text", "now-text", "local now in the culture's date-and-time text", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).culture().format(rt(r).clock().localNow())); }},
        {"audio-paused", "audio-paused", "whether the whole audio output is paused", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).audio().paused); }},
        {"quality", "quality", "the graphics quality preset", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).device().qualityLevel); }},
        {"screen", "screen", "[width, height] as the game asked for it", false,
         [](ScenarioRunner& r, const std::string&) {
             return json::array({rt(r).device().screenWidth, rt(r).device().screenHeight});
         }},
        {"fullscreen", "fullscreen", "whether the game asked for the full screen", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).device().fullscreen); }},
        {"quit-requested", "quit-requested", "whether the game asked to close", false,
         [](ScenarioRunner& r, const std::string&) { return json(rt(r).device().quitRequested); }},
    };
    return table;
}

}  // namespace busrun::scenario
