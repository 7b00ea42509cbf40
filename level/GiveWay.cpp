#include "level/GiveWay.h"

#include <algorithm>

#include "level/TrafficStopper.h"
#include "level/TrafficWay.h"
#include "platform/Object.h"

namespace busrun {

bool GiveWay::wayTakenFor(const Object& car) const {
    const Object* watched = way.get();
    const TrafficWay* volume = watched ? watched->get<TrafficWay>() : nullptr;
    return volume && volume->takenBesides(&car);
}

bool GiveWay::has(const std::vector<Ref<Object>>& cars, const Object& car) {
    return std::any_of(cars.begin(), cars.end(), [&](const Ref<Object>& c) { return c.get() == &car; });
}

void GiveWay::forget(std::vector<Ref<Object>>& cars, const Object& car) {
    std::erase_if(cars, [&](const Ref<Object>& c) { return !c || c.get() == &car; });
}

void GiveWay::onTriggerEnter(Collider& other) { onTriggerStay(other); }

void GiveWay::onTriggerStay(Collider& other) {
    Object* car = trafficCarOf(other);
    if (!car || has(passing_, *car)) return;
    if (wayTakenFor(*car)) {
        if (!has(held_, *car)) held_.emplace_back(car);
        holdTrafficCar(other);
        return;
    }
    if (has(held_, *car)) releaseTrafficCar(other);
    forget(held_, *car);
    passing_.emplace_back(car);
}

void GiveWay::onTriggerExit(Collider& other) {
    Object* car = trafficCarOf(other);
    if (!car) return;
    if (has(held_, *car)) releaseTrafficCar(other);
    forget(held_, *car);
    forget(passing_, *car);
}

void GiveWay::describe(Describe<GiveWay>& d) {
    d.field("way", &GiveWay::way).property("holding", &GiveWay::holding);
}

}  // namespace busrun
