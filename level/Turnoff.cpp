#include "level/Turnoff.h"

#include "platform/Object.h"

namespace busrun {

namespace {
constexpr double kShownSeconds = 3;
constexpr const char* kHideCall = "Turnoff";
}  // namespace

void Turnoff::onEnable() {
    invoke(kHideCall, kShownSeconds, [this] { object().setActive(false); });
}

// Hidden early and shown again, it gets its full 3 seconds once more.
void Turnoff::onDisable() { cancelInvoke(kHideCall); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Turnoff)
