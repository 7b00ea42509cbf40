/*
 * Keeps its object over the bus at its own height, pitched 90 degrees down and turned to the bus's
 * heading. A delayed lookup after the start finds the bus and copies the route's points and stops
 * into a MapRoute on the same object, adding one if there is none. Until the bus is found the
 * object does not move.
 */
#include "level/miniMap.h"

#include "level/LevelRoute.h"
#include "platform/Runtime.h"
#include "platform/ui/MapRoute.h"

namespace busrun {

namespace {
constexpr double kFindBusDelay = 1;
constexpr float kLookDown = 90;
}  // namespace

void miniMap::start() { invoke("findBus", kFindBusDelay); }

void miniMap::findBus() {
    Player = Ref<Object>(runtime().findWithTag(tags::Player));
    const LevelRoute* route = LevelRoute::current(runtime());
    if (!route) return;
    MapRoute* map = object().get<MapRoute>();
    if (!map) map = &object().add<MapRoute>();
    map->points = route->points;
    // Emptied first, so another call does not list the stops twice.
    map->marks.clear();
    for (const Ref<Object>& stop : route->stops)
        if (const Object* s = stop.get()) map->marks.push_back(s->transform().position());
}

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
