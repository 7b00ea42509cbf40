#include "level/Checkpoint.h"

#include "platform/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace busrun {

namespace {


// The bus carries its tag on the body its colliders move with.
bool isPlayer(const Collider& other) {
    if (other.object().compareTag(tags::Player)) return true;
    const Rigidbody* body = other.attachedRigidbody();
    return body && body->object().compareTag(tags::Player);
}

}  // namespace

void Checkpoint::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    if (Entity_OnPlayerEnter.hasSubscribers()) Entity_OnPlayerEnter.raise();
    object().setActive(false);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Checkpoint)
