/*
 * Holds a traffic car on entry and again on each stay call, and releases it on exit.
 */
#include "level/trigger.h"

#include "level/TrafficStopper.h"

namespace busrun {

void trigger::onTriggerEnter(Collider& other) { holdTrafficCar(other); }
void trigger::onTriggerStay(Collider& other) { holdTrafficCar(other); }
void trigger::onTriggerExit(Collider& other) { releaseTrafficCar(other); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(trigger)
