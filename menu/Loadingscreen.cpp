#include "menu/Loadingscreen.h"

#include "platform/Object.h"

namespace busrun {

namespace {
constexpr double kShownSeconds = 5;
constexpr const char* kHide = "Loadingscreen";
}  // namespace

void Loadingscreen::onEnable() {
    invoke(kHide, kShownSeconds, [this] { object().setActive(false); });
}

// Hidden early and shown again, it covers for its full 5 seconds once more.
void Loadingscreen::onDisable() { cancelInvoke(kHide); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Loadingscreen)
