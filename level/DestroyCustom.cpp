/*
 * Every update compares the active scene's name with the menu's and destroys the object on a
 * mismatch; having no active scene counts as one.
 */
#include "level/DestroyCustom.h"

#include "platform/Runtime.h"
#include "state/GameNames.h"

namespace busrun {

namespace {
}  // namespace

void DestroyCustom::update() {
    const Scene* active = runtime().activeScene();
    if (active && active->name() == names::MenuScene) return;
    runtime().destroy(object());
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(DestroyCustom)
