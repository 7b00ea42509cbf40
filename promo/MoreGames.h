#pragma once
// A button that opens the maker's page of more games (the link the ad
// service holds), logging "MoreApps" first.

#include "platform/Reflect.h"

namespace busrun {

class MoreGames : public Behaviour<MoreGames> {
public:
    static constexpr const char* kClassName = "MoreGames";

    // The button on the same object gets its listener here.
    void start() override;
    void MoreAppsButton();
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<MoreGames>& d);
};

}  // namespace busrun
