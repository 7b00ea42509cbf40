#pragma once
// A traffic stopper by the road, before a junction: a car that reaches its
// volume waits there, path paused and wheels still, only while its way
// through the junction (a TrafficWay) is taken by the bus or another car,
// and drives on as soon as the way is clear. A car let through is not held
// again before it has left the volume, so it never stops half way into the
// junction; one that arrives while the way is clear drives straight on.
// A stopper switched off lets the cars it holds go.

#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class TrafficWay;

class GiveWay : public Behaviour<GiveWay> {
public:
    static constexpr const char* kClassName = "GiveWay";

    Ref<Object> way;  // carries the TrafficWay this stopper watches

    // Whether a car is waiting in the volume now.
    bool holding() const { return !held_.empty(); }

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override;

    static void describe(Describe<GiveWay>& d);

private:
    bool wayTakenFor(const Object& car) const;
    static bool has(const std::vector<Ref<Collider>>& cars, const Object& car);
    static void forget(std::vector<Ref<Collider>>& cars, const Object& car);

    // The cars' parts in the volume: waiting there, or let through and not
    // yet out of it.
    std::vector<Ref<Collider>> held_;
    std::vector<Ref<Collider>> passing_;
};

}  // namespace busrun
