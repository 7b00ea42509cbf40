#pragma once
// The headless scenario runner: plays the game at fixed 60 Hz frames from a
// script of one command a line. The language is described in the README.
//
// Exit status: 0 when the script ends with every expectation met, 1 at the
// first expectation missed, 2 at a script error (unknown command, bad path,
// bad value).

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/vehicle/VehicleInput.h"

namespace busrun {

class ClassInfo;
class Component;
struct FieldInfo;
class Object;
class Runtime;
class ScreenLayout;
class VehicleController;

class ScenarioRunner {
public:
    static constexpr int kPassed = 0;
    static constexpr int kExpectationMissed = 1;
    static constexpr int kScriptError = 2;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    ScenarioRunner(Runtime& runtime, std::ostream& out, std::ostream& err);

    int run(std::istream& script);
    // One command; throws ScriptError or ExpectationMissed.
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

private:
    void prefs(const std::vector<std::string>& w, const std::string& line);
    void play(const std::vector<std::string>& w);
    void load(const std::vector<std::string>& w);
    void click(const std::vector<std::string>& w);
    void call(const std::vector<std::string>& w);
    void set(const std::vector<std::string>& w, const std::string& line);
    void fill(const std::vector<std::string>& w);
    void key(const std::vector<std::string>& w);
    void device(const std::vector<std::string>& w);
    void print(const std::vector<std::string>& w);
    void expect(const std::vector<std::string>& w, const std::string& line);
    void dump();
    void drive(const std::vector<std::string>& w);
    void teleport(const std::vector<std::string>& w);
    void autopilot(const std::vector<std::string>& w);
    void launch(const std::vector<std::string>& w);
    VehicleController* playerBus() const;

    Component& liveComponent(const std::string& className);
    ScreenLayout screenLayout() const;
    bool seenOnScreen(const Object& o) const;
    std::string coveredBy(const Object& o) const;
    // "Class.member": the class and the member's name.
    std::pair<const ClassInfo*, std::string> member(const std::string& expr) const;
    const FieldInfo& field(const std::string& expr) const;
    nlohmann::json classMember(const std::string& expr);

    Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    // What "drive" asked for, fed to the bus before every frame.
    std::optional<VehicleInput> heldInput_;
    std::function<void()> afterFrame_;
    std::function<void(const std::string&)> screenshot_;
};

}  // namespace busrun
