// Bus Run: the game's entry point.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>

#include "app/CampaignRunner.h"
#include "app/Explorer.h"
#include "app/GameOptions.h"
#include "app/launch/WindowLauncher.h"
#include "app/ScenarioRunner.h"
#include "app/scenario/ScenarioWords.h"
#include "platform/Runtime.h"
#include "scenes/SceneCatalog.h"

namespace {

// Plays one script without a window. The runtime is set up before the runner gets it, since
// commands act on the scenes and settings that setUpGame prepares.
int runHeadless(const busrun::GameOptions& options) {
    busrun::Runtime runtime;
    busrun::setUpGame(runtime, options);
    busrun::ScenarioRunner runner(runtime, std::cout, std::cerr);
    // No script at all means standard input, just as "-" does; the script folder then stays empty.
    if (!options.script || *options.script == "-") return runner.run(std::cin);
    std::ifstream script(*options.script);
    if (!script) {
        std::cerr << "busrun: cannot open script " << *options.script << '\n';
        return busrun::ScenarioRunner::kScriptError;
    }
    // Set before the run, because commands resolve the files they name against it while the script
    // plays.
    runner.setScriptFolder(std::filesystem::path(*options.script).parent_path());
    const int status = runner.run(script);
    runtime.settings().save();
    return status;
}

// A fresh data folder: the one given must be empty or new; without one, a
// new folder under the system's temporary directory.
std::optional<std::filesystem::path> freshDataDir(const busrun::GameOptions& options) {
    namespace fs = std::filesystem;
    if (options.dataDir) {
        // A folder that does not exist yet passes as well as an empty one; only one with something
        // in it is refused.
        if (fs::exists(*options.dataDir) && !fs::is_empty(*options.dataDir)) return std::nullopt;
        fs::create_directories(*options.dataDir);
        return *options.dataDir;
    }
    // The clock's count goes into the name to tell one run's folder from another's.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path dir = fs::temp_directory_path() / ("busrun-campaign-" + std::to_string(stamp));
    fs::create_directories(dir);
    return dir;
}

// Takes its own copy of the options, because the chosen folder is written into them.
int runCampaign(busrun::GameOptions options) {
    const auto dir = freshDataDir(options);
    if (!dir) {
        // freshDataDir() gives nullopt only for a folder that was asked for, so dataDir holds a
        // value here.
        std::cerr << "busrun: --campaign needs a fresh data folder; " << options.dataDir->string() << " is not empty\n";
        return 2;
    }
    // Must come before setUpGame, which opens the saved settings; otherwise a campaign without a
    // given folder would not use the new one.
    options.dataDir = *dir;
    std::cout << "campaign: data folder " << dir->string() << '\n';
    busrun::Runtime runtime;
    busrun::setUpGame(runtime, options);
    busrun::CampaignRunner campaign(runtime, std::cout, std::cerr, options.campaignFirst, options.campaignLast,
                                   options.campaignBus);
    const int status = campaign.run();
    runtime.settings().save();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<busrun::GameOptions> options;
    // An exception while parsing leaves options empty, so it ends like a refused command line: the
    // message, the usage and status 2.
    try {
        options = busrun::parseCommandLine(argc, argv, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!options) {
        std::cerr << "busrun: " << error << '\n' << busrun::usage();
        return 2;
    }
    // Help is answered before the check for headless and before any Runtime is made, so it works
    // beside other flags that parse.
    if (options->help) {
        std::cout << busrun::usage();
        return 0;
    }
    if (options->helpScript) {
        std::cout << busrun::scenario::scriptHelp();
        return 0;
    }
    try {
        if ((options->campaign || options->explore) && !options->headless) {
            std::cerr << "busrun: " << (options->campaign ? "--campaign" : "--explore") << " runs with --headless\n";
            return 2;
        }
        // With both modes asked for, the campaign runs and the explorer does not.
        if (options->campaign) return runCampaign(*options);
        if (options->explore) return busrun::Explorer::main(*options, std::cout, std::cerr);
        return options->headless ? runHeadless(*options) : busrun::runWindow(*options);
    } catch (const std::exception& e) {
        // Exceptions that escape a mode, such as a failure to create the data folder, end here
        // with status 2.
        std::cerr << "busrun: " << e.what() << '\n';
        return 2;
    }
}
