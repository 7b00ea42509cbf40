/*
 * Combines the three speeds into one step and multiplies it onto the local rotation each frame.
 */
#include "level/csRotate.h"

#include "platform/Object.h"

namespace busrun {

void csRotate::update() {
    Transform& t = transform();
    t.setLocalRotation(t.localRotation() * Quat::euler({XRotateSpeed, YRotateSpeed, ZRotateSpeed}));
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(csRotate)
