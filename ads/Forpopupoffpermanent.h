#pragma once
// An offer popup that stays away for good once the player owns what it
// offers (or has bought the big coin pack, which covers every offer).

#include "platform/Reflect.h"

namespace busrun {

class Forpopupoffpermanent : public Behaviour<Forpopupoffpermanent> {
public:
    static constexpr const char* kClassName = "Forpopupoffpermanent";

    bool RemoveAds = false;
    bool UnlockEveryThing = false;
    bool UnlockAllBus = false;
    bool AllLevels = false;

    void onEnable() override;

    static void describe(Describe<Forpopupoffpermanent>& d);

private:
    bool offerTaken() const;
};

}  // namespace busrun
