/*
 * Offers fuel for a rewarded video when the tank is empty, and otherwise passes the refusal to the
 * level manager. A completed video comes back through the shared event to RewardDone, which pays
 * only when the saved reward number is this popup's, then clears the number and closes the popup.
 */
#include "level/NeedMoreFuelPanel.h"

#include "level/GameManagerU.h"
#include "level/RewardedVideoRequest.h"
#include "ads/TarvikAdsManager.h"
#include "platform/ui/Image.h"
#include "state/SavedKeys.h"

namespace busrun {

void NeedMoreFuelPanel::onEnable() {
    subscription_ = TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { RewardDone(); });
}

void NeedMoreFuelPanel::onDisable() { subscription_.reset(); }

void NeedMoreFuelPanel::GiveMoreGas() { level::askForRewardedVideo(runtime(), kRewardNo); }

void NeedMoreFuelPanel::RewardDone() {
    // Whoever asked for the video, the popup's slowed game goes on.
    runtime().time().timeScale = 1;
    auto& settings = runtime().settings();
    if (settings.getInt(keys::RewardNo) != kRewardNo) return;
    GameManagerU* gm = GameManagerU::instance.get();
    // An empty gauge goes from 0 to 0.25; without a level or a gauge the popup still closes and
    // the number is still cleared.
    if (Image* gauge = gm ? gm->fuelImage.get() : nullptr) gauge->setFillAmount(gauge->fillAmount() + kFuel);
    settings.setInt(keys::RewardNo, 0);
    object().setActive(false);
}

void NeedMoreFuelPanel::CloseWindow() {
    object().setActive(false);
    if (GameManagerU* gm = GameManagerU::instance.get()) gm->CloseNeedMoreFuelPopup();
}

void NeedMoreFuelPanel::describe(Describe<NeedMoreFuelPanel>& d) {
    d.operation("GiveMoreGas", &NeedMoreFuelPanel::GiveMoreGas)
     .operation("RewardDone", &NeedMoreFuelPanel::RewardDone)
     .operation("CloseWindow", &NeedMoreFuelPanel::CloseWindow);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(NeedMoreFuelPanel)
