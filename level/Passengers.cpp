/*
 * Walks an object in a straight line to its destination, a little each frame, and keeps in one
 * shared reference the passenger that started last. Without a destination it stands still.
 */
#include "level/Passengers.h"

#include "platform/Object.h"
#include "platform/Runtime.h"

namespace busrun {

void Passengers::start() { instance = Ref<Passengers>(this); }

void Passengers::update() {
    const Object* to = des.get();
    if (!to) return;
    Transform& t = transform();
    const Vec3 target = to->transform().position();
    // With no level distance left there is no direction to face, so the last heading stays.
    const Vec3 here = t.position();
    // Faces the door on the level, whatever the heights.
    if (distance(Vec3{target.x, here.y, target.z}, here) > 0) t.lookAt({target.x, here.y, target.z});
    t.setPosition(moveTowards(here, target, kWalkSpeed * runtime().time().deltaTime));
}

void Passengers::onDestroy() {
    // A later passenger may have taken the shared reference over, so only its current holder
    // clears it.
    if (instance.is(this)) instance.reset();
}

void Passengers::describe(Describe<Passengers>& d) {
    d.field("instance", &instance).field("des", &Passengers::des).property("walking", &Passengers::walking);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Passengers)
