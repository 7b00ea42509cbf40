#include "level/Speedometer.h"

#include <cmath>
#include <string>

#include "level/BusContact.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {

void Speedometer::update() {
    const Object* bus = runtime().findWithTag(level::kPlayerTag);
    const auto* controller = bus ? bus->get<VehicleController>() : nullptr;
    speedKmh = controller ? std::fabs(controller->speedKmh()) : 0;
    if (Image* d = dial.get()) d->setFillAmount(speedKmh / kDialTopKmh);
    if (Text* t = readout.get()) t->text = std::to_string(std::lround(speedKmh)) + " km/h";
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Speedometer)
