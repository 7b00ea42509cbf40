#pragma once
// A button of the vehicle's dashboard. The scene binds a UI button to
// press(); whoever gives the button its meaning (the game, for Start and
// Gear) listens to `pressed`.

#include <vector>

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class DashboardButton : public Behaviour<DashboardButton> {
public:
    static constexpr const char* kClassName = "DashboardButton";
    enum class Type { Start = 0, Gear = 1, Horn = 2, Camera = 3 };

    Type type = Type::Start;
    Event<> pressed;

    void press() { pressed.raise(); }

    // The buttons of a type in the loaded scenes, enabled or not.
    static std::vector<DashboardButton*> ofType(const Runtime& runtime, Type type);

    static void describe(Describe<DashboardButton>& d);
};

}  // namespace busrun
