#include "level/WheelRotation.h"

#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr float kDegreesPerSpeed = 500;
// Only this time scale stills the wheels; every pause of the game uses a
// larger one, so wheels turn on under the pause screen.
constexpr float kStillTimeScale = 0.000001f;
}  // namespace

void WheelRotation::start() { speed = runtime().time().deltaTime; }

void WheelRotation::update() {
    if (runtime().time().timeScale == kStillTimeScale) return;
    transform().setLocalRotation(transform().localRotation() * Quat::axisAngle({1, 0, 0}, speed * kDegreesPerSpeed));
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(WheelRotation)
