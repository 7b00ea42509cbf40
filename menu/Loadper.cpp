/*
 * Showing the object restarts the count at 0, and a routine then raises it at random and rewrites
 * the text.
 */
#include "menu/Loadper.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/ui/Text.h"

namespace busrun {

namespace {
constexpr int kFull = 100;
constexpr int kSmallestStep = 15;
constexpr int kLargestStep = 29;
constexpr double kStepSeconds = 1;
}  // namespace

void Loadper::onEnable() {
    per = 0;
    show();
    startRoutine(climb());
    // Game time is set running here and again on every step, even after 100 is reached.
    runtime().time().timeScale = 1;
}

Routine Loadper::climb() {
    while (true) {
        co_await WaitRealSeconds{kStepSeconds};
        // The cap makes the last step shorter: 87 plus 20 gives 100. Reaching it takes 4 to 7
        // steps.
        per = std::min(kFull, per + runtime().random().range(kSmallestStep, kLargestStep + 1));
        runtime().time().timeScale = 1;
        show();
    }
}

void Loadper::show() {
    if (auto* text = object().get<Text>()) text->text = "Loading: " + std::to_string(per) + "%";
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Loadper)
