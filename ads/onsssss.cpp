/*
 * Swaps which objects are active, by a delayed call under the name describe() registers.
 */
#include "ads/onsssss.h"

#include "platform/Object.h"

namespace busrun {

void onsssss::start() { invoke("a", kSwapAfterSeconds); }

void onsssss::a() {
    setActive(m, true);
    setActive(m2, false);
    setActive(mm, false);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(onsssss)
