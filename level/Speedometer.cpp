/*
 * Reads the speed of the player's bus each frame and puts its absolute value on the dial and in
 * the readout; without a bus or a vehicle controller both fall to 0. The bus is looked up by tag
 * again only when the kept one no longer qualifies.
 */
#include "level/Speedometer.h"

#include <cmath>
#include <string>

#include "level/BusContact.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {

const Object* Speedometer::bus() {
    const Object* kept = bus_.get();
    if (kept && !kept->destroyPending() && kept->activeInHierarchy() && kept->compareTag(level::kPlayerTag)) return kept;
    Object* found = runtime().findWithTag(level::kPlayerTag);
    bus_ = found ? Ref<Object>(*found) : Ref<Object>();
    return found;
}

void Speedometer::update() {
    const Object* bus = this->bus();
    const auto* controller = bus ? bus->get<VehicleController>() : nullptr;
    speedKmh = controller ? std::fabs(controller->speedKmh()) : 0;
    // At 60 km/h the share is 60 / 120 = 0.5, half the dial.
    if (Image* d = dial.get()) d->setFillAmount(speedKmh / kDialTopKmh);
    if (Text* t = readout.get()) t->text = std::to_string(std::lround(speedKmh)) + " km/h";
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Speedometer)
