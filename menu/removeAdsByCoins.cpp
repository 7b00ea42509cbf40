/*
 * Compares the saved balance and remove-ads flag each frame to pick the buy button or the locked
 * look. A purchase takes the price, saves the flag, hides the in-game banner and closes the offer.
 * It relies on the balance from the last check, which onEnable and update refresh.
 */
#include "menu/removeAdsByCoins.h"

#include "ads/KWDAdsManager.h"
#include "menu/MenuCalls.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {

namespace {
constexpr int kBalanceWhenMissing = 100;

}  // namespace

void removeAdsByCoins::onEnable() { CheckButtonStatus(); }

void removeAdsByCoins::update() { CheckButtonStatus(); }

void removeAdsByCoins::CheckButtonStatus() {
    const auto& s = runtime().settings();
    TotalCoins = s.getInt(keys::TotalCash, kBalanceWhenMissing);
    // A balance of exactly 100000 is enough, 99999 is not; once ads are removed, the locked look
    // stays at any balance.
    const bool canBuy = s.getInt(keys::RemoveAds) != 1 && TotalCoins >= kPrice;
    setActive(RemoveAdsBuy, canBuy);
    setActive(LockRemoveads, !canBuy);
}

void removeAdsByCoins::BuyRemoveAdsBy_Coin() {
    // The balance of the last check: the buy button is only up when it covered
    // the price.
    if (TotalCoins < kPrice) return;
    RemainingCoins = TotalCoins - kPrice;
    // Stored before removeads, which refreshes the coin display.
    runtime().settings().setInt(keys::TotalCash, RemainingCoins);
    removeads();
}

// Takes no coins: BuyRemoveAdsBy_Coin charges the price before calling this.
void removeAdsByCoins::removeads() {
    menu::refreshCoins();
    setActive(RemoveAdsBuy, false);
    setActive(LockRemoveads, true);
    runtime().settings().setInt(keys::RemoveAds, 1);
    KWDAdsManager::HideBannerAdIngame(runtime());
    setActive(RemoveAdsbutton, false);
    object().setActive(false);
}

void removeAdsByCoins::describe(Describe<removeAdsByCoins>& d) {
    d.field("TotalCoins", &removeAdsByCoins::TotalCoins)
     .field("RemainingCoins", &removeAdsByCoins::RemainingCoins)
     .field("RemoveAdsBuy", &removeAdsByCoins::RemoveAdsBuy)
     .field("LockRemoveads", &removeAdsByCoins::LockRemoveads)
     .field("RemoveAdsbutton", &removeAdsByCoins::RemoveAdsbutton)
     .operation("CheckButtonStatus", &removeAdsByCoins::CheckButtonStatus)
     .operation("BuyRemoveAdsBy_Coin", &removeAdsByCoins::BuyRemoveAdsBy_Coin)
     .operation("removeads", &removeAdsByCoins::removeads);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(removeAdsByCoins)
