/*
 * Turns a press of the dashboard button into a gear change on the buses that accept control. The
 * chosen direction lives in the static flag reverse, so the buttons share it, and each press flips
 * it before the buses and the picture are brought in line.
 */
#include "level/GearButton.h"

#include "level/GameManagerU.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {

namespace {
constexpr int kReverseGear = -1;
constexpr int kFirstGear = 0;
}  // namespace

void GearButton::onEnable() {
    if (auto* dash = object().get<DashboardButton>()) subscription_ = dash->pressed.subscribe([this] { ChangeGear(); });
}

void GearButton::onDisable() {
    subscription_.reset();
}

void GearButton::ChangeGear() {
    reverse = !reverse;
    GameManagerU* level = GameManagerU::instance.get();
    if (reverse && level) level->SetGearValuetoReverse();
    // With several controllable buses they all get the same gear, because the flag is flipped
    // once, outside the loop.
    for (Component* c : runtime().componentsOfClass(VehicleController::kClassName)) {
        auto& bus = static_cast<VehicleController&>(*c);
        if (!bus.canControl || !bus.isActiveAndEnabled()) continue;
        bus.semiAutomaticGear = true;
        bus.changeGear(reverse ? kReverseGear : kFirstGear);
        if (!level || !level->gareButton) continue;
        const std::size_t picture = reverse ? 1 : 0;
        // Picture 1 is reverse and 0 is first gear; a list too short for the index leaves the old
        // picture.
        if (auto* image = level->gareButton->get<Image>(); image && picture < level->GareChangeSprite.size())
            image->sprite = level->GareChangeSprite[picture];
    }
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(GearButton)
