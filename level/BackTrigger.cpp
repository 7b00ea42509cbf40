/*
 * Passes trigger contacts to the shared traffic-car helpers: enter and stay both hold, and exit
 * releases the car.
 */
#include "level/BackTrigger.h"

#include "level/TrafficStopper.h"

namespace busrun {

void BackTrigger::onTriggerEnter(Collider& other) { holdTrafficCar(other); }
void BackTrigger::onTriggerStay(Collider& other) { holdTrafficCar(other); }
void BackTrigger::onTriggerExit(Collider& other) { releaseTrafficCar(other); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(BackTrigger)
