/*
 * Registers the start-up, menu and game-play scenes with their builders, and creates the services
 * that live in the persistent scene, outside those three.
 */
#include "scenes/SceneCatalog.h"

#include "ads/TarvikAdsManager.h"
#include "modes/GameModeManager.h"
#include "modes/LiveOpsEventsManager.h"
#include "promo/ReviewSheet.h"
#include "promo/XpromoManager.h"
#include "platform/Runtime.h"
#include "scenes/AdServicesSetup.h"
#include "scenes/GameModeSetup.h"
#include "scenes/LiveOpsSetup.h"
#include "scenes/RemoteValuesSetup.h"
#include "scenes/XpromoSetup.h"
#include "services/RemoteConfigInitial.h"

namespace busrun::scenes {

void registerAll(Runtime& runtime) {
    runtime.registerScene({kStartup, kStartupIndex, {}, buildStartup});
    // The bet failure screen names the menu by its path.
    runtime.registerScene({kMenu, kMenuIndex, {names::MenuSceneAlias}, buildMenu});
    // The next-level route names the level scene in lower case.
    runtime.registerScene({kGamePlay, kGamePlayIndex, {names::GamePlaySceneAlias}, buildGamePlay});
}

// Each service is built only while its instance pointer is empty, so a repeated call adds no
// second copy as long as the services set those pointers. The live-ops manager copies the event
// debug switch when created, so the switch has to be set before this call.
void createLongLivedServices(Runtime& runtime) {
    if (!GameModeManager::Instance) addGameModeManager(runtime.persistentScene());
    if (!TarvikAdsManager::instance) addAdServices(runtime.persistentScene());
    if (!RemoteConfigInitial::Instance) addRemoteValues(runtime.persistentScene());
    if (!XpromoManager::instance) addCrossPromotion(runtime.persistentScene());
    if (!ReviewSheet::instance) addReviewSheet(runtime.persistentScene());
    if (!LiveOpsEventsManager::instance) addLiveOpsEvents(runtime.persistentScene());
}

}  // namespace busrun::scenes
