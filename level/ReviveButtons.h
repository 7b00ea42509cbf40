#pragma once
// The revive buttons of the failed screen: only those that can help show.
// The fuel revive when the tank is empty, the time revive when the level's
// countdown has run out. The ones shown share the row evenly.

#include "platform/Reflect.h"

namespace busrun {

class levelTimer;

class ReviveButtons : public Behaviour<ReviveButtons> {
public:
    static constexpr const char* kClassName = "ReviveButtons";
    // Room between the centres of two buttons side by side.
    static constexpr float kSpacing = 280;

    Ref<Object> fuelRevive;
    Ref<Object> timeRevive;
    // The level's countdown.
    Ref<levelTimer> countdown;

    void onEnable() override;
    // The cause may change while the screen is up (the countdown runs out).
    void update() override;

    static void describe(Describe<ReviveButtons>& d);

private:
    void offerWhatHelps();
};

}  // namespace busrun
