/*
 * Colours the body once at start with the paint of the saved bus; without a body or colours it
 * does nothing.
 */
#include "menu/busselection.h"

#include "platform/Runtime.h"
#include "state/SavedState.h"

namespace busrun {

void busselection::start() {
    Shape* body = Body.get();
    if (!body || Colors.empty()) return;
    const int bus = saved::selectedBus(runtime().settings(), static_cast<int>(Colors.size()), runtime().log());
    body->color = Colors[static_cast<std::size_t>(bus)];
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(busselection)
