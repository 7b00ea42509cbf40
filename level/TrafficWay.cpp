/*
 * Lists the colliders of the bus and of traffic cars from their enter event to their exit event,
 * and answers from that list whether the way is taken. Entries are single colliders, so a vehicle
 * with several parts inside keeps the way taken until the last has left.
 */
#include "level/TrafficWay.h"

#include <algorithm>

#include "level/BusContact.h"
#include "level/TrafficStopper.h"

namespace busrun {

namespace {

bool mattersToTraffic(Collider& c) { return level::hasTag(c, level::kPlayerTag) || trafficCarOf(c) != nullptr; }

}  // namespace

bool TrafficWay::takenBesides(const Object* except) const {
    return std::any_of(inside_.begin(), inside_.end(), [&](const Ref<Collider>& ref) {
        const Collider* c = ref.get();
        // A collider can be destroyed or switched off while still listed; such an entry does not
        // take the way.
        return c && c->isActiveAndEnabled() && &level::ownerOf(*c) != except;
    });
}

void TrafficWay::onTriggerEnter(Collider& other) {
    if (!mattersToTraffic(other)) return;
    // Clears out dead references and an earlier entry of this collider, so each is listed at most
    // once.
    std::erase_if(inside_, [&](const Ref<Collider>& ref) { return !ref || ref.get() == &other; });
    inside_.emplace_back(&other);
}

void TrafficWay::onTriggerExit(Collider& other) {
    // No tag check here: a collider whose tag changed while inside must still come off the list.
    std::erase_if(inside_, [&](const Ref<Collider>& ref) { return !ref || ref.get() == &other; });
}

// A volume whose object comes back is told afresh what is in it.
void TrafficWay::onDisable() { inside_.clear(); }

void TrafficWay::describe(Describe<TrafficWay>& d) { d.property("taken", &TrafficWay::taken); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(TrafficWay)
