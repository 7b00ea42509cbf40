#pragma once
// A checkpoint volume of a bet-mode route: the bus passes it once.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class Checkpoint : public Behaviour<Checkpoint> {
public:
    static constexpr const char* kClassName = "Checkpoint";

    Event<> Entity_OnPlayerEnter;

    void onTriggerEnter(Collider& other) override;

    // How many listen to Entity_OnPlayerEnter, for tools.
    int playerEnterListeners() const { return static_cast<int>(Entity_OnPlayerEnter.subscriberCount()); }

    static void describe(Describe<Checkpoint>& d) {
        d.property("Entity_OnPlayerEnter", &Checkpoint::playerEnterListeners);
    }
};

}  // namespace busrun
