// The menu scene ("Menu", build index 1): a short list of builders, each
// adding its part of the menu.

#include "platform/Scene.h"
#include "scenes/GameModeSetup.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneCatalog.h"

namespace busrun::scenes {

void buildMenu(Scene& scene) {
    addGameModeManager(scene);
    const MenuParts parts = buildMenuObject(scene);
    buildMainMenuPanels(parts);
    buildLevelGrid(parts);
    // The store's and the other menu parts' builders go here, before the
    // links, which look for their objects by name.
    linkMenuObjects(parts);
}

}  // namespace busrun::scenes
