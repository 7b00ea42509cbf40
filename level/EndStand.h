#pragma once
// The final stop: the bus is held, a closing view comes up, the passengers
// get off and the level is complete.

#include "platform/Reflect.h"

namespace busrun {

class EndStand : public Behaviour<EndStand> {
public:
    static constexpr const char* kClassName = "EndStand";

    Ref<Object> pasngerdrop;
    Ref<Object> fadecamera;

    void droppasanger();
    void statrtplayer();
    void shutdoors();
    void blackcam();
    void CompleteLevell();

    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<EndStand>& d);
};

}  // namespace busrun
