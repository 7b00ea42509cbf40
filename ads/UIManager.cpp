/*
 * Ties the banner to the enabling and disabling of a menu: the request goes through KWDAdsManager,
 * the hiding through AdsForwarder.
 */
#include "ads/UIManager.h"

#include "ads/AdsForwarder.h"
#include "ads/KWDAdsManager.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

namespace busrun {

void UIManager::onEnable() {
    setActive(panelMenu1, false);
    setActive(panelMenu2, false);
    KWDAdsManager::AdaptiveBanner_Loading(runtime());
}

void UIManager::onDisable() {
    // Without a forwarder there is nothing to call, and the menu closes quietly.
    if (AdsForwarder* forwarder = AdsForwarder::find(runtime())) forwarder->hideBannerAd();
}

void UIManager::describe(Describe<UIManager>& d) {
    d.field("panelMenu1", &UIManager::panelMenu1).field("panelMenu2", &UIManager::panelMenu2);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(UIManager)
