/*
 * Handles presses of the dashboard's engine button. While enabled, it listens to the
 * DashboardButton on its own object. Each press goes to OnPress, which raises the game-started
 * event on the first one, hides the engine hint and passes each controllable bus to startOrStop,
 * where the engine's state picks the action and the button's sprite.
 */
#include "level/EngineStartButton.h"

#include "level/GameManagerU.h"
#include "modes/GameModeManager.h"
#include "modes/PlayRequest.h"
#include "platform/Animator.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {

namespace {
constexpr int kFirstTimedLevel = 21;

void showSprite(const Ref<Object>& button, const std::vector<std::string>& sprites, std::size_t which) {
    // An index beyond the list leaves the button's picture as it is.
    if (!button || which >= sprites.size()) return;
    if (auto* image = button->get<Image>()) image->sprite = sprites[which];
}
}  // namespace

void EngineStartButton::onEnable() {
    if (auto* dash = object().get<DashboardButton>()) subscription_ = dash->pressed.subscribe([this] { OnPress(); });
}

void EngineStartButton::onDisable() {
    // The callback captures this, so it must not stay subscribed while the button is off.
    subscription_.reset();
}

void EngineStartButton::OnPress() {
    if (!isAlreadyClicked) {
        if (GameModeManager* modes = GameModeManager::Instance.get()) modes->OnGameStated.raise();
        // Set even when there is no mode manager, so a later press cannot raise the event.
        isAlreadyClicked = true;
    }
    GameManagerU* level = GameManagerU::instance.get();
    if (level) setActive(level->enginePanel, false);
    // The button's attention animation has done its job.
    if (auto* animator = object().get<Animator>()) animator->setEnabled(false);

    for (Component* c : runtime().componentsOfClass(VehicleController::kClassName)) {
        auto& bus = static_cast<VehicleController&>(*c);
        if (!bus.canControl || !bus.isActiveAndEnabled()) continue;
        startOrStop(bus);
        // Inside the loop, so the panel stays as it is when no bus accepts control.
        setActive(TimerPanel, PlayRequest::level >= kFirstTimedLevel);
    }
}

void EngineStartButton::startOrStop(VehicleController& bus) {
    GameManagerU* level = GameManagerU::instance.get();
    // Running alone is not enough: with both flags set the press falls through to the check below
    // and does nothing. Sprite 1 goes with a stop, sprite 0 with a start.
    if (bus.engineRunning && !bus.engineStarting) {
        bus.stopEngine();
        if (level) {
            showSprite(level->engineButton, level->engineOnOff, 1);
            setActive(level->enginePanel, false);
        }
        return;
    }
    // A press while the engine is starting changes nothing.
    if (bus.engineRunning || bus.engineStarting) return;
    bus.startEngine();
    if (level) showSprite(level->engineButton, level->engineOnOff, 0);
}

void EngineStartButton::describe(Describe<EngineStartButton>& d) {
    d.field("TimerPanel", &EngineStartButton::TimerPanel)
     .field("isAlreadyClicked", &EngineStartButton::isAlreadyClicked)
     .operation("OnPress", &EngineStartButton::OnPress);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EngineStartButton)
