// The menu scene ("Menu", build index 1): a short list of builders, each
// adding its part of the menu.

#include "platform/Scene.h"
#include "scenes/AdMomentsPlacement.h"
#include "scenes/BetModeBuilder.h"
#include "scenes/CrossPromoIconBuilder.h"
#include "scenes/DailyRewardBuilder.h"
#include "scenes/EventScreensBuilder.h"
#include "scenes/GameModeSetup.h"
#include "scenes/LiveOpsSetup.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SmallBehavioursPlacement.h"
#include "scenes/StoreBuilder.h"

namespace busrun::scenes {

void buildMenu(Scene& scene) {
    addGameModeManager(scene);
    addLiveOpsController(scene);
    const MenuParts parts = buildMenuObject(scene);
    buildMainMenuPanels(parts);
    buildLevelGrid(parts);
    // The store's and the other menu parts' builders go here, before the
    // links, which look for their objects by name.
    buildStore(scene);
    buildDailyRewards(scene);
    buildBetMenu(scene);
    buildEventMenu(parts);
    buildCrossPromoIcon(parts);
    linkMenuObjects(parts);
    placeMenuAdMoments(scene);
    placeMenuBehaviours(scene);
}

}  // namespace busrun::scenes
