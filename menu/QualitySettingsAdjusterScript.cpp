/*
 * Averages the frame rate over short spells and lowers the resolution when it is too low for long
 * enough. Waking records the full screen size, which all later steps are computed from. Each
 * update on a device below the memory limit first measures, then compares the latest average with
 * the slow mark.
 */
#include "menu/QualitySettingsAdjusterScript.h"

#include <array>
#include <cmath>

#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr float kSlowSeconds = 5;
constexpr float kPhysicsStep = 0.0334f;
constexpr float kSlowFrameRate = 5;
constexpr std::array<float, 4> kFactors{0.95f, 0.9f, 0.85f, 0.8f};
}  // namespace

void QualitySettingsAdjusterScript::awake() {
    Device& device = runtime().device();
    device.fullscreen = true;
    timerForFPS_Low = kSlowSeconds;
    screenWidth = static_cast<float>(device.screenWidth);
    screenHeight = static_cast<float>(device.screenHeight);
}

// Applies to every device, since the memory check is made only in update; the step gives just
// under 30 physics steps a second.
void QualitySettingsAdjusterScript::start() { runtime().time().fixedDeltaTime = kPhysicsStep; }

void QualitySettingsAdjusterScript::update() {
    if (runtime().device().systemMemoryMB >= kWatchedBelowMB) return;
    const float frameSeconds = runtime().time().deltaTime;
    // A frame that took no time says nothing about the frame rate.
    if (frameSeconds <= 0) return;
    measure(frameSeconds);
    lowerResolutionWhenSlow(frameSeconds);
}

// Adds up the rate of each frame and publishes the mean once the spell is over. With updateRate at
// 4 a spell lasts 0.25 seconds; a rate of 0 or less falls back to one second, avoiding a division
// by zero.
void QualitySettingsAdjusterScript::measure(float frameSeconds) {
    timeleft -= frameSeconds;
    accum += runtime().time().timeScale / frameSeconds;
    ++frames;
    if (timeleft > 0) return;
    currentFrameRate = accum / static_cast<float>(frames);
    timeleft = updateRate > 0 ? 1 / updateRate : 1;
    accum = 0;
    frames = 0;
}

void QualitySettingsAdjusterScript::lowerResolutionWhenSlow(float frameSeconds) {
    if (currentFrameRate >= kSlowFrameRate) return;
    timer += frameSeconds;
    if (timer < timerForFPS_Low) return;
    timer = 0;
    // Keeps the index inside the four factors once all steps are used.
    if (counter > 3) return;
    const float factor = kFactors[static_cast<std::size_t>(counter)];
    // The factor applies to the recorded size, so steps do not compound: a width of 1000 ends at
    // 800 on the last step.
    runtime().device().setResolution(static_cast<int>(std::floor(screenWidth * factor)),
                                     static_cast<int>(std::floor(screenHeight * factor)), false);
    ++counter;
}

void QualitySettingsAdjusterScript::describe(Describe<QualitySettingsAdjusterScript>& d) {
    d.field("currentFrameRate", &QualitySettingsAdjusterScript::currentFrameRate)
     .field("accum", &QualitySettingsAdjusterScript::accum)
     .field("timeleft", &QualitySettingsAdjusterScript::timeleft)
     .field("timer", &QualitySettingsAdjusterScript::timer)
     .field("timerForFPS_Low", &QualitySettingsAdjusterScript::timerForFPS_Low)
     .field("frames", &QualitySettingsAdjusterScript::frames)
     .field("counter", &QualitySettingsAdjusterScript::counter)
     .field("updateRate", &QualitySettingsAdjusterScript::updateRate)
     .field("screenWidth", &QualitySettingsAdjusterScript::screenWidth)
     .field("screenHeight", &QualitySettingsAdjusterScript::screenHeight);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(QualitySettingsAdjusterScript)
