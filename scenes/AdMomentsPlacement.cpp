#include "scenes/AdMomentsPlacement.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "ads/BannerInterstitialCall.h"
#include "ads/Earlyload.h"
#include "ads/Forpopupoffpermanent.h"
#include "ads/INGAME_BANNER.h"
#include "ads/Loadingads.h"
#include "ads/Myfourpanelads.h"
#include "ads/Newearlyloading.h"
#include "ads/Nextad.h"
#include "ads/Ondisabb.h"
#include "ads/Oneee.h"
#include "ads/Onsuccess.h"
#include "ads/Popupsown.h"
#include "ads/UIManager.h"
#include "ads/onsssss.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "promo/MoreGames.h"
#include "promo/RateUS.h"
#include "scenes/StoreBuilder.h"
#include "scenes/ScreenLoader.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace {

// The scene code the menu's panels pass to the facade (it ignores it).
constexpr int kMenuCode = 1;
// The screens the ad moments add to the panels of others: templates only.
constexpr const char* kScreenFile = "ad_moments.json";

// Popups a loading cover must not leave over itself: the store's messages
// (left up when the store closed over them) and, over the cover while a
// level loads, the menu's offers too.
const std::initializer_list<const char*> kStoreMessages = {"_DialoguePanel", "buytenkPanel"};
const std::initializer_list<const char*> kMenuPopups = {"UnlockLevelsPanel", "UnlockVehiclesPanel", "_DialoguePanel",
                                                        "buytenkPanel"};
// The road notices that may still be up when a level ends.
const std::initializer_list<const char*> kRoadNotices = {"warmingPanel", "SpeedLimitText", "OverSpeedText",
                                                         "RefuelCompleted", "Enoughfueling"};

std::vector<Ref<Object>> found(Scene& scene, std::initializer_list<const char*> names) {
    std::vector<Ref<Object>> objects;
    for (const char* name : names)
        if (Object* o = findInScene(scene, name)) objects.emplace_back(o);
    return objects;
}

// The component on the named object, or nothing when the scene has none.
template <class C>
C* addTo(Scene& scene, const char* name) {
    Object* o = findInScene(scene, name);
    return o ? &o->add<C>() : nullptr;
}

// A "Coins" line whose amount the panel's Onsuccess writes.
void addWalletLine(ScreenLoader& screens, const char* templateName, Object& panel) {
    Object& line = screens.place(templateName, panel, "Wallet");
    Object* amount = line.findChild("Amount");
    Text* text = amount ? amount->get<Text>() : nullptr;
    if (!text) throw ScreenError(kScreenFile, std::string("/templates/") + templateName, "needs the text 'Amount'");
    panel.add<Onsuccess>().T = Ref<Text>(*text);
}

// An offer, and the button that opens it, stay away once what they offer
// is owned.
void hideOnceOwned(Scene& scene, const char* name, bool allLevels, bool allBuses) {
    if (auto* offer = addTo<Forpopupoffpermanent>(scene, name)) {
        offer->AllLevels = allLevels;
        offer->UnlockAllBus = allBuses;
        offer->UnlockEveryThing = true;
    }
}

void placeOnMainPanel(Scene& scene) {
    Object* main = findInScene(scene, "MenuPanel");
    if (!main) return;
    auto& hook = main->add<UIManager>();
    if (Object* o = findInScene(scene, "UnlockLevelsPanel")) hook.panelMenu1 = Ref<Object>(o);
    if (Object* o = findInScene(scene, "UnlockVehiclesPanel")) hook.panelMenu2 = Ref<Object>(o);
    // The menu hides the banner as it starts: this brings it back.
    main->add<Oneee>();
}

// The short cover on the way into the level grid: the grid comes up under
// it, and its ads come a second in.
void placeOnGridCover(Scene& scene) {
    Object* cover = findInScene(scene, "DummyLoading");
    if (!cover) return;
    if (Object* grid = findInScene(scene, "LevelSelectionPanel")) cover->add<Ondisabb>().P = Ref<Object>(grid);
    auto& ads = cover->add<Newearlyloading>();
    ads.popups = found(scene, kStoreMessages);
    ads.scbanner = kMenuCode;
    ads.scint = kMenuCode;
}

// The cover while the level scene loads: a picture for its first seconds,
// a hint that gives way to a tip, and the ad icon.
void placeOnLevelLoading(Scene& scene) {
    Object* cover = findInScene(scene, "mainloading");
    if (!cover) return;
    ScreenLoader screens(kScreenFile);
    screens.place("loadingPicture", *cover, "LoadingPicture").add<Loadingads>();
    Object& hint = screens.place("loadingHint", *cover, "Hint");
    Object& tip = screens.place("loadingTip", *cover, "Tip");
    auto& swap = cover->add<onsssss>();
    swap.m = Ref<Object>(tip);
    swap.m2 = Ref<Object>(hint);

    auto& ads = cover->add<Earlyload>();
    ads.popups = found(scene, kMenuPopups);
    ads.sc = kMenuCode;
    // The ad icons: the ad service's own store links.
    Object& icons = screens.place("adIcons", *cover, "AdIcons");
    ads.adicons = {Ref<Object>(icons)};
    for (std::size_t i = 0; i < icons.childCount(); ++i) {
        Object& icon = *icons.child(i);
        if (icon.name() == "MoreGames") icon.add<MoreGames>();
        if (icon.name() == "RateUs") icon.add<RateUS>();
    }
    screens.bind({});
}

}  // namespace

void placeStartupAdMoments(Scene& scene) {
    ScreenLoader screens(kScreenFile);
    for (const char* name : {"congratspanelra", "congratspanellev", "congratspanelbus"})
        if (Object* panel = findInScene(scene, name)) addWalletLine(screens, "offerWallet", *panel);
    screens.bind({});
}

void placeMenuAdMoments(Scene& scene) {
    placeOnMainPanel(scene);
    placeOnGridCover(scene);
    placeOnLevelLoading(scene);
    if (auto* store = addTo<Myfourpanelads>(scene, "StorePanel")) store->sceneindexthis = kMenuCode;
    addTo<Nextad>(scene, "QuitPanel");
    hideOnceOwned(scene, "UnlockLevelsPanel", true, false);
    hideOnceOwned(scene, "UnlockLevels", true, false);
    hideOnceOwned(scene, "UnlockVehiclesPanel", false, true);
    hideOnceOwned(scene, "UnlockVehicles", false, true);
}

void placeLevelAdMoments(Scene& scene) {
    for (const char* pause : {"PausePanel", "PausePanelBet"}) addTo<INGAME_BANNER>(scene, pause);
    // The outcome screens show the banner (the interstitial comes with
    // their Next) and clear the road notices still up.
    for (const char* outcome : {"levelCompletePanel", "levelFailedPanel"}) {
        addTo<BannerInterstitialCall>(scene, outcome);
        if (auto* leftovers = addTo<Popupsown>(scene, outcome)) leftovers->popups = found(scene, kRoadNotices);
    }
    if (Object* win = findInScene(scene, "betSuccessPanel")) {
        ScreenLoader screens(kScreenFile);
        addWalletLine(screens, "betWallet", *win);
        screens.bind({});
    }
}

}  // namespace busrun::scenes
