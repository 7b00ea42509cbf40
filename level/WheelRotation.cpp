#include "level/WheelRotation.h"

#include <bit>
#include <cstdint>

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
    // Compared bit for bit, so that a speed of -0 or NaN gets its own turn.
    if (!turnKnown_ || std::bit_cast<std::uint32_t>(speed) != std::bit_cast<std::uint32_t>(turnSpeed_)) {
        turn_ = Quat::axisAngle({1, 0, 0}, speed * kDegreesPerSpeed);
        turnSpeed_ = speed;
        turnKnown_ = true;
    }
    transform().setLocalRotation(transform().localRotation() * turn_);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(WheelRotation)
