#pragma once
// The command line of the game and what it sets up.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"

namespace busrun {

class Runtime;

struct GameOptions {
    bool headless = false;
    bool help = false;
    bool helpScript = false;  // the scenario script language
    // Headless: play the whole story campaign from a fresh data folder.
    bool campaign = false;
    // Part of it, for tests run side by side: levels first..last, the ones
    // before counted as already completed.
    int campaignFirst = 1, campaignLast = 30;
    // The bus the campaign drives: the player owns it and chooses it; -1
    // for the one a new player has.
    int campaignBus = -1;
    // Headless: a restless player presses random buttons from a fresh
    // install, seeds seed..seed+exploreSeeds-1, explorePresses each.
    bool explore = false;
    int explorePresses = 300;
    int exploreSeeds = 1;
    std::optional<std::filesystem::path> exploreReplay;
    std::vector<std::string> exploreIgnored;  // rules not reported
    // The install is a seasoned player's: consent given, every level but the
    // last completed, coins to spend; so the explorer meets the late levels'
    // countdowns, hazards and revives, the store's purchases and the bets.
    bool exploreSeasoned = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> script;  // "-" for standard input
    std::optional<DateTime> now;        // local time
    std::optional<int> utcOffsetMinutes;
    std::string culture = "en-US";
    std::optional<int> memoryMB;
    std::optional<int> screenWidth, screenHeight;
    unsigned seed = 1;
    bool echoLog = false;
    // The seasonal event's test switch and test panel.
    bool eventDebug = false;
    // The window: screenshots at run times, quitting after a while, and a
    // frames-per-second line at the end.
    std::vector<std::pair<double, std::string>> screenshotsAt;
    std::optional<double> quitAfter;
    bool stats = false;
    // In the window: the sun's shadows always (true) or never (false); unset,
    // where the quality preset and the graphics driver have them.
    std::optional<bool> shadows;
    // The simulated ad networks: "key=value" overrides of the settings file
    // ad_networks.json in the data folder.
    std::vector<std::string> mediationSettings;
    std::vector<std::string> appOpenSettings;
    // The services address of remote configuration and push messaging, over
    // services.json in the data folder.
    std::optional<std::string> services;
    // Benchmarks and unit tests: no settings file at all.
    bool settingsInMemory = false;
};

// nullopt with a message in error for a command line that does not parse.
// The flags are a table in CommandLine.cpp; usage() is printed from it.
std::optional<GameOptions> parseCommandLine(int argc, const char* const argv[], std::string& error);
std::string usage();

// The player's data folder: $XDG_DATA_HOME/busrun, else ~/.local/share/busrun.
std::filesystem::path defaultDataDir();

// Opens the saved settings and applies the clock, culture, device and seed
// options; registers the scenes.
void setUpGame(Runtime& runtime, const GameOptions& options);

}  // namespace busrun
