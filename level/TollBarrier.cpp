#include "level/TollBarrier.h"

#include "level/PassengerTrigger.h"
#include "platform/Animator.h"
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
    a->transform().setLocalEuler({0, 0, kRaisedDegrees});
    if (auto* box = a->get<Collider>()) box->setEnabled(false);
}

void TollBarrier::describe(Describe<TollBarrier>& d) {
    d.field("second", &TollBarrier::second).field("open", &TollBarrier::open).field("arm", &TollBarrier::arm);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(TollBarrier)
