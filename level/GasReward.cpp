/*
 * Asks for a rewarded video on a press and, once one completes, adds fuel to the gauge and lets
 * the level continue. The request leaves kRewardNo in the saved settings, and RewardDone reads it
 * back to tell its own video from another screen's.
 */
#include "level/GasReward.h"

#include "level/GameManagerU.h"
#include "level/CurrentPlay.h"
#include "level/RewardedVideoRequest.h"
#include "ads/TarvikAdsManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/SavedKeys.h"

namespace busrun {

void GasReward::onEnable() {
    subscription_ = TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { RewardDone(); });
    if (level::currentMode() == GameMode::BET_MODE) {
        if (auto* image = object().get<Image>()) image->setEnabled(false);
        if (auto* button = object().get<Button>()) button->setEnabled(false);
    }
}

bool GasReward::offered() const {
    const auto* image = object().get<Image>();
    const auto* button = object().get<Button>();
    return image && image->enabled() && button && button->enabled();
}

void GasReward::onDisable() { subscription_.reset(); }

void GasReward::GiveMoreGas() { level::askForRewardedVideo(runtime(), kRewardNo); }

void GasReward::RewardDone() {
    auto& settings = runtime().settings();
    // Other screens subscribe to the same event, so a number other than 4 is left untouched for
    // its owner.
    if (settings.getInt(keys::RewardNo) != kRewardNo) return;
    GameManagerU* gm = gameManagerU.get();
    if (gm) {
        if (Image* gauge = gm->fuelImage.get()) gauge->setFillAmount(gauge->fillAmount() + kFuel);
        gm->Continue();
    }
    // Clearing the number keeps a later completion with no new request from paying again.
    settings.setInt(keys::RewardNo, 0);
}

void GasReward::describe(Describe<GasReward>& d) {
    d.field("gameManagerU", &GasReward::gameManagerU)
     .property("offered", &GasReward::offered)
     .operation("GiveMoreGas", &GasReward::GiveMoreGas)
     .operation("RewardDone", &GasReward::RewardDone);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(GasReward)
