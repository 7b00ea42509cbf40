/*
 * Finds the player's bus by tag shortly after the start and passes the button presses on to its
 * Camera_Manager and Rigidbody. Until a bus is found, presses do nothing.
 */
#include "level/SwithCamras.h"

#include "level/Camera_Manager.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody.h"

namespace busrun {

namespace {
constexpr double kFindBusDelay = 0.3;
}

// The string is the name under which describe() registers findBus, so the two must change
// together.
void SwithCamras::start() { invoke("findBus", kFindBusDelay); }

void SwithCamras::findBus() { current_car = Ref<Object>(runtime().findWithTag(tags::Player)); }

void SwithCamras::switch_Camera() {
    if (!current_car) return;
    if (auto* cameras = current_car->get<Camera_Manager>()) cameras->switch_camera();
}

void SwithCamras::AgainTrue() {
    if (!current_car) return;
    if (auto* body = current_car->get<Rigidbody>()) body->setKinematic(false);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(SwithCamras)
