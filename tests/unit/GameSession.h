#pragma once
// One game run in-process, with settings in memory, driven through the
// scenario language. A command that throws (a script error or a missed
// expectation) is reported as a test failure with its message.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/ScenarioRunner.h"
#include "platform/Runtime.h"

namespace busrun::testkit {

class GameSession {
public:
    GameSession() {
        GameOptions options;
        options.headless = true;
        options.settingsInMemory = true;
        setUpGame(runtime_, options);
    }

    Runtime& runtime() { return runtime_; }
    ScenarioRunner& runner() { return runner_; }
    std::string output() const { return out_.str(); }

    void run(const std::string& command) {
        try {
            runner_.execute(command);
        } catch (const std::exception& e) {
            ADD_FAILURE() << command << "\n  " << e.what();
        }
    }
    void expect(const std::string& check) { run("expect " + check); }
    void frames(long long n) { runner_.frames(n); }
    void seconds(double s) { runner_.frames(std::llround(s / ScenarioRunner::kFrameSeconds)); }

    nlohmann::json value(const std::string& expression) {
        std::vector<std::string> words;
        std::istringstream in(expression);
        for (std::string w; in >> w;) words.push_back(w);
        std::size_t used = 0;
        try {
            return runner_.evaluate(words, used);
        } catch (const std::exception& e) {
            ADD_FAILURE() << expression << "\n  " << e.what();
            return nlohmann::json();
        }
    }

private:
    Runtime runtime_;
    std::ostringstream out_, err_;
    ScenarioRunner runner_{runtime_, out_, err_};
};

}  // namespace busrun::testkit
