#pragma once
// The dashboard's engine button as the game uses it: the first press starts
// the level (the bet countdown listens), every press starts or stops the
// engine of each bus that accepts control, and the level timer's panel
// shows from level 21 on.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class VehicleController;

class EngineStartButton : public Behaviour<EngineStartButton> {
public:
    static constexpr const char* kClassName = "EngineStartButton";

    Ref<Object> TimerPanel;
    bool isAlreadyClicked = false;

    // The dashboard button's press.
    void OnPress();

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<EngineStartButton>& d);

private:
    void startOrStop(VehicleController& bus);
    Subscription subscription_;
};

}  // namespace busrun
