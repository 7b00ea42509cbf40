/*
 * Keeps its own Euler angles from the start on and rebuilds the whole rotation from them each
 * frame, overwriting turns made by other code.
 */
#include "level/Rotate.h"

#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr float kYawDegreesPerSecond = 100;
}  // namespace

void Rotate::start() { angle = transform().eulerAngles(); }

void Rotate::update() {
    angle.y += kYawDegreesPerSecond * runtime().time().deltaTime;
    transform().setRotation(Quat::euler(angle));
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Rotate)
