#pragma once
// The passengers who get off at the final stop. When the stop shows the
// group, its figures step out of the bus's door one after another, out onto
// the pavement, and walk away along it, half of them ahead and half back.
// Each figure (a child of the group) stays hidden until its turn. Where the
// bus has no door the stop's own door point stands in for it.

#include <vector>

#include "level/Passengers.h"
#include "platform/Reflect.h"

namespace busrun {

class DropOffGroup : public Behaviour<DropOffGroup> {
public:
    static constexpr const char* kClassName = "DropOffGroup";
    static constexpr float kWalkSpeed = Passengers::kWalkSpeed;
    // Seconds between two passengers at the door; a full bus empties faster,
    // all of them out within the window while the doors stand open.
    static constexpr float kStepOutGap = 0.3f;
    static constexpr float kStepOutWindow = 1.5f;
    // Metres from the door out onto the pavement, and then along it: the
    // first pair, and each pair after it a little farther.
    static constexpr float kStepOut = 2;
    static constexpr float kAwayFirst = 4;
    static constexpr float kAwaySpacing = 1.2f;

    Ref<Object> door;  // the stop's door point

    // How many passengers have stepped out so far.
    int steppedOut() const { return next_; }

    void onEnable() override;
    void update() override;

    static void describe(Describe<DropOffGroup>& d);

private:
    struct Walker {
        Ref<Object> figure;
        Vec3 legs[2];
        int leg = 0;
    };
    // The figure's turn: it stands in the door and sets off.
    void stepOut(Walker& w, int k);
    void walk(Walker& w, float step);

    std::vector<Walker> walkers_;
    int next_ = 0;
    float since_ = 0;
    float gap_ = kStepOutGap;
};

}  // namespace busrun
