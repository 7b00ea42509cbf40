/*
 * Places the level grid's scroll bar once at start, from the number of completed levels in the
 * saved state. Without a bar, or with progress beyond the last step, the position is left alone.
 */
#include "menu/ScrollChecker.h"

#include <array>

#include "platform/Runtime.h"
#include "state/SavedState.h"

namespace busrun {

namespace {
struct ScrollStep {
    int upToLevels;
    float value;
};
// Values past 1 are handed to the bar as they are; the bar keeps within its
// track.
constexpr std::array<ScrollStep, 6> kSteps{{
    {5, 0.0f}, {10, 0.3266002f}, {15, 0.6669168f}, {20, 0.9964239f}, {25, 1.3266002f}, {30, 1.6669168f}}};
}  // namespace

// Takes the first step whose limit is not below the progress, so the table must stay in ascending
// order. Progress 12 passes 5 and 10, stops at 15 and gives 0.6669168; 31 matches none.
std::optional<float> ScrollChecker::valueFor(int levels) {
    for (const ScrollStep& step : kSteps)
        if (levels <= step.upToLevels) return step.value;
    return std::nullopt;
}

void ScrollChecker::start() {
    instance = Ref<ScrollChecker>(this);
    Scrollbar* bar = rect.get();
    if (!bar) return;
    if (auto value = valueFor(saved::levelsCompleted(runtime().settings(), runtime().log()))) bar->setValue(*value);
}

void ScrollChecker::ListenerMethod(float value) { runtime().log().line("ListenerMethod: " + std::to_string(value)); }

void ScrollChecker::describe(Describe<ScrollChecker>& d) {
    d.field("instance", &instance).field("rect", &ScrollChecker::rect).operation("ListenerMethod", &ScrollChecker::ListenerMethod);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(ScrollChecker)
