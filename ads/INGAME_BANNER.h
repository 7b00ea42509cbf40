#pragma once
// The in-game banner of a panel: up while the panel shows (unless ads are
// removed), hidden when it closes.

#include "platform/Reflect.h"

namespace busrun {

class INGAME_BANNER : public Behaviour<INGAME_BANNER> {
public:
    static constexpr const char* kClassName = "INGAME_BANNER";

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<INGAME_BANNER>&) {}
};

}  // namespace busrun
