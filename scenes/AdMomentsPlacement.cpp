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
#include "menu/MenuManager.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "scenes/StoreBuilder.h"
#include "scenes/UiFactory.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace {

// The scene code the menu's panels pass to the facade (it ignores it).
constexpr int kMenuCode = 1;
constexpr Color kPictureTint{0.16f, 0.30f, 0.60f, 1};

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
Ref<Text> walletLine(Object& panel, ui::Place where) {
    Object& line = panel.createChild("Wallet");
    ui::place(line, where);
    ui::label(line, "Caption", "Coins:", {0.5f, 0.5f, -70, 0, 140, where.height}, 30);
    return Ref<Text>(ui::label(line, "Amount", "", {0.5f, 0.5f, 80, 0, 160, where.height}, 30));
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
    Object& picture = ui::image(*cover, "LoadingPicture", "panel", {0.5f, 0.8f, 0, 0, 640, 90}, kPictureTint).object();
    ui::label(picture, "Text", "Getting your bus ready", {0.5f, 0.5f, 0, 0, 620, 80}, 40);
    picture.add<Loadingads>();

    Object& hint = ui::label(*cover, "Hint", "Loading the town...", {0.5f, 0.18f, 0, 0, 1000, 50}, 30).object();
    Object& tip = ui::label(*cover, "Tip", "Tip: stop with the bus inside the ring and the passengers board.",
                            {0.5f, 0.18f, 0, 0, 1000, 50}, 30).object();
    tip.setActive(false);
    auto& swap = cover->add<onsssss>();
    swap.m = Ref<Object>(tip);
    swap.m2 = Ref<Object>(hint);

    auto& ads = cover->add<Earlyload>();
    ads.popups = found(scene, kMenuPopups);
    ads.sc = kMenuCode;
    Object* menuObject = findInScene(scene, names::MenuObject);
    if (MenuManager* menu = menuObject ? menuObject->get<MenuManager>() : nullptr) {
        Object& icons = cover->createChild("AdIcons");
        ui::place(icons, {1, 0, -150, 60, 240, 70});
        ui::button(icons, "MoreGames", "More Games", {0.5f, 0.5f, 0, 0, 240, 70}, *menu, "OnClickMoreGames");
        icons.setActive(false);
        ads.adicons = {Ref<Object>(icons)};
    }
}

}  // namespace

void placeStartupAdMoments(Scene& scene) {
    for (const char* name : {"congratspanelra", "congratspanellev", "congratspanelbus"})
        if (Object* panel = findInScene(scene, name))
            panel->add<Onsuccess>().T = walletLine(*panel, {0.5f, 0.15f, 0, 0, 500, 44});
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
    if (Object* win = findInScene(scene, "betSuccessPanel"))
        win->add<Onsuccess>().T = walletLine(*win, {0.5f, 0.42f, 0, 0, 400, 50});
}

}  // namespace busrun::scenes
