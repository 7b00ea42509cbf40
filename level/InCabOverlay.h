#pragma once
// The in-cab picture over the driving screen: after the vehicle camera has
// moved each frame, the overlay shows in the wheel (driver's seat) view and
// hides in the third-person and hood views; the fixed view leaves it alone.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class VehicleCamera;

class InCabOverlay : public Behaviour<InCabOverlay> {
public:
    static constexpr const char* kClassName = "InCabOverlay";

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<InCabOverlay>&) {}

private:
    void cameraMoved();
    Subscription subscription_;
};

}  // namespace busrun
