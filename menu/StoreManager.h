#pragma once
// The bus store: shows the buses one at a time as 3D models, browses them
// in a ring, buys a locked bus with coins and chooses an owned bus for the
// next level. The same component serves the store opened from the menu and
// the bus selection before a level.

#include <functional>
#include <string>
#include <vector>

#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace busrun {

// One bus of the store list, in store order. A negative price marks an
// event bus, which coins cannot buy.
struct _StoreElementProperties {
    std::string _Name;
    float _Price = 0;
    Ref<Object> _Element;     // the display model
    Ref<Object> _Properties;  // the stats panel
};

class StoreManager : public Behaviour<StoreManager> {
public:
    static constexpr const char* kClassName = "StoreManager";
    static inline Ref<StoreManager> instance;
    // Buses 1 to 12 are owned when every bus is.
    static constexpr int kLastBus = 12;
    static constexpr int kStartingCash = 100;
    static constexpr float kWatchVideoCash = 100;

    int Index = 0;
    int OldIndex = 0;
    bool isBuy = false;
    float _TotalCash = 0;
    std::vector<_StoreElementProperties> StoreElements;
    Ref<Text> TotalCash;
    Ref<Text> _PriceText;
    Ref<Object> NextButton;
    Ref<Object> BuyButton;
    Ref<Object> LockImage;
    Ref<Object> _DialoguePanel;
    Ref<Object> buytenkPanel;
    Ref<Object> StoreObjects;
    Ref<Object> Busselection;
    // The attribution event token of a bus bought with coins (scene data).
    std::string buyBusToken;

    void Next();
    void Previous();
    void Buy();
    void AddCashWatchVideo();
    void RewardForWatchVideo();
    void BackToMenu();
    void back();
    // The store screen's Back: to the menu when the store was opened there,
    // else back along the route into the bus selection.
    void LeaveStore();
    void ShowStoreElementForStart();
    void ShowStoreElement();
    void delay();
    void BuyAll();
    void CheckBuyStatus();
    void CheckEventVehicle();
    void ShowDialogue(std::string msg);

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Balance and prices as the labels show them: whole numbers without
    // decimals, seven significant digits, exponent form from ten million.
    static std::string formatCoins(float value);

    static void describe(Describe<StoreManager>& d);
    Json storeElements() const;

private:
    void createFirstValues();
    void applyAllOwnedRule();
    bool allOwned() const;
    // The store was opened from the menu (its store panel is up), not on the
    // way into a level.
    bool openedFromMenu() const;
    bool owned(int index) const;
    // "Ind" as an index into the bus list; 0 for one outside it.
    int savedIndex() const;
    const _StoreElementProperties* shown() const;
    void showPrice(bool show);
    void showBalance();
    // The model and stats panel of the bus on show, and no others.
    void showOnlyTheBusOnShow();
    void browseTo(int index);
    Routine dialogue(std::string msg);
};

}  // namespace busrun
