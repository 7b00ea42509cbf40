#pragma once
// One game run in-process, with settings in memory, driven through the
// scenario language. A command that throws (a script error or a missed
// expectation) is reported as a test failure with its message.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "platform/Runtime.h"
#include "BootFixture.h"

namespace busrun::testkit {

class GameSession {
public:
    GameSession() { bootGame(runtime_); }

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

    // Past the privacy gate into the menu, and past the gate's interstitial
    // (no app-open ad on top of it).
    void enterMenuPastTheGate() {
        run("ads appopen fails");
        run("prefs int PrivacyAccepted 1");
        run("boot");
        seconds(2.1);
        frames(2);
        run("ads close");
        frames(1);
        expect("ads.onscreen == \"none\"");
    }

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
