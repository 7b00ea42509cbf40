/*
 * Ties the mediation manager's in-game banner to this object's enable and disable; with no manager
 * registered, both do nothing.
 */
#include "ads/INGAME_BANNER.h"

#include "ads/TarvikAdsManager.h"

namespace busrun {

void INGAME_BANNER::onEnable() {
    if (TarvikAdsManager* manager = TarvikAdsManager::instance.get()) manager->inGamebanner();
}

void INGAME_BANNER::onDisable() {
    if (TarvikAdsManager* manager = TarvikAdsManager::instance.get()) manager->HideIngameBanner();
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(INGAME_BANNER)
