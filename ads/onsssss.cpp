#include "ads/onsssss.h"

#include "platform/Object.h"

namespace busrun {

void onsssss::start() { invoke("a", kSwapAfterSeconds); }

void onsssss::a() {
    if (Object* o = m.get()) o->setActive(true);
    if (Object* o = m2.get()) o->setActive(false);
    if (Object* o = mm.get()) o->setActive(false);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(onsssss)
