#pragma once
// A passenger stop on the route. The bus that pulls in is held while the
// waiting passengers walk to it and board; a cut-away view shows the
// boarding, then the stop's marker goes, the next one shows and the bus is
// released. Level 1 is complete after its first stop.

#include "platform/Reflect.h"

namespace busrun {

class pickupPoints : public Behaviour<pickupPoints> {
public:
    static constexpr const char* kClassName = "pickupPoints";
    // Stops keep a waiting group for each of the levels 1 to 20.
    static constexpr int kGroupedLevels = 20;

    Ref<Object> StandPasengers;
    Ref<Object> fadecamera;
    Ref<Object> currentpoint;
    Ref<Object> nextpoint;

    void EnablePassengers();
    void showfadecam();
    void offfadecam();
    void disablepasenger();
    void startplayer();
    void shutdoors();
    void CompleteLevell();

    void start() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<pickupPoints>& d);
};

}  // namespace busrun
