#pragma once
// A loading cover that hides itself 5 seconds of game time after it is shown.

#include "platform/Reflect.h"

namespace busrun {

class Loadingscreen : public Behaviour<Loadingscreen> {
public:
    static constexpr const char* kClassName = "Loadingscreen";

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<Loadingscreen>&) {}
};

}  // namespace busrun
