#pragma once
// A button that opens the game's own store page (the link the ad service
// holds), logging "RateUs" after.

#include "platform/Reflect.h"

namespace busrun {

class RateUS : public Behaviour<RateUS> {
public:
    static constexpr const char* kClassName = "RateUS";

    // The button on the same object gets its listener here.
    void start() override;
    void RateUSButton();
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<RateUS>& d);
};

}  // namespace busrun
