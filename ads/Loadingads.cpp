/*
 * Schedules the switch-off by method name, "of", the same string describe() registers.
 */
#include "ads/Loadingads.h"

#include "platform/Object.h"

namespace busrun {

void Loadingads::start() { invoke("of", kOffAfterSeconds); }

void Loadingads::of() { object().setActive(false); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Loadingads)
