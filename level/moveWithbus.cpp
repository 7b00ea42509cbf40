/*
 * Copies the ground position and heading of the bus onto this object at each update; while the bus
 * reference is empty, update does nothing.
 */
#include "level/moveWithbus.h"

#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr double kFindBusDelay = 1;
}

void moveWithbus::start() { invoke("findBus", kFindBusDelay); }

void moveWithbus::findBus() { bus = Ref<Object>(runtime().findWithTag(tags::Player)); }

void moveWithbus::update() {
    const Object* target = bus.get();
    if (!target) return;
    const Vec3 at = target->transform().position();
    Transform& self = transform();
    // Height, x and z angles are read back from this object, so they survive the copy.
    const Vec3 own = self.eulerAngles();
    // Both local values depend on the parent alone: written in one go.
    self.setPositionAndRotation({at.x, self.position().y, at.z},
                                Quat::euler({own.x, target->transform().eulerAngles().y, own.z}));
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(moveWithbus)
