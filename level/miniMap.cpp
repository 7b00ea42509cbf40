#include "level/miniMap.h"

#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr double kFindBusDelay = 1;
constexpr float kLookDown = 90;
}  // namespace

void miniMap::start() { invoke("findBus", kFindBusDelay); }

void miniMap::findBus() { Player = Ref<Object>(runtime().findWithTag(tags::Player)); }

void miniMap::lateUpdate() {
    const Object* bus = Player.get();
    if (!bus) return;
    const Vec3 at = bus->transform().position();
    Transform& self = transform();
    self.setPosition({at.x, self.position().y, at.z});
    self.setRotation(Quat::euler({kLookDown, bus->transform().eulerAngles().y, 0}));
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(miniMap)
