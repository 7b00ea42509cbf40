#include "app/GameOptions.h"
#include "app/SaveNotice.h"

#include "platform/sdk/SdkServices.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdlib>
#include <iostream>

#include "menu/StoreManager.h"
#include "platform/Runtime.h"
#include "scenes/SceneCatalog.h"
#include "state/LastingKeys.h"

namespace busrun {

namespace {

std::optional<int> wholeNumber(const std::string& s) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::optional<double> secondsValue(const std::string& s) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        if (used == s.size() && v >= 0) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool parseScreen(const std::string& s, GameOptions& o) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto w = wholeNumber(s.substr(0, x));
    auto h = wholeNumber(s.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0) return false;
    o.screenWidth = *w;
    o.screenHeight = *h;
    return true;
}

// The options that take a value.
const std::string kValueOptions[] = {"--data-dir", "--script", "--now", "--utc-offset", "--culture", "--memory-mb",
                                     "--screen", "--quit-after", "--ads", "--appopen", "--campaign-levels", "--campaign-bus", "--seed",
                                     "--presses", "--seeds", "--replay", "--ignore"};

}  // namespace

std::string usage() {
    return "usage: busrun [--headless] [--data-dir DIR] [--script FILE|-] [--now YYYY-MM-DDTHH:MM:SS]\n"
           "              [--utc-offset +HH:MM] [--culture NAME] [--memory-mb N] [--screen WxH] [--seed N]\n"
           "              [--log] [--screenshot-after SECONDS FILE]... [--quit-after SECONDS] [--stats]\n"
           "              [--ads KEY=VALUE]... [--appopen KEY=VALUE]...\n"
           "  --headless   run without a window at fixed 60 Hz frames, reading scenario commands\n"
           "               from the script (standard input without --script)\n"
           "  --campaign   with --headless: the autopilot plays all 30 story levels through the menu\n"
           "               from a fresh data folder (a new temporary one without --data-dir)\n"
           "  --campaign-levels FIRST-LAST   the campaign from level FIRST to LAST, the levels\n"
           "               before counted as completed\n"
           "  --campaign-bus N   the campaign drives bus N of the store (0-12), owned and chosen\n"
           "  --explore    with --headless: a restless player presses random buttons from a fresh install\n"
           "               and checks every press (no crash, no error logged, no dead end, ...);\n"
           "               --seed N --presses K (300) --seeds COUNT (1): seeds N to N+COUNT-1;\n"
           "               --replay FILE: the press list it printed, checked again step by step;\n"
           "               --seasoned: the installs are a seasoned player's (levels 29, 500000 coins);\n"
           "               --ignore RULE: a rule not to report (crash, \"log error\", stuck, \"time scale\",\n"
           "               levels, mode)\n"
           "  --log        echo the game's log lines to standard error\n"
           "  without --headless the game opens its window (1280x720; F11 fullscreen, F12 screenshot);\n"
           "  --script runs a scenario in the window, --screenshot-after writes a PNG at a run time,\n"
           "  --quit-after closes the window, --stats prints the frames per second at the end\n"
           "  --ads, --appopen  settings of the simulated mediation and app-open ad networks\n"
           "               (over ad_networks.json in the data folder), e.g. --ads rewardedVideo.noFill=true\n"
           "               or --appopen failLoad=true\n";
}

std::optional<GameOptions> parseCommandLine(int argc, const char* const argv[], std::string& error) {
    GameOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--headless") { o.headless = true; continue; }
        if (arg == "--campaign") { o.campaign = true; continue; }
        if (arg == "--explore") { o.explore = true; continue; }
        if (arg == "--seasoned") { o.explore = true; o.exploreSeasoned = true; continue; }
        if (arg == "--help" || arg == "-h") { o.help = true; continue; }
        if (arg == "--log") { o.echoLog = true; continue; }
        if (arg == "--stats") { o.stats = true; continue; }
        if (arg == "--screenshot-after") {
            if (i + 2 >= argc) { error = "--screenshot-after needs SECONDS and FILE"; return std::nullopt; }
            const auto seconds = secondsValue(argv[i + 1]);
            if (!seconds) { error = std::string("--screenshot-after wants seconds, got ") + argv[i + 1]; return std::nullopt; }
            o.screenshotsAt.emplace_back(*seconds, argv[i + 2]);
            i += 2;
            continue;
        }
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) == std::end(kValueOptions)) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        auto v = value();
        if (!v) return std::nullopt;
        if (arg == "--data-dir") {
            o.dataDir = *v;
        } else if (arg == "--script") {
            o.script = *v;
        } else if (arg == "--now") {
            o.now = DateTime::parseIso(*v);
            if (!o.now) { error = "--now wants YYYY-MM-DDTHH:MM:SS, got " + *v; return std::nullopt; }
        } else if (arg == "--utc-offset") {
            o.utcOffsetMinutes = Clock::parseOffset(*v);
            if (!o.utcOffsetMinutes) { error = "--utc-offset wants +HH:MM or -HH:MM, got " + *v; return std::nullopt; }
        } else if (arg == "--culture") {
            if (!Culture::byName(*v)) {
                error = "unknown culture " + *v + " (known:";
                for (auto& n : Culture::names()) error += " " + n;
                error += ")";
                return std::nullopt;
            }
            o.culture = *v;
        } else if (arg == "--memory-mb") {
            o.memoryMB = wholeNumber(*v);
            if (!o.memoryMB || *o.memoryMB <= 0) { error = "--memory-mb wants a positive whole number, got " + *v; return std::nullopt; }
        } else if (arg == "--screen") {
            if (!parseScreen(*v, o)) { error = "--screen wants WIDTHxHEIGHT, got " + *v; return std::nullopt; }
        } else if (arg == "--quit-after") {
            o.quitAfter = secondsValue(*v);
            if (!o.quitAfter) { error = "--quit-after wants seconds, got " + *v; return std::nullopt; }
        } else if (arg == "--ads") {
            AdNetworkSettings check;
            if (auto problem = applyAdNetworkSetting(check, *v); !problem.empty()) { error = "--ads: " + problem; return std::nullopt; }
            o.mediationSettings.push_back(*v);
        } else if (arg == "--appopen") {
            AppOpenNetworkSettings check;
            if (auto problem = check.apply(*v); !problem.empty()) { error = "--appopen: " + problem; return std::nullopt; }
            o.appOpenSettings.push_back(*v);
        } else if (arg == "--campaign-levels") {
            const auto dash = v->find('-');
            const auto first = wholeNumber(v->substr(0, dash));
            const auto last = dash == std::string::npos ? std::nullopt : wholeNumber(v->substr(dash + 1));
            if (!first || !last || *first < 1 || *last > 30 || *first > *last) {
                error = "--campaign-levels wants FIRST-LAST within 1-30, got " + *v;
                return std::nullopt;
            }
            o.campaign = true;
            o.campaignFirst = *first;
            o.campaignLast = *last;
        } else if (arg == "--campaign-bus") {
            const auto bus = wholeNumber(*v);
            if (!bus || *bus < 0 || *bus > StoreManager::kLastBus) {
                error = "--campaign-bus wants a bus from 0 to " + std::to_string(StoreManager::kLastBus) + ", got " + *v;
                return std::nullopt;
            }
            o.campaign = true;
            o.campaignBus = *bus;
        } else if (arg == "--ignore") {
            static const char* const kRules[] = {"crash", "log error", "stuck", "time scale", "levels", "mode"};
            if (std::find(std::begin(kRules), std::end(kRules), *v) == std::end(kRules)) {
                error = "--ignore wants a rule (crash, \"log error\", stuck, \"time scale\", levels, mode), got " + *v;
                return std::nullopt;
            }
            o.exploreIgnored.push_back(*v);
        } else if (arg == "--replay") {
            o.explore = true;
            o.exploreReplay = *v;
        } else if (arg == "--presses" || arg == "--seeds") {
            const auto n = wholeNumber(*v);
            if (!n || *n <= 0) { error = arg + " wants a positive whole number, got " + *v; return std::nullopt; }
            (arg == "--presses" ? o.explorePresses : o.exploreSeeds) = *n;
        } else if (arg == "--seed") {
            auto s = wholeNumber(*v);
            if (!s || *s < 0) { error = "--seed wants a whole number, got " + *v; return std::nullopt; }
            o.seed = static_cast<unsigned>(*s);
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return o;
}

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "busrun";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/busrun";
    return std::filesystem::current_path() / "busrun-data";
}

namespace {

// The simulated outside services: the ad networks' settings file in the
// data folder, then the command line's overrides; the analytics and
// attribution journals beside the saved settings.
void setUpServices(Runtime& runtime, const GameOptions& o) {
    SdkSettings settings;
    if (!o.settingsInMemory) {
        settings.dataFolder = o.dataDir ? *o.dataDir : defaultDataDir();
        SdkSettingsRead read = loadSdkSettings(settings.dataFolder / SdkServices::kSettingsFile);
        if (!read.error.empty()) {
            runtime.log().line(read.error);
            std::cerr << "busrun: " << read.error << '\n';
        }
        settings.mediation = read.settings.mediation;
        settings.appOpen = read.settings.appOpen;
    }
    // Checked when the command line was read.
    for (const std::string& kv : o.mediationSettings) applyAdNetworkSetting(settings.mediation, kv);
    for (const std::string& kv : o.appOpenSettings) settings.appOpen.apply(kv);
    runtime.setSdk(std::make_unique<SdkServices>(settings, &runtime.log()));
}

}  // namespace

void setUpGame(Runtime& runtime, const GameOptions& o) {
    if (o.echoLog) runtime.log().echoTo(&std::cerr);
    if (!o.settingsInMemory) {
        const std::size_t before = runtime.log().all().size();
        runtime.settings().setLasting(keys::lasting);
        runtime.settings().open(o.dataDir ? *o.dataDir : defaultDataDir());
        // A damaged or unwritable settings file is news for the player, not
        // only for the log.
        const auto& lines = runtime.log().all();
        if (!o.echoLog)
            for (std::size_t i = before; i < lines.size(); ++i) std::cerr << "busrun: " << lines[i] << '\n';
        // So are saves that fail later; the screen says so too.
        runtime.settings().reportTo(o.echoLog ? nullptr : &std::cerr);
        SaveNotice::create(runtime);
    }
    if (o.utcOffsetMinutes) runtime.clock().setUtcOffsetMinutes(*o.utcOffsetMinutes);
    if (o.now) runtime.clock().setLocalNow(*o.now);
    runtime.setCulture(*Culture::byName(o.culture));
    if (o.memoryMB) runtime.device().systemMemoryMB = *o.memoryMB;
    if (o.screenWidth) {
        runtime.device().screenWidth = *o.screenWidth;
        runtime.device().screenHeight = *o.screenHeight;
    }
    runtime.random().seed(o.seed);
    setUpServices(runtime, o);
    scenes::describeAllClasses();
    scenes::registerAll(runtime);
}

}  // namespace busrun
