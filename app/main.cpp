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
#include "app/ScenarioRunner.h"
#include "frontend/GameWindow.h"
#include "platform/Runtime.h"
#include "scenes/SceneCatalog.h"

namespace {

int runHeadless(const busrun::GameOptions& options) {
    busrun::Runtime runtime;
    busrun::setUpGame(runtime, options);
    busrun::ScenarioRunner runner(runtime, std::cout, std::cerr);
    if (!options.script || *options.script == "-") return runner.run(std::cin);
    std::ifstream script(*options.script);
    if (!script) {
        std::cerr << "busrun: cannot open script " << *options.script << '\n';
        return busrun::ScenarioRunner::kScriptError;
    }
    const int status = runner.run(script);
    runtime.settings().save();
    return status;
}

// A fresh data folder: the one given must be empty or new; without one, a
// new folder under the system's temporary directory.
std::optional<std::filesystem::path> freshDataDir(const busrun::GameOptions& options) {
    namespace fs = std::filesystem;
    if (options.dataDir) {
        if (fs::exists(*options.dataDir) && !fs::is_empty(*options.dataDir)) return std::nullopt;
        fs::create_directories(*options.dataDir);
        return *options.dataDir;
    }
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path dir = fs::temp_directory_path() / ("busrun-campaign-" + std::to_string(stamp));
    fs::create_directories(dir);
    return dir;
}

int runCampaign(busrun::GameOptions options) {
    const auto dir = freshDataDir(options);
    if (!dir) {
        std::cerr << "busrun: --campaign needs a fresh data folder; " << options.dataDir->string() << " is not empty\n";
        return 2;
    }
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

// The scenario played in the window: each frame is shown after it ran, and
// its "screenshot" command takes the window's picture.
busrun::ScriptedRun windowScript(busrun::Runtime& runtime, const std::string& script) {
    return [&runtime, script](const std::function<void(double)>& afterFrame,
                              const std::function<void(const std::string&)>& shoot) {
        busrun::ScenarioRunner runner(runtime, std::cout, std::cerr);
        runner.setFrameHook([&afterFrame] { afterFrame(busrun::ScenarioRunner::kFrameSeconds); });
        runner.setScreenshotHook(shoot);
        if (script == "-") return runner.run(std::cin);
        std::ifstream in(script);
        if (!in) {
            std::cerr << "busrun: cannot open script " << script << '\n';
            return busrun::ScenarioRunner::kScriptError;
        }
        return runner.run(in);
    };
}

int runWindow(const busrun::GameOptions& options) {
    busrun::Runtime runtime;
    busrun::setUpGame(runtime, options);
    busrun::WindowOptions window;
    window.dataDir = options.dataDir ? *options.dataDir : busrun::defaultDataDir();
    window.screenshotsAt = options.screenshotsAt;
    window.quitAfter = options.quitAfter;
    window.stats = options.stats;
    window.boot = [&runtime] { runtime.loadSceneNow(*runtime.sceneInfo(busrun::scenes::kStartupIndex)); };
    if (options.script) window.script = windowScript(runtime, *options.script);
    try {
        busrun::GameWindow game(runtime, window);
        return game.run();
    } catch (const busrun::NoWindow& e) {
        std::cerr << "busrun: " << e.what() << '\n';
        return 3;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = busrun::parseCommandLine(argc, argv, error);
    if (!options) {
        std::cerr << "busrun: " << error << '\n' << busrun::usage();
        return 2;
    }
    if (options->help) {
        std::cout << busrun::usage();
        return 0;
    }
    try {
        if ((options->campaign || options->explore) && !options->headless) {
            std::cerr << "busrun: " << (options->campaign ? "--campaign" : "--explore") << " runs with --headless\n";
            return 2;
        }
        if (options->campaign) return runCampaign(*options);
        if (options->explore) return busrun::Explorer::main(*options, std::cout, std::cerr);
        return options->headless ? runHeadless(*options) : runWindow(*options);
    } catch (const std::exception& e) {
        std::cerr << "busrun: " << e.what() << '\n';
        return 2;
    }
}
