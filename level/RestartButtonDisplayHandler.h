#pragma once
// The restart button of the level screens: a bet cannot be restarted, so in
// the bet mode the button hides itself whenever it is shown.

#include "platform/Reflect.h"

namespace busrun {

class RestartButtonDisplayHandler : public Behaviour<RestartButtonDisplayHandler> {
public:
    static constexpr const char* kClassName = "RestartButtonDisplayHandler";

    void onEnable() override;

    static void describe(Describe<RestartButtonDisplayHandler>&) {}
};

}  // namespace busrun
