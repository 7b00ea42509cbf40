#pragma once
// The driving screen's count of stops: "stop 2 of 5" names the stop the bus
// is heading for among the stops of the level's route. The stop it heads
// for is the first whose marker shows; once every marker is gone the last
// stop is reached.

#include "platform/Reflect.h"

namespace busrun {

class LevelRoute;
class Text;

class StopProgress : public Behaviour<StopProgress> {
public:
    static constexpr const char* kClassName = "StopProgress";

    Ref<Text> label;
    int stop = 0;   // counting from 1; 0 while no route is on
    int stops = 0;

    void update() override;

    static void describe(Describe<StopProgress>& d) {
        d.field("label", &StopProgress::label).field("stop", &StopProgress::stop).field("stops", &StopProgress::stops);
    }

private:
    Ref<LevelRoute> route_;
};

}  // namespace busrun
