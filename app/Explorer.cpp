/*
 * Plays the game with random but repeatable steps and reports the first rule that breaks, with a
 * short list of steps that breaks it again. A Session owns one install in its own folder and
 * chooses, performs and checks the steps. run() takes the outcome of play(), replays it from a
 * fresh install, lets shrink() cut it down by further replays and prints it as a scenario.
 * Repeating a run rests on the clock, the seed and the game's statics being the same at each
 * launch, so the order of random draws and of the launch steps matters.
 */
#include "app/Explorer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <cmath>
#include <memory>
#include <ostream>
#include <regex>
#include <system_error>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "ads/TarvikAdsManager.h"
#include "level/Autopilot.h"
#include "level/Camera_Manager.h"
#include "level/GameManagerU.h"
#include "level/GearButton.h"
#include "level/PassengerTrigger.h"
#include "menu/DailyRewardTimer.h"
#include "menu/LevelSelectionDemo.h"
#include "modes/GameModeManager.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SavedSettings.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenLayout.h"
#include "scenes/SceneCatalog.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"

namespace busrun {

namespace fs = std::filesystem;

namespace {

// The restless player's habits: how often each kind of step comes, how
// long it lets the game run after a press.
// A seasoned player's saves: every level open, coins for the store and the bets.
constexpr int kSeasonedLevels = 29;
constexpr int kSeasonedCoins = 500000;
// choose() compares one draw between 0 and 1 with running sums of these: below 0.05 is the back
// key, up to 0.10 a wait, up to 0.14 a change of the ad stock, up to 0.34 a driving step if a bus
// is there, and the rest a tap. Raising one takes its share from the taps.
constexpr float kBackChance = 0.05f;
constexpr float kWaitChance = 0.05f;
constexpr float kStockChance = 0.04f;
constexpr float kDrivingChance = 0.20f;
// With the autopilot on, the player mostly lets it drive.
constexpr float kLetItDriveChance = 0.5f;
constexpr int kDrivingWaitFactor = 4;
constexpr float kWatchChance = 0.45f;
constexpr std::string_view kEventLevelButton = "MenuPanel/EventsPlay";
// The event round popup's play button: its round goes through the bus
// selection into a level in the event mode.
constexpr std::string_view kEventRoundButton = "m_RoundPopup/Play";
constexpr float kCloseVideoChance = 0.35f;
constexpr float kCloseAdChance = 0.75f;
constexpr int kMinFramesAfter = 3;
constexpr int kMaxFramesAfter = 60;
constexpr int kMinWaitFrames = 120;
constexpr int kMaxWaitFrames = 300;
// How the explorer looks while it waits for a screen to come back.
constexpr int kPatienceStepFrames = 15;
constexpr int kBackKeyFrames = 3;
// The shrinking tries stretches of up to this many steps at every place.
constexpr std::size_t kFineCut = 2;
// A fixed clock and time zone unless the command line gives one, so that
// a seed plays the same on any day.
constexpr const char* kExploreNow = "2026-03-02T10:00:00";

// Button paths of the two ways into a level from the menu.

const char* const kStockWords[] = {"rewarded available", "rewarded none", "interstitial ready", "interstitial none"};

// The game keeps a few values in statics, which a new process would start
// afresh: an install in the same process starts them afresh too.
void freshProcessState() {
    // Without this an install would begin with what the one before left in these statics, and a
    // replay could take another course than the run it repeats. A static that newly carries game
    // state needs a line here.
    LevelSelectionDemo::currentLevel = LevelSelectionDemo::kSceneLevel;
    PassengerTrigger::RefuelBool = false;
    PassengerTrigger::Refueling = false;
    GameManagerU::femaleTalkingBool = false;
    Camera_Manager::camera_NO = 1;
    GearButton::reverse = false;
    DailyRewardTimer::startDate = DateTime{};
    DailyRewardTimer::today = DateTime{};
    TarvikAdsManager::appKey.clear();
}

// A runtime error in a log line, as the header describes.
bool isRuntimeError(const std::string& line) {
    // One word before " failed: " at the start of the line: "Store failed: x" counts, "The store
    // failed: x" does not, which is why the routine message has a branch of its own.
    static const std::regex caught(R"(^(A routine failed: |Oneee: |[A-Za-z_]+ failed: ))");
    static const std::regex missing(R"(^[A-Z][A-Za-z_]*: no )");
    static const std::regex unsaved(R"(^Saved settings: (could not|cannot))");
    return std::regex_search(line, caught) || std::regex_search(line, missing) || std::regex_search(line, unsaved);
}

bool isUnder(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

std::string modeName(GameMode mode) {
    switch (mode) {
        case GameMode::STORY_MODE: return "story";
        case GameMode::BET_MODE: return "bet";
        case GameMode::EVENT_MODE: return "event";
    }
    return "unknown";
}

// A folder removed with everything in it when the install is over.
struct InstallFolder {
    fs::path path;
    bool keep = false;
    explicit InstallFolder(fs::path p, bool keepIt) : path(std::move(p)), keep(keepIt) { fs::create_directories(path); }
    ~InstallFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor, which would end the program.
        std::error_code ec;
        if (!keep) fs::remove_all(path, ec);
    }
    InstallFolder(const InstallFolder&) = delete;
    InstallFolder& operator=(const InstallFolder&) = delete;
};

}  // namespace

// ---- one fresh install, played step by step ------------------------------------------------

class Explorer::Session {
public:
    Session(const Install& install, fs::path folder, bool keepFolder)
        : install_(install), folder_(std::move(folder), keepFolder) {
        launch();
        // The starting mark for lostProgress(), read after the install so that a seasoned player's
        // levels count from the beginning.
        levelsSeen_ = levels();
    }

    // After Yes on the quit question the player starts the game again, on
    // the same data folder.
    void relaunchAfterQuit() {
        // The saves are written before launch() destroys the runtime, so that the new one finds
        // them. levelsSeen_ and pressed_ live on, so progress lost over a restart is reported too
        // and the taste for new buttons lasts.
        if (!runtime_->device().quitRequested) return;
        runtime_->settings().save();
        launch();
    }

    // The player's next step, from what the screen offers now.
    Step choose(Random& rng) {
        // The number and order of the draws belong to what a seed means: one more draw here
        // changes the steps that follow for existing seeds. The frames are drawn even where
        // waiting() then replaces them.
        Step step;
        step.frames = rng.range(kMinFramesAfter, kMaxFramesAfter + 1);
        const std::string ad = adOnScreen();
        const float r = rng.value();
        if (ad != "none") {
            const bool video = ad == "rewarded";
            if (video && r < kWatchChance) step.kind = Step::Kind::WatchAd;
            else if (video ? r < kWatchChance + kCloseVideoChance : r < kCloseAdChance) step.kind = Step::Kind::CloseAd;
            else step = waiting(rng);
            return step;
        }
        const bool bus = runtime_->findWithTag(tags::Player) != nullptr;
        if (r < kBackChance) {
            step.kind = Step::Kind::Back;
        } else if ((autopilotOn() || driving_) && rng.value() < kLetItDriveChance) {
            // This second draw is made only while the autopilot is on or the pedal is held, and
            // comes after the back key, so about half of the other steps become long waits in
            // which the bus can get somewhere.
            step = waiting(rng);
            step.frames *= kDrivingWaitFactor;
        } else if (r < kBackChance + kWaitChance) {
            step = waiting(rng);
        } else if (r < kBackChance + kWaitChance + kStockChance) {
            step.kind = Step::Kind::Stock;
            step.what = kStockWords[rng.range(0, static_cast<int>(std::size(kStockWords)))];
        } else if (bus && r < kBackChance + kWaitChance + kStockChance + kDrivingChance) {
            drivingStep(rng, step);
        } else {
            const auto buttons = layout().clickableButtons();
            if (buttons.empty()) return waiting(rng);
            step.kind = Step::Kind::Tap;
            step.what = novelButton(buttons, rng);
        }
        return step;
    }

    // False when the step cannot be taken now (nothing then happens).
    bool perform(const Step& step) {
        switch (step.kind) {
            case Step::Kind::Tap: {
                // Looked up again by path, because a step from a list meets a screen that may
                // differ from the one it was chosen on. In a shrunk list this is how a tap whose
                // way there was cut away drops out.
                Object* button = clickable(step.what);
                if (!button) return false;
                // Noted before the press, because the route depends on the mode the menu is in at
                // this moment and the press may change it.
                noteRoute(step.what);
                ++pressed_[step.what];
                button->get<Button>()->press();
                break;
            }
            case Step::Kind::Back: runner_->execute("key back"); break;
            case Step::Kind::Wait: break;
            case Step::Kind::WatchAd:
                if (adOnScreen() != "rewarded") return false;
                runner_->execute("ads watch");
                break;
            case Step::Kind::CloseAd:
                if (adOnScreen() == "none") return false;
                runner_->execute("ads close");
                break;
            case Step::Kind::Stock: runner_->execute("ads " + step.what); break;
            case Step::Kind::Autopilot:
            case Step::Kind::Drive:
                if (!runtime_->findWithTag(tags::Player)) return false;
                runner_->execute((step.kind == Step::Kind::Drive ? "drive " : "autopilot ") + step.what);
                // The pedal counts as held after a drive step unless its throttle text starts with
                // 0.0, as in "throttle=0.00 brake=0.20"; "throttle=0.30" sets it. An autopilot
                // step, on or off, clears it.
                driving_ = step.kind == Step::Kind::Drive && step.what.rfind("throttle=0.0", 0) != 0;
                break;
        }
        runner_->frames(step.frames);
        return true;
    }

    // What broke after the step, if anything.
    std::optional<Violation> check() {
        // The first broken rule is the one reported. stuck() and slowTime() may let the game run
        // on while they wait, so loggedError() comes after them and sees the lines written
        // meanwhile.
        if (auto v = stuck()) return v;
        if (auto v = slowTime()) return v;
        if (auto v = loggedError()) return v;
        if (auto v = lostProgress()) return v;
        return wrongMode();
    }

    std::string where() const { return sceneName() + " t=" + std::to_string(runtime_->time().time); }

private:
    void launch() {
        // The runner works on the runtime, so it goes first; the statics are reset while this
        // session has no runtime alive. The log belongs to the runtime, so reading starts again at
        // its first line.
        runner_.reset();
        runtime_.reset();
        freshProcessState();
        runtime_ = std::make_unique<Runtime>();
        runner_ = std::make_unique<ScenarioRunner>(*runtime_, quiet_, quiet_);
        install_(*runtime_, folder_.path);
        logRead_ = 0;
        scene_ = sceneName();
        route_.reset();
        driving_ = false;
    }

    // A button of the screen, the ones pressed less often before more
    // likely: the player is curious about what is new.
    std::string novelButton(const std::vector<Object*>& buttons, Random& rng) {
        std::vector<double> weights;
        double total = 0;
        for (const Object* b : buttons) {
            // A button not yet pressed weighs 1, one pressed three times 0.25, so of those two the
            // new one is taken in four of five cases. Counting is by path, which lets it outlast
            // the button objects.
            weights.push_back(1.0 / (1 + pressed_[b->path()]));
            total += weights.back();
        }
        // Walks along the weights until the drawn length is used up: with weights 1 and 0.25 and a
        // draw of 0.9, pick is 1.125, then 0.125, then below zero at the second button.
        double pick = rng.value() * total;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            pick -= weights[i];
            if (pick < 0) return buttons[i]->path();
        }
        return buttons.back()->path();
    }

    Step waiting(Random& rng) {
        Step step;
        step.kind = Step::Kind::Wait;
        step.frames = rng.range(kMinWaitFrames, kMaxWaitFrames + 1);
        return step;
    }

    void drivingStep(Random& rng, Step& step) {
        const float r = rng.value();
        if (r < 0.5f) {
            step.kind = Step::Kind::Autopilot;
            step.what = "on";
        } else if (r < 0.65f) {
            step.kind = Step::Kind::Autopilot;
            step.what = "off";
        } else {
            step.kind = Step::Kind::Drive;
            // Whole tenths cut to four characters: 3 gives "0.30", -3 gives "-0.3" and 10 gives
            // "1.00". perform() relies on a zero throttle being written as "0.00".
            auto tenth = [&](int lo, int hi) { return std::to_string(rng.range(lo, hi + 1) / 10.0).substr(0, 4); };
            step.what = "throttle=" + tenth(0, 10) + " brake=" + tenth(0, 3) + " steer=" + tenth(-10, 10);
        }
    }

    ScreenLayout layout() const {
        return ScreenLayout(*runtime_, ScreenLayout::kReferenceWidth, ScreenLayout::kReferenceHeight);
    }

    Object* clickable(const std::string& path) const {
        for (Object* o : layout().clickableButtons())
            if (o->path() == path) return o;
        return nullptr;
    }

    std::string adOnScreen() {
        std::size_t used = 0;
        return runner_->evaluate({"ads.onscreen"}, used).get<std::string>();
    }

    bool autopilotOn() const {
        const Object* bus = runtime_->findWithTag(tags::Player);
        for (Component* c : runtime_->componentsOfClass(Autopilot::kClassName))
            if (&c->object() == bus) return static_cast<const Autopilot*>(c)->isOn();
        return false;
    }

    std::string sceneName() const { return runtime_->activeScene() ? runtime_->activeScene()->name() : std::string(); }
    int levels() { return runtime_->settings().getInt(keys::Levels); }

    static bool endsWith(const std::string& path, std::string_view end) {
        return path.size() >= end.size() && path.compare(path.size() - end.size(), std::string::npos, end) == 0;
    }

    // The way into a level the player last took in the menu.
    void noteRoute(const std::string& path) {
        // The last way taken wins, and a button of another kind leaves it as it is, so the bus
        // choice and other screens in between do not lose it. wrongMode() compares it with the
        // mode the level runs in.
        if (path.find(std::string(names::LevelGrid) + "/") != std::string::npos) route_ = {GameMode::STORY_MODE, path};
        else if (path.find(names::BetStake) != std::string::npos) route_ = {GameMode::BET_MODE, path};
        else if (endsWith(path, kEventRoundButton)) route_ = {GameMode::EVENT_MODE, path};
        else if (endsWith(path, kEventLevelButton)) {
            // The menu's event level runs in the event mode when the menu is in it, else as a story level.
            const GameModeManager* modes = GameModeManager::Instance.get();
            const bool event = modes && modes->m_gameMode == GameMode::EVENT_MODE;
            route_ = {event ? GameMode::EVENT_MODE : GameMode::STORY_MODE, path};
        }
    }

    // Runs the game in short stretches until the condition holds or the
    // patience is used up.
    template <class Condition>
    bool within(double seconds, Condition holds) {
        // Whole stretches of 15 frames: 2 seconds at 60 frames a second are 120 frames, 8
        // stretches, and a remainder is dropped. The condition is tested before the first stretch,
        // so one that already holds costs no game time.
        const long long stretches = std::llround(seconds / ScenarioRunner::kFrameSeconds) / kPatienceStepFrames;
        for (long long i = 0; i < stretches; ++i) {
            if (holds()) return true;
            runner_->frames(kPatienceStepFrames);
        }
        return holds();
    }

    std::string screenSignature() const {
        std::string s = sceneName();
        const ScreenLayout screens = layout();
        for (const ScreenElement& e : screens.elements()) s += "|" + e.object->path();
        return s;
    }

    bool somethingToDo() { return adOnScreen() != "none" || !layout().clickableButtons().empty(); }

    std::optional<Violation> stuck() {
        // A dead end needs three things: nothing to do for the whole patience, nothing to do after
        // the back key, and the same screen as before it. The back press is not recorded as a
        // step, but a replay runs this check after its steps too and so repeats it.
        if (within(kPatienceSeconds, [&] { return somethingToDo(); })) return std::nullopt;
        const std::string before = screenSignature();
        runner_->execute("key back");
        runner_->frames(kBackKeyFrames);
        if (somethingToDo() || screenSignature() != before) return std::nullopt;
        return Violation{"stuck",
                         "nothing is clickable in scene " + sceneName() + ", nothing changes within " +
                             std::to_string(static_cast<int>(kPatienceSeconds)) +
                             " s and the back key changes nothing (time scale " +
                             std::to_string(runtime_->time().timeScale) + ")"};
    }

    // Whether the screen may hold game time back: a popup or an ad is up,
    // or in a level the player is not simply driving (the level says it is
    // paused, its driving screen is down, or another of its screens offers
    // buttons beside it).
    bool timeMayStop() {
        const ScreenLayout screens = layout();
        if (screens.topLayer() > 0 || adOnScreen() != "none") return true;
        const GameManagerU* level = GameManagerU::instance.get();
        if (!level || !level->object().activeInHierarchy()) return false;
        if (level->isPause) return true;
        const Object* driving = level->GamePlayPanel.get();
        if (!driving || !driving->activeInHierarchy()) return true;
        const auto buttons = screens.clickableButtons();
        return std::any_of(buttons.begin(), buttons.end(), [&](const Object* b) { return !isUnder(b, driving); });
    }

    std::optional<Violation> slowTime() {
        if (within(kPatienceSeconds, [&] { return runtime_->time().timeScale >= 1 || timeMayStop(); })) return std::nullopt;
        return Violation{"time scale", "time scale " + std::to_string(runtime_->time().timeScale) + " for " +
                                           std::to_string(static_cast<int>(kPatienceSeconds)) + " s in scene " +
                                           sceneName() + " with no popup or pause screen up"};
    }

    std::optional<Violation> loggedError() {
        // Picks up where the last check stopped. The increment on return steps past the reported
        // line, so when this rule is ignored the next check does not report the same line again.
        const auto& lines = runtime_->log().all();
        for (; logRead_ < lines.size(); ++logRead_)
            if (isRuntimeError(lines[logRead_])) return Violation{"log error", lines[logRead_++]};
        return std::nullopt;
    }

    std::optional<Violation> lostProgress() {
        const int now = levels();
        if (now < levelsSeen_)
            return Violation{"levels", "\"levels\" went down from " + std::to_string(levelsSeen_) + " to " + std::to_string(now)};
        levelsSeen_ = now;
        return std::nullopt;
    }

    std::optional<Violation> wrongMode() {
        const std::string scene = sceneName();
        // A level counts as entered when the scene noted before was the menu and the present one
        // is the level; a restart from within a level is not judged.
        const bool entered = scene == scenes::kGamePlay && scene_ == scenes::kMenu;
        if (scene != scene_ && scene == scenes::kMenu) route_.reset();
        scene_ = scene;
        if (!entered || !route_) return std::nullopt;
        const GameModeManager* modes = GameModeManager::Instance.get();
        const GameMode mode = modes ? modes->m_gameMode : GameMode::STORY_MODE;
        // A copy, since route_ is emptied on the next line while the message still needs the path.
        const auto [wanted, via] = *route_;
        route_.reset();
        if (mode == wanted) return std::nullopt;
        return Violation{"mode", "the level entered through " + via + " runs in the " + modeName(mode) +
                                     " mode, not the " + modeName(wanted) + " mode"};
    }

    const Install& install_;
    InstallFolder folder_;
    std::ostream quiet_{nullptr};
    // Members go in reverse order of declaration: the runner, then the runtime it refers to, and
    // the folder later, once neither of them is left to use its files.
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<ScenarioRunner> runner_;
    std::size_t logRead_ = 0;
    int levelsSeen_ = 0;
    std::string scene_;
    std::optional<std::pair<GameMode, std::string>> route_;
    std::map<std::string, int> pressed_;
    bool driving_ = false;  // the player holds the pedal down
};

// ---- the explorer ------------------------------------------------------------------------------

std::string Explorer::Step::script() const {
    std::string s;
    switch (kind) {
        case Kind::Tap: s = "tap " + what; break;
        case Kind::Back: s = "key back"; break;
        case Kind::Wait: break;
        case Kind::WatchAd: s = "ads watch"; break;
        case Kind::CloseAd: s = "ads close"; break;
        case Kind::Stock: s = "ads " + what; break;
        case Kind::Autopilot: s = "autopilot " + what; break;
        case Kind::Drive: s = "drive " + what; break;
    }
    // A tap with 30 frames becomes two lines, "tap PATH" and "frames 30"; a wait is the frames
    // line alone, and 0 frames add nothing.
    if (frames > 0) s += (s.empty() ? "" : "\n") + std::string("frames ") + std::to_string(frames);
    return s;
}

std::vector<Explorer::Step> Explorer::parse(std::istream& in) {
    // The first matching prefix wins, so "ads watch" and "ads close" must stand before the bare
    // "ads ", which would take them for stock steps.
    static const std::pair<const char*, Step::Kind> kinds[] = {
        {"tap ", Step::Kind::Tap},          {"key back", Step::Kind::Back},     {"ads watch", Step::Kind::WatchAd},
        {"ads close", Step::Kind::CloseAd}, {"ads ", Step::Kind::Stock},        {"autopilot ", Step::Kind::Autopilot},
        {"drive ", Step::Kind::Drive}};
    std::vector<Step> steps;
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (line == "boot") continue;
        if (line.rfind("frames ", 0) == 0) {
            // After a tap, "frames 30" and "frames 120" give the tap its 30 frames and then a wait
            // of 120. Text without a number makes stoll throw.
            const long long n = std::stoll(line.substr(7));
            // The frames after a step, or a wait of their own.
            if (steps.empty() || steps.back().frames > 0) steps.push_back(Step{Step::Kind::Wait, "", n});
            else steps.back().frames = n;
            continue;
        }
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                       [&](const auto& k) { return line.rfind(k.first, 0) == 0; });
        if (kind == std::end(kinds)) throw std::invalid_argument("not a step of a press list: " + line);
        const std::string prefix = kind->first;
        const bool fixedWords = kind->second == Step::Kind::Back || kind->second == Step::Kind::WatchAd ||
                                kind->second == Step::Kind::CloseAd;
        steps.push_back(Step{kind->second, fixedWords ? "" : line.substr(prefix.size()), 0});
    }
    return steps;
}

Explorer::Install Explorer::gameInstall(const GameOptions& options) {
    GameOptions o = options;
    // The saves have to reach the folder, since a relaunch after quitting builds a new runtime on
    // that folder and expects them there.
    o.settingsInMemory = false;
    o.echoLog = false;
    o.script.reset();
    if (!o.now) o.now = DateTime::parseIso(kExploreNow);
    if (!o.utcOffsetMinutes) o.utcOffsetMinutes = 0;
    // The options are captured by value, so the install does not depend on the caller's copy;
    // mutable lets each call put its own folder in.
    return [o](Runtime& runtime, const fs::path& folder) mutable {
        o.dataDir = folder;
        setUpGame(runtime, o);
        if (o.exploreSeasoned) {
            SavedSettings& saves = runtime.settings();
            saves.setInt(keys::PrivacyAccepted, 1);
            saves.setInt(keys::Levels, kSeasonedLevels);
            saves.setInt(keys::TotalCash, kSeasonedCoins);
        }
        runtime.loadSceneNow(*runtime.sceneInfo(scenes::kStartupIndex));
    };
}

// The same three saves as gameInstall() makes, as scenario commands for the head of the printed
// list. A save added there has to be added here, or the list would not play the same way.
std::vector<std::string> Explorer::seasonedSaves() {
    return {std::string("prefs int ") + keys::PrivacyAccepted + " 1",
            std::string("prefs int ") + keys::Levels + " " + std::to_string(kSeasonedLevels),
            std::string("prefs int ") + keys::TotalCash + " " + std::to_string(kSeasonedCoins)};
}

Explorer::Explorer(Install install, fs::path workFolder, std::ostream& out)
    : install_(std::move(install)), work_(std::move(workFolder)), out_(out) {}

Explorer::Outcome Explorer::play(const std::vector<Step>* script, unsigned seed, int presses) {
    ++installs_;
    Session session(install_, work_ / ("install-" + std::to_string(installs_)), false);
    Random rng(seed);
    Outcome outcome;
    const std::size_t count = script ? script->size() : static_cast<std::size_t>(std::max(0, presses));
    for (std::size_t i = 0; i < count; ++i) {
        const Step step = script ? (*script)[i] : session.choose(rng);
        bool taken = false;
        try {
            taken = session.perform(step);
            // A step that could not be taken is neither recorded nor checked, but uses up its
            // turn, so fewer steps may be performed than asked for.
            if (!taken) continue;
            outcome.performed.push_back(step);
            if (trace_) *trace_ << "  [" << session.where() << "] " << step.script() << '\n';
            outcome.violation = session.check();
            if (outcome.violation &&
                std::find(ignored_.begin(), ignored_.end(), outcome.violation->rule) != ignored_.end())
                outcome.violation.reset();
            if (!outcome.violation) session.relaunchAfterQuit();
        } catch (const std::exception& e) {
            // If perform() threw, the step is not on the list yet; if a check or the relaunch
            // threw, it is. Either way the list ends with the step that broke.
            if (!taken) outcome.performed.push_back(step);
            outcome.violation = Violation{"crash", e.what()};
        }
        if (outcome.violation) {
            outcome.violation->step = outcome.performed.size() - 1;
            break;
        }
    }
    return outcome;
}

Explorer::Outcome Explorer::explore(unsigned seed, int presses) { return play(nullptr, seed, presses); }

Explorer::Outcome Explorer::replay(const std::vector<Step>& steps) { return play(&steps, 0, 0); }

std::vector<Explorer::Step> Explorer::shrink(const std::vector<Step>& steps, const Violation& violation) {
    std::vector<Step> best(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(steps.size(), violation.step + 1)));
    // A candidate that still breaks the rule, cut down to the steps taken
    // up to the break.
    auto stillBreaks = [&](const std::vector<Step>& candidate) {
        if (replays_ >= kMaxReplays) return false;
        ++replays_;
        const Outcome o = replay(candidate);
        // The same rule is enough; the detail may differ, since fewer steps can break it on
        // another screen.
        if (!o.violation || o.violation->rule != violation.rule) return false;
        // What was performed is taken, not the candidate, so steps that could not be taken fall
        // out as well.
        best.assign(o.performed.begin(), o.performed.begin() + static_cast<std::ptrdiff_t>(o.violation->step + 1));
        return true;
    };
    // Delta debugging: drop stretches of steps while the rule still
    // breaks, first long ones, then ever shorter, down to single steps;
    // each size sweeps from the end, where the steps that matter least
    // for what came before lie.
    // What one step made possible may be cut only after that step: the
    // short stretches are swept again until none can go.
    bool cutAny = true;
    // A list of 20 steps is tried in stretches of 10, 5, 2 and 1. If the sweep of single steps cut
    // something, size goes back to 2 for another round; otherwise the search ends. The budget of
    // replays can end it sooner, and best then holds the shortest list so far.
    for (std::size_t size = std::max<std::size_t>(best.size() / 2, 1); replays_ < kMaxReplays;) {
        if (size <= kFineCut) cutAny = false;
        for (std::size_t end = best.size(); end > 0 && replays_ < kMaxReplays;) {
            const std::size_t begin = end > size ? end - size : 0;
            std::vector<Step> candidate(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(begin));
            candidate.insert(candidate.end(), best.begin() + static_cast<std::ptrdiff_t>(std::min(end, best.size())), best.end());
            const bool cut = stillBreaks(candidate);
            cutAny = cutAny || cut;
            // Short stretches are tried at every place, long ones side by side.
            const std::size_t next = size <= kFineCut && end > 1 ? end - 1 : begin;
            // After a cut the sweep goes on in front of the gap; best may have become shorter than
            // begin, hence the limit.
            end = cut ? std::min(begin, best.size()) : next;
        }
        if (size > 1) size /= 2;
        else if (cutAny) size = kFineCut;
        else break;
    }
    return best;
}

int Explorer::run(unsigned seed, int presses) {
    const Outcome found = explore(seed, presses);
    trace_ = nullptr;  // the replays of the shrinking are not traced
    if (!found.violation) {
        out_ << "explore: seed " << seed << ": " << found.performed.size() << " presses, no violation" << std::endl;
        return 0;
    }
    const Violation& v = *found.violation;
    out_ << "explore: seed " << seed << ": VIOLATION after press " << v.step + 1 << ": " << v.rule << ": " << v.detail
         << std::endl;
    replays_ = 0;
    // One replay before shrinking shows whether the steps break the rule again from a fresh
    // install; if not, cutting would have nothing to go by and the full list is printed.
    const Outcome again = replay(std::vector<Step>(found.performed.begin(), found.performed.begin() + static_cast<std::ptrdiff_t>(v.step + 1)));
    ++replays_;
    std::vector<Step> list = found.performed;
    list.resize(v.step + 1);
    if (!again.violation || again.violation->rule != v.rule) {
        out_ << "explore: seed " << seed << ": the presses do not break the rule again from a fresh install; all of them:\n";
    } else {
        list = shrink(list, v);
        out_ << "explore: seed " << seed << ": shortest press list found: " << list.size() << " presses ("
             << replays_ << " replays from a fresh install); as a scenario:\n";
    }
    for (const std::string& line : preamble_) out_ << "  " << line << '\n';
    out_ << "  boot\n";
    for (const Step& step : list) {
        std::string lines = step.script();
        // Indents the second line of a step. Each newline becomes three characters, and moving on
        // by three passes it, or the search would find the same one again.
        for (std::size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; at += 3) lines.replace(at, 1, "\n  ");
        out_ << "  " << lines << '\n';
    }
    out_ << "  # then: " << v.rule << std::endl;
    return 1;
}

// Returns 0 when no rule broke, 1 when one did, and 2 when the data folder is not empty or the
// press list cannot be opened.
int Explorer::main(const GameOptions& options, std::ostream& out, std::ostream& err) {
    fs::path work;
    bool temporary = !options.dataDir;
    if (options.dataDir) {
        work = *options.dataDir;
        if (fs::exists(work) && !fs::is_empty(work)) {
            err << "busrun: --explore needs a fresh data folder; " << work.string() << " is not empty\n";
            return 2;
        }
    } else {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        work = fs::temp_directory_path() / ("busrun-explore-" + std::to_string(stamp));
    }
    fs::create_directories(work);
    int status = 0;
    if (options.exploreReplay) {
        std::ifstream file(*options.exploreReplay);
        if (!file) {
            err << "busrun: cannot open press list " << options.exploreReplay->string() << '\n';
            return 2;
        }
        Explorer explorer(gameInstall(options), work / "replay", out);
        for (const std::string& rule : options.exploreIgnored) explorer.ignore(rule);
        explorer.traceTo(&out);
        const Outcome o = explorer.replay(parse(file));
        if (o.violation) out << "explore: VIOLATION after press " << o.violation->step + 1 << ": " << o.violation->rule << ": " << o.violation->detail << '\n';
        else out << "explore: " << o.performed.size() << " presses taken, no violation\n";
        status = o.violation ? 1 : 0;
    }
    // Seed 5 with 3 seeds plays 5, 6 and 7, each in a folder of its own; a replay takes none of
    // them.
    for (int k = 0; k < options.exploreSeeds && !options.exploreReplay; ++k) {
        GameOptions game = options;
        game.seed = options.seed + static_cast<unsigned>(k);
        Explorer explorer(gameInstall(game), work / ("seed-" + std::to_string(game.seed)), out);
        if (options.exploreSeasoned) explorer.setPreamble(seasonedSaves());
        // gameInstall() turns the log echo off, so --log here asks for the trace of steps instead.
        if (options.echoLog) explorer.traceTo(&err);
        for (const std::string& rule : options.exploreIgnored) explorer.ignore(rule);
        // Later seeds still run after a violation, and the 1 stays in the status.
        status |= explorer.run(game.seed, options.explorePresses);
    }
    std::error_code ec;
    if (temporary) fs::remove_all(work, ec);
    return status;
}

}  // namespace busrun
