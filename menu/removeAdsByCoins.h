#pragma once
// The remove-ads offer: ad removal for 100000 coins, shown as a buy button
// when the balance covers it and as a locked look otherwise.

#include "platform/Reflect.h"

namespace busrun {

class removeAdsByCoins : public Behaviour<removeAdsByCoins> {
public:
    static constexpr const char* kClassName = "removeAdsByCoins";
    static constexpr int kPrice = 100000;

    int TotalCoins = 0;
    int RemainingCoins = 0;
    Ref<Object> RemoveAdsBuy;
    Ref<Object> LockRemoveads;
    Ref<Object> RemoveAdsbutton;

    void CheckButtonStatus();
    void BuyRemoveAdsBy_Coin();
    void removeads();

    void onEnable() override;
    void update() override;

    static void describe(Describe<removeAdsByCoins>& d);
};

}  // namespace busrun
