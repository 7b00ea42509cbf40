#pragma once
// The headless scenario runner: plays the game at fixed 60 Hz frames from a
// script of one command a line. The language is the table of words in
// app/scenario/ (busrun --help-script prints it; the README lists it).
//
// Exit status: 0 when the script ends with every expectation met, 1 at the
// first expectation missed, 2 at a script error (unknown command, bad path,
// bad value).

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/vehicle/VehicleInput.h"

namespace busrun {

class Object;
class Runtime;
class VehicleController;

class ScenarioRunner {
public:
    static constexpr int kPassed = 0;
    static constexpr int kExpectationMissed = 1;
    static constexpr int kScriptError = 2;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    ScenarioRunner(Runtime& runtime, std::ostream& out, std::ostream& err);

    int run(std::istream& script);
    // One command; throws scenario::ScriptError or ExpectationMissed.
    void execute(const std::string& line);

    // What an expression stands for now.
    nlohmann::json evaluate(const std::vector<std::string>& words, std::size_t& used);
    // The object a path names; throws ScriptError when it names none.
    Object& resolve(const std::string& path);

    void frames(long long count);

    // The window, when there is one: shows each frame after it ran, and
    // takes the "screenshot FILE" command.
    void setFrameHook(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    void setScreenshotHook(std::function<void(const std::string&)> shoot) { screenshot_ = std::move(shoot); }

    // The folder of the script's file: a file a script names is read from
    // there. Empty for a script on standard input (the working folder).
    void setScriptFolder(std::filesystem::path folder) { scriptFolder_ = std::move(folder); }
    const std::filesystem::path& scriptFolder() const { return scriptFolder_; }
    std::filesystem::path scriptFile(const std::string& name) const { return scriptFolder_ / name; }

    // For the words' handlers.
    Runtime& runtime() const { return runtime_; }
    std::ostream& out() const { return out_; }
    // The bus's driving inputs held before every frame; nullopt lets go.
    void holdInput(std::optional<VehicleInput> input) { heldInput_ = input; }
    const std::optional<VehicleInput>& heldInput() const { return heldInput_; }
    // Writes a picture of the window; throws ScriptError without one.
    void screenshot(const std::string& file) const;
    VehicleController* playerBus() const;

private:
    Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    // What "drive" asked for, fed to the bus before every frame.
    std::optional<VehicleInput> heldInput_;
    std::function<void()> afterFrame_;
    std::function<void(const std::string&)> screenshot_;
    std::filesystem::path scriptFolder_;
};

}  // namespace busrun
