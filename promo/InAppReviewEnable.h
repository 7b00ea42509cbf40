#pragma once
// Switches the review request on its object on when the object shows after
// one of the chosen story levels (2, 8 and 16), and off when it goes.

#include <array>

#include "platform/Reflect.h"

namespace busrun {

class InAppReviewEnable : public Behaviour<InAppReviewEnable> {
public:
    static constexpr const char* kClassName = "InAppReviewEnable";
    static constexpr std::array<int, 3> kReviewLevels = {2, 8, 16};

    void onEnable() override;
    void onDisable() override;
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<InAppReviewEnable>&) {}
};

}  // namespace busrun
