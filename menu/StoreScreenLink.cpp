/*
 * Copies the menu panel's visibility, parents included, to the store screen only on frames where
 * it has changed.
 */
#include "menu/StoreScreenLink.h"

namespace busrun {

void StoreScreenLink::lateUpdate() {
    const Object* panel = menuPanel.get();
    Object* screen = storeScreen.get();
    if (!panel || !screen) return;
    const bool shown = panel->activeInHierarchy();
    if (shown != wasShown_) screen->setActive(shown);
    wasShown_ = shown;
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(StoreScreenLink)
