#pragma once
// An object shown for a moment (a hint, a notice): it hides itself 3
// seconds of game time after each time it is shown.

#include "platform/Reflect.h"

namespace busrun {

class Turnoff : public Behaviour<Turnoff> {
public:
    static constexpr const char* kClassName = "Turnoff";

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<Turnoff>&) {}
};

}  // namespace busrun
