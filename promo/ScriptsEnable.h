#pragma once
// Switches the review request on its object on whenever the object shows,
// on every level, and off when it goes.

#include "platform/Reflect.h"

namespace busrun {

class ScriptsEnable : public Behaviour<ScriptsEnable> {
public:
    static constexpr const char* kClassName = "ScriptsEnable";

    void onEnable() override;
    void onDisable() override;
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<ScriptsEnable>&) {}
};

}  // namespace busrun
