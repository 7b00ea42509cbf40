#pragma once
// Lets a button or another component select a mode without holding the
// long-lived manager itself.

#include "platform/Reflect.h"

namespace busrun {

class GameModeController : public Behaviour<GameModeController> {
public:
    static constexpr const char* kClassName = "GameModeController";

    void SelectMode(int index);

    static void describe(Describe<GameModeController>& d) {
        d.operation("SelectMode", &GameModeController::SelectMode);
    }
};

}  // namespace busrun
