/*
 * Holds traffic cars in a volume while the watched way is taken by someone else. A car is put in
 * held_ or in passing_: onTriggerStay asks again for the held ones and moves a car to passing_
 * once the way is clear, and leaving the volume clears it from both.
 */
#include "level/GiveWay.h"

#include <algorithm>

#include "level/TrafficStopper.h"
#include "level/TrafficWay.h"
#include "platform/Object.h"
#include "platform/physics/Collider.h"

namespace busrun {

namespace {

bool isOf(const Ref<Collider>& part, const Object& car) {
    Collider* c = part.get();
    return c && trafficCarOf(*c) == &car;
}

}  // namespace

bool GiveWay::wayTakenFor(const Object& car) const {
    const Object* watched = way.get();
    const TrafficWay* volume = watched ? watched->get<TrafficWay>() : nullptr;
    return volume && volume->takenBesides(&car);
}

bool GiveWay::has(const std::vector<Ref<Collider>>& cars, const Object& car) {
    return std::any_of(cars.begin(), cars.end(), [&](const Ref<Collider>& c) { return isOf(c, car); });
}

void GiveWay::forget(std::vector<Ref<Collider>>& cars, const Object& car) {
    // Entries whose collider no longer exists are swept out along with the car's own.
    std::erase_if(cars, [&](const Ref<Collider>& c) { return !c || isOf(c, car); });
}

void GiveWay::onTriggerEnter(Collider& other) { onTriggerStay(other); }

void GiveWay::onTriggerStay(Collider& other) {
    Object* car = trafficCarOf(other);
    // A car already let through is not asked again, even if the way is taken meanwhile.
    if (!car || has(passing_, *car)) return;
    if (wayTakenFor(*car)) {
        // The list is checked by car, not by collider, so a car with several parts gets one entry.
        if (!has(held_, *car)) held_.emplace_back(&other);
        holdTrafficCar(other);
        return;
    }
    // The release has to come before forget, since held_ is what tells that this car was stopped
    // here.
    if (has(held_, *car)) releaseTrafficCar(other);
    forget(held_, *car);
    passing_.emplace_back(&other);
}

void GiveWay::onTriggerExit(Collider& other) {
    Object* car = trafficCarOf(other);
    if (!car) return;
    if (has(held_, *car)) releaseTrafficCar(other);
    forget(held_, *car);
    forget(passing_, *car);
}

// A stopper that goes lets its cars go: its volume tells them nothing more.
void GiveWay::onDisable() {
    for (const Ref<Collider>& part : held_)
        if (Collider* c = part.get()) releaseTrafficCar(*c);
    held_.clear();
    passing_.clear();
}

void GiveWay::describe(Describe<GiveWay>& d) {
    d.field("way", &GiveWay::way).property("holding", &GiveWay::holding);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(GiveWay)
