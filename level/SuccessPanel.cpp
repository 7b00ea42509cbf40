/*
 * Pays the story reward when the screen is enabled, and a bonus when a rewarded video asked for
 * here completes. The two halves of a video request meet in the saved RewardNo key: GetFreeCash()
 * stores this screen's number there, and OnRewardedDone() acts only if it still finds that number.
 * Each payment goes both to the wallet and into paid_, the sum behind the reward label.
 */
#include "level/SuccessPanel.h"

#include <string>

#include "level/CurrentPlay.h"
#include "level/RewardedVideoRequest.h"
#include "ads/TarvikAdsManager.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {

void SuccessPanel::onEnable() {
    subscription_ = TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { OnRewardedDone(); });
    // Each showing counts from nothing, so the label tells only what this one paid.
    paid_ = 0;
    if (level::currentMode() == GameMode::STORY_MODE) {
        auto& settings = runtime().settings();
        wallet::add(settings, kLevelReward);
        paid_ = kLevelReward;
    }
    showCoins();
}

void SuccessPanel::showCoins() {
    if (Text* label = earningText.get()) label->text = "$" + std::to_string(runtime().settings().getInt(keys::TotalCash));
    // A story level reads "+5000 coins", and "+6000 coins" after one video; in other modes nothing
    // is paid and the label is empty.
    if (Text* label = rewardText.get()) label->text = paid_ > 0 ? "+" + std::to_string(paid_) + " coins" : "";
}

void SuccessPanel::onDisable() { subscription_.reset(); }

void SuccessPanel::GetFreeCash() { level::askForRewardedVideo(runtime(), kRewardNo); }

void SuccessPanel::OnRewardedDone() {
    auto& settings = runtime().settings();
    if (settings.getInt(keys::RewardNo) != kRewardNo) return;
    auto& log = runtime().log();
    log.line("coins " + std::to_string(settings.getInt(keys::TotalCash)));
    if (level::currentMode() == GameMode::STORY_MODE) {
        wallet::add(settings, kVideoBonus);
        paid_ += kVideoBonus;
    }
    log.line("coins " + std::to_string(settings.getInt(keys::TotalCash)));
    showCoins();
    // Uses the request up, in every mode: a further completion without a new request finds 0
    // instead of 3 and pays nothing.
    settings.setInt(keys::RewardNo, 0);
}

void SuccessPanel::describe(Describe<SuccessPanel>& d) {
    d.field("earningText", &SuccessPanel::earningText)
     .field("rewardText", &SuccessPanel::rewardText)
     .operation("GetFreeCash", &SuccessPanel::GetFreeCash)
     .operation("OnRewardedDone", &SuccessPanel::OnRewardedDone);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(SuccessPanel)
