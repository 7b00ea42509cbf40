/*
 * Shows or hides the level's in-cab picture to match the vehicle camera on the same object. It
 * follows the camera's updated event, so the mode is read after the camera has moved, and it
 * listens only while enabled.
 */
#include "level/InCabOverlay.h"

#include "level/GameManagerU.h"
#include "platform/vehicle/VehicleCamera.h"

namespace busrun {

void InCabOverlay::onEnable() {
    if (auto* rig = object().get<VehicleCamera>()) subscription_ = rig->updated.subscribe([this] { cameraMoved(); });
}

void InCabOverlay::onDisable() {
    subscription_.reset();
}

void InCabOverlay::cameraMoved() {
    const auto* rig = object().get<VehicleCamera>();
    GameManagerU* level = GameManagerU::instance.get();
    if (!rig || !level || !level->InteriorImage) return;
    switch (rig->mode()) {
        case VehicleCamera::Mode::ThirdPerson:
        case VehicleCamera::Mode::Hood: level->InteriorImage->setActive(false); break;
        case VehicleCamera::Mode::Wheel: level->InteriorImage->setActive(true); break;
        case VehicleCamera::Mode::Fixed: break;
    }
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(InCabOverlay)
