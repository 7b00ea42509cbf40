#pragma once
// The frame-rate watcher of small devices: while the frame rate stays under
// 5 frames a second, it lowers the resolution step by step (95 %, 90 %,
// 85 %, 80 % of the resolution it woke with), four times at most.

#include "platform/Reflect.h"

namespace busrun {

class QualitySettingsAdjusterScript : public Behaviour<QualitySettingsAdjusterScript> {
public:
    static constexpr const char* kClassName = "QualitySettingsAdjusterScript";
    static constexpr int kWatchedBelowMB = 2048;

    float currentFrameRate = 0;
    float accum = 0;
    float timeleft = 0;
    float timer = 0;
    float timerForFPS_Low = 0;
    int frames = 0;
    int counter = 0;
    // Measurements a second (scene data).
    float updateRate = 4;
    float screenWidth = 0;
    float screenHeight = 0;

    void awake() override;
    void start() override;
    void update() override;

    static void describe(Describe<QualitySettingsAdjusterScript>& d);

private:
    void measure(float frameSeconds);
    void lowerResolutionWhenSlow(float frameSeconds);
};

}  // namespace busrun
