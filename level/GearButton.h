#pragma once
// The dashboard's gear button as the game uses it: each press flips between
// first gear and reverse for every bus that accepts control, and shows the
// matching picture on the level's gear button; choosing reverse is saved
// ("gearValue").

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class GearButton : public Behaviour<GearButton> {
public:
    static constexpr const char* kClassName = "GearButton";
    // Shared by every gear button, and kept from level to level: reverse is
    // chosen.
    static inline bool reverse = false;

    void ChangeGear();

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<GearButton>& d) {
        d.field("reverse", &reverse).operation("ChangeGear", &GearButton::ChangeGear);
    }

private:
    Subscription subscription_;
};

}  // namespace busrun
