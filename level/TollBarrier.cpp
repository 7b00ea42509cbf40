#include "level/TollBarrier.h"

#include "level/PassengerTrigger.h"
#include "platform/Animator.h"
#include "platform/Tween.h"
#include "platform/physics/Collider.h"

namespace busrun {

void TollBarrier::update() {
    // The bus (and so its road events) may change with the level; the barrier
    // of the level that is on keeps itself linked.
    if (PassengerTrigger* events = PassengerTrigger::instance.get()) {
        Ref<Object>& slot = second ? events->TollPlaza2 : events->TollPlaza;
        if (!slot.is(&object())) slot = Ref<Object>(object());
    }
    const auto* animator = object().get<Animator>();
    if (open || !animator || !animator->enabled()) return;
    open = true;
    Object* a = arm.get();
    if (!a) return;
    // Out of the bus's way at once; the arm itself swings up in its own time.
    if (auto* box = a->get<Collider>()) box->setEnabled(false);
    // Quick off the rest, slowing to a stop at the top.
    auto raise = [a](float share) { a->transform().setLocalEuler({0, 0, -kRaisedDegrees * share * (2 - share)}); };
    if (auto* swing = a->get<Tween>()) swing->play(0, 1, kSwingSeconds, raise);
    else raise(1);
}

void TollBarrier::describe(Describe<TollBarrier>& d) {
    d.field("second", &TollBarrier::second).field("open", &TollBarrier::open).field("arm", &TollBarrier::arm);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(TollBarrier)
