#include "level/SuccessPanel.h"

#include <string>

#include "level/LevelHelpers.h"
#include "ads/TarvikAdsManager.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

namespace busrun {

void SuccessPanel::onEnable() {
    subscription_ = TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { OnRewardedDone(); });
    if (level::currentMode() != GameMode::STORY_MODE) return;
    auto& settings = runtime().settings();
    settings.setInt(keys::TotalCash, settings.getInt(keys::TotalCash) + kLevelReward);
}

void SuccessPanel::onDisable() { TarvikAdsManager::OnRewardedAdCompletedEvent.unsubscribe(subscription_); }

void SuccessPanel::GetFreeCash() { level::askForRewardedVideo(runtime(), kRewardNo); }

void SuccessPanel::OnRewardedDone() {
    auto& settings = runtime().settings();
    if (settings.getInt(keys::RewardNo) != kRewardNo) return;
    auto& log = runtime().log();
    log.line("coins " + std::to_string(settings.getInt(keys::TotalCash)));
    if (level::currentMode() == GameMode::STORY_MODE)
        settings.setInt(keys::TotalCash, settings.getInt(keys::TotalCash) + kVideoBonus);
    log.line("coins " + std::to_string(settings.getInt(keys::TotalCash)));
    if (Text* label = earningText.get()) label->text = "$" + std::to_string(settings.getInt(keys::TotalCash));
    settings.setInt(keys::RewardNo, 0);
}

void SuccessPanel::describe(Describe<SuccessPanel>& d) {
    d.field("earningText", &SuccessPanel::earningText)
     .operation("GetFreeCash", &SuccessPanel::GetFreeCash)
     .operation("OnRewardedDone", &SuccessPanel::OnRewardedDone);
}

}  // namespace busrun
