/*
 * Plays a line of figures leaving a bus. Enabling the group hides its children and rebuilds the
 * list of walkers; each update then releases those whose time has come and moves the released ones
 * along two straight legs. The count of released walkers is what divides the waiting from the
 * walking, so list order is release order.
 */
#include "level/DropOffGroup.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Tags.h"
#include "state/GameNames.h"

namespace busrun {

namespace {

// Drops the height and scales to length 1; a vector with no horizontal part gives the z axis
// instead of a division by zero.
Vec3 flat(Vec3 v) {
    v.y = 0;
    const float length = v.length();
    return length > 0 ? v * (1 / length) : Vec3{0, 0, 1};
}

void face(Transform& t, Vec3 target) {
    const Vec3 here = t.position();
    // The target is brought to the figure's own height, so the figure turns without tilting.
    const Vec3 level{target.x, here.y, target.z};
    if (distance(level, here) > 0) t.lookAt(level);
}

}  // namespace

void DropOffGroup::onEnable() {
    walkers_.clear();
    next_ = 0;
    since_ = 0;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        Object* figure = object().child(i);
        figure->setActive(false);
        walkers_.push_back({Ref<Object>(*figure), {}, 0});
    }
    const std::size_t n = walkers_.size();
    // With 11 figures 1.5 / 10 = 0.15 s is the smaller; up to 6 figures the gap stays 0.3 s.
    gap_ = n > 1 ? std::min(kStepOutGap, kStepOutWindow / static_cast<float>(n - 1)) : kStepOutGap;
}

void DropOffGroup::update() {
    const float dt = runtime().time().deltaTime;
    since_ += dt;
    // A loop, because one long frame can release several; walker 0 has a threshold of 0 and leaves
    // on the first update.
    while (next_ < static_cast<int>(walkers_.size()) && since_ >= static_cast<float>(next_) * gap_) {
        stepOut(walkers_[static_cast<std::size_t>(next_)], next_);
        ++next_;
    }
    for (int k = 0; k < next_; ++k) walk(walkers_[static_cast<std::size_t>(k)], kWalkSpeed * dt);
}

void DropOffGroup::stepOut(Walker& w, int k) {
    Object* figure = w.figure.get();
    if (!figure) return;
    // Past the last leg means no walking. It stays so when no door is found, and the figure then
    // just appears where it stands.
    w.leg = static_cast<int>(std::size(w.legs));
    Object* bus = runtime().findWithTag(tags::Player);
    Object* busDoor = bus ? bus->findChild(names::DoorObject) : nullptr;
    const Object* from = busDoor ? busDoor : door.get();
    if (from) {
        const Transform& frame = (busDoor ? *bus : *from).transform();
        Vec3 at = from->transform().position();
        at.y = figure->transform().position().y;  // on its feet, where it was built to stand
        const float side = k % 2 == 0 ? 1.0f : -1.0f;
        w.legs[0] = at + flat(frame.right()) * kStepOut;
        // Even k goes forward and odd k back: 0 and 1 walk 4 m, 2 and 3 walk 5.2 m.
        w.legs[1] = w.legs[0] + flat(frame.forward()) * (side * (kAwayFirst + static_cast<float>(k / 2) * kAwaySpacing));
        w.leg = 0;
        figure->transform().setPosition(at);
        face(figure->transform(), w.legs[0]);
    }
    figure->setActive(true);
}

void DropOffGroup::walk(Walker& w, float step) {
    Object* figure = w.figure.get();
    if (!figure || w.leg >= static_cast<int>(std::size(w.legs))) return;
    Transform& t = figure->transform();
    const Vec3 target = w.legs[w.leg];
    face(t, target);
    const Vec3 next = moveTowards(t.position(), target, step);
    t.setPosition(next);
    // Arrived by the step itself: the position read back through the
    // parents' frames may miss the point by a rounding error.
    if (next == target) ++w.leg;
}

void DropOffGroup::describe(Describe<DropOffGroup>& d) {
    d.field("door", &DropOffGroup::door).property("steppedOut", &DropOffGroup::steppedOut);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(DropOffGroup)
