/*
 * Pays the extra coins when a rewarded video completes, provided the saved RewardNo still names
 * this offer. The button writes that number before it asks for the video, and the subscription
 * lasts from enable to disable.
 */
#include "menu/DailyRewardExtraCoins.h"

#include "ads/TarvikAdsManager.h"
#include "menu/EventManager.h"
#include "menu/MenuCalls.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {

void DailyRewardExtraCoins::onEnable() {
    subscription_ = TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { onVideoCompleted(); });
}

void DailyRewardExtraCoins::onDisable() {
    subscription_.reset();
}

void DailyRewardExtraCoins::OnButtonClick() {
    runtime().settings().setInt(keys::RewardNo, kRewardNo);
    if (TarvikAdsManager* ads = TarvikAdsManager::instance.get()) ads->showRewardedVideoAd();
}

void DailyRewardExtraCoins::onVideoCompleted() {
    auto& s = runtime().settings();
    // A completion that belongs to another reward number pays nothing here.
    if (s.getInt(keys::RewardNo, 0) != kRewardNo) return;
    wallet::add(s, kExtraCoins);
    menu::refreshCoins();
    object().setActive(false);
    // Clearing the number means a further completion pays nothing until the button is pressed
    // again.
    s.setInt(keys::RewardNo, 0);
    if (EventManager* event = m_EventManager.get(); event && event->EventRunning()) event->ShowStartPopup();
}

void DailyRewardExtraCoins::describe(Describe<DailyRewardExtraCoins>& d) {
    d.field("m_EventManager", &DailyRewardExtraCoins::m_EventManager)
        .operation("OnButtonClick", &DailyRewardExtraCoins::OnButtonClick);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(DailyRewardExtraCoins)
