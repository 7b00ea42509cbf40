// The command line as a table of flags: each with the name of its value,
// what it does, and the function that takes the value into the options.
// The parser and the usage text are made from the same table.

#include <algorithm>
#include <charconv>
#include <iterator>
#include <sstream>

#include "app/GameOptions.h"
#include "app/HelpText.h"
#include "menu/StoreManager.h"
#include "platform/Culture.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {

namespace {

// The whole text has to be the number: from_chars skips no blanks, takes no leading plus and stops
// at the first foreign character, so "12x" ends too early and gives nothing, as do "" and a number
// too large for int. A minus sign does pass, so callers check the range themselves.
std::optional<int> wholeNumber(const std::string& s) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// stod throws on text without a number and on overflow, and reports in used how far it read:
// "2.5s" gives 2.5 with used 3 of 4 characters and is refused. The comparison with 0 turns away
// negative times and NaN as well.
std::optional<double> secondsValue(const std::string& s) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        if (used == s.size() && v >= 0) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while a second x ends up in the height and
// fails there. The options are written after both halves have passed, so a refused text leaves the
// screen size as it was.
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

using Values = std::vector<std::string>;

// One row of the table. The texts are string literals, so plain pointers to them stay valid, and
// apply is a plain function pointer, which a lambda converts to only as long as it captures
// nothing.
struct Flag {
    // The flag, or the flag and its short form: "--help, -h".
    const char* flag;
    // The names of its values, one a word: "", "DIR", "SECONDS FILE".
    const char* values;
    const char* help;
    // Takes the values into the options; the problem, or "" when they fit.
    std::string (*apply)(GameOptions&, const Values&);
};

// These have to match the rule names in the explorer's violations letter for letter, since the
// explorer compares them as strings when it skips an ignored rule.
const char* const kExploreRules[] = {"crash", "log error", "stuck", "time scale", "levels", "mode"};

// The explorer's positive counts: --presses, --seeds.
template <int GameOptions::*Count>
std::string positiveCount(GameOptions& o, const Values& v, const char* flag) {
    // The count is written after the check, so a refused value leaves the one before in place; 0
    // is refused along with negative numbers and text.
    const auto n = wholeNumber(v[0]);
    if (!n || *n <= 0) return std::string(flag) + " wants a positive whole number, got " + v[0];
    o.*Count = *n;
    return "";
}

// Built on the first call and kept until the program ends. findFlag() hands out pointers into it,
// so the table must not change once it is made.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {"--headless", "",
         "run without a window at fixed 60 Hz frames, as fast as the machine allows, reading scenario commands from "
         "the script (standard input without --script, or with --script -)",
         [](GameOptions& o, const Values&) { o.headless = true; return std::string(); }},
        {"--data-dir", "DIR", "the player's data folder (default $XDG_DATA_HOME/busrun, else ~/.local/share/busrun)",
         [](GameOptions& o, const Values& v) { o.dataDir = v[0]; return std::string(); }},
        {"--script", "FILE|-",
         "play a scenario script (--help-script prints its language); in the window each frame is shown and "
         "screenshot FILE works",
         [](GameOptions& o, const Values& v) { o.script = v[0]; return std::string(); }},
        {"--now", "YYYY-MM-DDTHH:MM:SS", "the local date and time the game clock starts at",
         [](GameOptions& o, const Values& v) {
             o.now = DateTime::parseIso(v[0]);
             return o.now ? std::string() : "--now wants YYYY-MM-DDTHH:MM:SS, got " + v[0];
         }},
        {"--utc-offset", "+HH:MM", "the time zone, +HH:MM or -HH:MM",
         [](GameOptions& o, const Values& v) {
             o.utcOffsetMinutes = Clock::parseOffset(v[0]);
             return o.utcOffsetMinutes ? std::string() : "--utc-offset wants +HH:MM or -HH:MM, got " + v[0];
         }},
        {"--culture", "NAME", "the date text: en-US (the default), de-DE, en-GB or fr-FR",
         [](GameOptions& o, const Values& v) {
             if (Culture::byName(v[0])) {
                 o.culture = v[0];
                 return std::string();
             }
             std::string error = "unknown culture " + v[0] + " (known:";
             for (auto& n : Culture::names()) error += " " + n;
             return error + ")";
         }},
        {"--memory-mb", "N", "the device's memory, in MB",
         [](GameOptions& o, const Values& v) {
             o.memoryMB = wholeNumber(v[0]);
             if (o.memoryMB && *o.memoryMB > 0) return std::string();
             return "--memory-mb wants a positive whole number, got " + v[0];
         }},
        {"--screen", "WxH", "the screen size the game asks for",
         [](GameOptions& o, const Values& v) {
             return parseScreen(v[0], o) ? std::string() : "--screen wants WIDTHxHEIGHT, got " + v[0];
         }},
        {"--seed", "N", "the seed of the game's random numbers (the explorer's first seed)",
         [](GameOptions& o, const Values& v) {
             // Read as an int, so with 32 bits the largest seed is 2147483647, and a negative one
             // is refused before the cast would turn it into a huge unsigned number.
             auto s = wholeNumber(v[0]);
             if (!s || *s < 0) return "--seed wants a whole number, got " + v[0];
             o.seed = static_cast<unsigned>(*s);
             return std::string();
         }},
        {"--log", "", "echo the game's log lines to standard error",
         [](GameOptions& o, const Values&) { o.echoLog = true; return std::string(); }},
        {"--event-debug", "",
         "the seasonal event's test switch: the event \"Christmas\" from 15/05/2023 to 20/06/2023, ten times the "
         "points, and a test panel on the progress bar",
         [](GameOptions& o, const Values&) { o.eventDebug = true; return std::string(); }},
        {"--screenshot-after", "SECONDS FILE",
         "in the window: write a PNG of it at that run time (F12 takes one at any time); may be given more than once",
         [](GameOptions& o, const Values& v) {
             const auto seconds = secondsValue(v[0]);
             if (!seconds) return "--screenshot-after wants seconds, got " + v[0];
             o.screenshotsAt.emplace_back(*seconds, v[1]);
             return std::string();
         }},
        {"--quit-after", "SECONDS", "in the window: close it at that run time",
         [](GameOptions& o, const Values& v) {
             // The optional is tested for holding a value, not for being nonzero, so --quit-after
             // 0 is accepted.
             o.quitAfter = secondsValue(v[0]);
             return o.quitAfter ? std::string() : "--quit-after wants seconds, got " + v[0];
         }},
        {"--stats", "", "in the window: print the frames per second at the end",
         [](GameOptions& o, const Values&) { o.stats = true; return std::string(); }},
        {"--no-shadows", "", "in the window: draw the town without the sun's shadows, whatever the quality",
         [](GameOptions& o, const Values&) { o.shadows = false; return std::string(); }},
        {"--shadows", "", "in the window: draw the sun's shadows even where the preset leaves them out",
         [](GameOptions& o, const Values&) { o.shadows = true; return std::string(); }},
        {"--ads", "KEY=VALUE",
         "a setting of the simulated mediation ad network, over ad_networks.json in the data folder, e.g. --ads "
         "rewardedVideo.noFill=true; may be given more than once",
         [](GameOptions& o, const Values& v) {
             // The setting is tried on a throwaway object so that a problem is reported at once;
             // what is kept is the text itself, in the order given, to be applied over the
             // settings from the data folder.
             AdNetworkSettings check;
             if (auto problem = applyAdNetworkSetting(check, v[0]); !problem.empty()) return "--ads: " + problem;
             o.mediationSettings.push_back(v[0]);
             return std::string();
         }},
        {"--appopen", "KEY=VALUE",
         "a setting of the simulated app-open ad network, e.g. --appopen failLoad=true; may be given more than once",
         [](GameOptions& o, const Values& v) {
             AppOpenNetworkSettings check;
             if (auto problem = check.apply(v[0]); !problem.empty()) return "--appopen: " + problem;
             o.appOpenSettings.push_back(v[0]);
             return std::string();
         }},
        {"--services", "URL",
         "the http(s) address of the remote configuration and push messaging server, over services.json in the data "
         "folder; without either, the documents shipped in assets/remote/",
         [](GameOptions& o, const Values& v) {
             if (auto problem = checkServicesAddress(v[0]); !problem.empty()) return "--services: " + problem;
             o.services = normalisedServicesAddress(v[0]);
             return std::string();
         }},
        {"--campaign", "",
         "with --headless: the autopilot plays all 30 story levels through the menu from a fresh data folder (a new "
         "temporary one without --data-dir)",
         [](GameOptions& o, const Values&) { o.campaign = true; return std::string(); }},
        {"--campaign-levels", "FIRST-LAST",
         "the campaign from level FIRST to LAST, the levels before counted as completed",
         [](GameOptions& o, const Values& v) {
             // "3-7" splits into 3 and 7. Without a dash the first substr takes the whole text and
             // last stays empty, which is refused below; the test for npos is needed because npos
             // + 1 wraps to 0 and would read the whole text as the last level too. A leading dash
             // leaves first empty, so "-3" is refused.
             const auto dash = v[0].find('-');
             const auto first = wholeNumber(v[0].substr(0, dash));
             const auto last = dash == std::string::npos ? std::nullopt : wholeNumber(v[0].substr(dash + 1));
             // Three comparisons are enough: first at least 1, last at most 30 and first not above
             // last also keep the other two ends in range. "5-5" is a range of one level.
             if (!first || !last || *first < 1 || *last > 30 || *first > *last)
                 return "--campaign-levels wants FIRST-LAST within 1-30, got " + v[0];
             o.campaign = true;
             o.campaignFirst = *first;
             o.campaignLast = *last;
             return std::string();
         }},
        {"--campaign-bus", "N", "the campaign drives bus N of the store (0-12), owned and chosen",
         [](GameOptions& o, const Values& v) {
             // The check takes its upper end from the store while the help text writes the range
             // out, so the two have to be changed together. Like the level range, a bus switches
             // the campaign on without --campaign.
             const auto bus = wholeNumber(v[0]);
             if (!bus || *bus < 0 || *bus > StoreManager::kLastBus)
                 return "--campaign-bus wants a bus from 0 to " + std::to_string(StoreManager::kLastBus) + ", got " +
                        v[0];
             o.campaign = true;
             o.campaignBus = *bus;
             return std::string();
         }},
        {"--explore", "",
         "with --headless: a restless player presses random buttons from a fresh install and checks every press (no "
         "crash, no error logged, no dead end, ...), seeds N to N+COUNT-1 of --seed N and --seeds COUNT",
         [](GameOptions& o, const Values&) { o.explore = true; return std::string(); }},
        {"--seeds", "COUNT", "the explorer's number of seeds (1)",
         [](GameOptions& o, const Values& v) { return positiveCount<&GameOptions::exploreSeeds>(o, v, "--seeds"); }},
        {"--presses", "K", "the explorer's presses a seed (300)",
         [](GameOptions& o, const Values& v) {
             return positiveCount<&GameOptions::explorePresses>(o, v, "--presses");
         }},
        {"--seasoned", "", "the explorer's installs are a seasoned player's (levels 29, 500000 coins)",
         [](GameOptions& o, const Values&) {
             o.explore = true;
             o.exploreSeasoned = true;
             return std::string();
         }},
        {"--replay", "FILE", "the explorer checks the press list it printed again, step by step",
         [](GameOptions& o, const Values& v) {
             o.explore = true;
             o.exploreReplay = v[0];
             return std::string();
         }},
        {"--ignore", "RULE",
         "a rule the explorer does not report: crash, \"log error\", stuck, \"time scale\", levels or mode",
         [](GameOptions& o, const Values& v) {
             // Compared whole and with case, so "log error" and "time scale" must reach the
             // program as one argument, quoted in a shell.
             if (std::find(std::begin(kExploreRules), std::end(kExploreRules), v[0]) == std::end(kExploreRules))
                 return "--ignore wants a rule (crash, \"log error\", stuck, \"time scale\", levels, mode), got " + v[0];
             o.exploreIgnored.push_back(v[0]);
             return std::string();
         }},
        {"--help, -h", "", "print this help",
         [](GameOptions& o, const Values&) { o.help = true; return std::string(); }},
        {"--help-script", "", "print the scenario script language",
         [](GameOptions& o, const Values&) { o.helpScript = true; return std::string(); }},
    };
    return table;
}

// Splits at the separator, strips blanks from the front of each piece and drops pieces that are
// empty or blank: "--help, -h" at the comma gives "--help" and "-h", and "" gives no words, which
// is how a flag without values is told. Blanks at the end of a piece stay.
std::vector<std::string> wordsOf(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; std::getline(in, w, separator);)
        if (const auto b = w.find_first_not_of(' '); b != std::string::npos) words.push_back(w.substr(b));
    return words;
}

// A flag must match one of its spellings exactly; neither shortened names nor --flag=value are
// known. The result points into the static table and is null for an unknown argument.
const Flag* findFlag(const std::string& arg) {
    for (const Flag& f : flags())
        for (const std::string& name : wordsOf(f.flag, ','))
            if (name == arg) return &f;
    return nullptr;
}

}  // namespace

std::string usage() {
    std::string text = "usage: busrun [FLAG ...]\n" +
                       wrapped("Without --headless the game opens its window (1280x720; F11 fullscreen, F12 "
                               "screenshot); a script then plays in the window.",
                               kHelpTermIndent);
    for (const Flag& f : flags()) text += helpEntry(std::string(f.flag) + (*f.values ? " " : "") + f.values, f.help);
    return text;
}

// Applies the flags from left to right, starting after the program name, so a repeated flag
// overwrites its earlier value or adds to its list. The first problem ends the parse with no
// options and the reason in error. With no arguments at all, error stays as the caller passed it.
std::optional<GameOptions> parseCommandLine(int argc, const char* const argv[], std::string& error) {
    GameOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Flag* flag = findFlag(arg);
        if (!flag) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        const std::vector<std::string> names = wordsOf(flag->values, ' ');
        // With argc 3 and --screen at index 2, 2 + 1 reaches 3 and the value is missing. Values
        // are not looked at here, so one that starts with a dash is taken as it is, as --script -
        // and --utc-offset -05:00 need.
        if (!names.empty() && i + static_cast<int>(names.size()) >= argc) {
            error = arg + " needs " + (names.size() == 1 ? "a value" : names[0] + " and " + names[1]);
            return std::nullopt;
        }
        const Values values(argv + i + 1, argv + i + 1 + names.size());
        i += static_cast<int>(names.size());
        error = flag->apply(o, values);
        if (!error.empty()) return std::nullopt;
    }
    return o;
}

}  // namespace busrun
