// The menu object and the menu's own panels, from assets/screens/menu.json.

#include "ads/Forpopupoffpermanent.h"
#include "menu/GeneralAudioManager.h"
#include "modes/MyEarning.h"
#include "menu/Fade.h"
#include "menu/LevelSelection.h"
#include "menu/LevelSelectionDemo.h"
#include "menu/Loadingscreen.h"
#include "menu/Loadper.h"
#include "menu/MenuManager.h"
#include "menu/ShowPopUp.h"
#include "menu/loadingImage.h"
#include "menu/removeAdsByCoins.h"
#include "modes/GameMode.h"
#include "modes/EventsPlayButton.h"
#include "modes/GameModeController.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/StoreLinks.h"
#include "scenes/GameModeSetup.h"
#include "scenes/MenuParts.h"
#include "scenes/EventScreensBuilder.h"
#include "scenes/ScreenLoader.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace {

constexpr const char* kScreenFile = "menu.json";
constexpr const char* kLoadingCovers[] = {"LoadingPanel", "DummyLoading", "mainloading"};

// The main panel: the wallet, refreshed by whatever changes it while the
// menu is up.
void wireMainPanel(const ScreenLoader& screens, MenuManager& m) {
    m.MenuPanel = Ref<Object>(screens.at("MenuPanel"));
    Text& wallet = screens.get<Text>("MenuPanel/Wallet");
    wallet.object().add<MyEarning>().earningText = Ref<Text>(wallet);
}

// Settings with the sound and music switches (the picture at a switch's
// right end shows its state) and the remove-ads offer.
void wireSettingsPanel(const ScreenLoader& screens, MenuManager& m, ScreenOperations& ops) {
    m.SettingPanel = Ref<Object>(screens.at("SettingPanel"));
    m.MusicSoundOnOff = {"sound_on", "sound_off", "music_on", "music_off"};
    m.Soundbtn = Ref<Image>(screens.get<Image>("SettingPanel/Soundbtn/State"));
    m.Musicbtn = Ref<Image>(screens.get<Image>("SettingPanel/Musicbtn/State"));

    Object& offer = screens.at("SettingPanel/RemoveAdsOffer");
    auto& sale = offer.add<removeAdsByCoins>();
    sale.RemoveAdsBuy = Ref<Object>(screens.at("SettingPanel/RemoveAdsOffer/RemoveAdsBuy"));
    sale.LockRemoveads = Ref<Object>(screens.at("SettingPanel/RemoveAdsOffer/LockRemoveads"));
    auto& presses = offer.add<ShowPopUp>();
    presses.RemoveAds = Ref<Object>(offer);
    Object& entry = screens.at("SettingPanel/RemoveAdsbutton");
    sale.RemoveAdsbutton = Ref<Object>(entry);
    // Ads removed once are not offered again.
    entry.add<Forpopupoffpermanent>().RemoveAds = true;
    ops.forward(sale, {"BuyRemoveAdsBy_Coin"});
    ops.forward(presses, {"CloseRemoveAdsPanel"});
    ops.opening("OpenRemoveAdsOffer", offer);
}

// The loading covers: the climbing percentage and the six-second bar.
void wireLoadingCovers(const ScreenLoader& screens, MenuManager& m) {
    for (const char* name : kLoadingCovers) {
        const std::string cover(name);
        screens.at(cover + "/Fade").add<Fade>();
        screens.at(cover + "/Percent").add<Loadper>();
        Object& bar = screens.at(cover + "/Bar");
        bar.add<loadingImage>().LoadingImage = Ref<Image>(bar.get<Image>());
    }
    m.LoadingPanel = Ref<Object>(screens.at("LoadingPanel"));
    screens.at("DummyLoading").add<Loadingscreen>();
    m.DummyLoading = Ref<Object>(screens.at("DummyLoading"));
    m.mainloading = Ref<Object>(screens.at("mainloading"));
}

Object* findUnder(Object& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (Object* found = findUnder(*o.child(i), name)) return found;
    return nullptr;
}

}  // namespace

Object* findInMenu(const MenuParts& parts, const std::string& name) {
    for (const auto& root : parts.scene.roots())
        if (Object* found = findUnder(*root, name)) return found;
    return nullptr;
}

MenuParts buildMenuObject(Scene& scene) {
    Object& menuObject = scene.create(names::MenuObject);
    auto& menu = menuObject.add<MenuManager>();
    const StoreLinks links = storeLinks();
    menu.moreGamesUrl = links.developerPage;
    menu.rateUsUrl = links.listingPage;
    menu.privacyPolicyUrl = links.privacyPage;
    menuObject.add<LevelSelectionDemo>();
    menuObject.add<LevelSelection>();

    Object& mainCam = scene.create("MainCam");
    mainCam.add<Camera>();
    mainCam.transform().setLocalPosition({0, 3, -12});
    menu.MainCam = Ref<Object>(mainCam);

    auto& music = scene.create(names::MusicObject).add<AudioSource>();
    music.clip = clips::Music;
    music.loop = true;
    music.playOnAwake = true;
    Object& clicks = scene.create("GeneralAudioManager");
    auto& sounds = clicks.add<GeneralAudioManager>();
    sounds.audioSource = Ref<AudioSource>(clicks.add<AudioSource>());
    sounds.nextButtonAudioClip = clips::ClickNext;
    sounds.backButtonAudioClip = clips::ClickBack;

    Object& canvas = scene.create("Canvas");
    canvas.add<GameModeController>();
    return {scene, menuObject, canvas, menu};
}

void buildMainMenuPanels(const MenuParts& parts) {
    MenuManager& m = parts.menu;
    ScreenLoader screens(kScreenFile, parts.canvas);
    ScreenOperations ops;
    wireMainPanel(screens, m);
    wireSettingsPanel(screens, m, ops);
    // The store's panel: while it is up, the store screen shows (its own
    // Back returns to the menu).
    m.StorePanel = Ref<Object>(screens.at("StorePanel"));
    m.QuitPanel = Ref<Object>(screens.at("QuitPanel"));
    m.UnlockLevelsPanel = Ref<Object>(screens.at("UnlockLevelsPanel"));
    m.UnlockVehiclesPanel = Ref<Object>(screens.at("UnlockVehiclesPanel"));
    wireLoadingCovers(screens, m);

    // Play is the story's mode button: the game-mode choice routes it to
    // the level grid, and a mode chosen before (the bet entry) is left. The
    // bet-mode entry is routed the same way; the timed lock of the level
    // grid's builder covers it.
    auto& modes = *parts.canvas.get<GameModeController>();
    ops.forward(m, {"OnclickStore", "WatchVideo", "OnClickSetting", "OpenUnlockLevels", "OpenUnlockVehicles", "Sound", "Music",
                    "OnClickRateUs", "OnClickMoreGames", "OnClickPrivacyPolicy", "ShowMenu", "OnClickYES", "OnClickNO",
                    "CloseUnlockLevels", "CloseUnlockVehicles"});
    ops.on("StoryMode", selectsMode(modes, GameMode::STORY_MODE));
    ops.on("BetMode", selectsMode(modes, GameMode::BET_MODE));
    ops.on("OpenModeSelection", opensModeSelection());
    // The menu's shortcut into an event level, with the first bus.
    ops.forwardAs("PlayEventLevel", screens.at("MenuPanel/EventsPlay").add<EventsPlayButton>(), "onButtonClick");
    ops.closing("CloseScreen");
    screens.bind(ops);
}

void linkMenuObjects(const MenuParts& parts) {
    MenuManager& m = parts.menu;
    auto* grid = parts.menuObject.get<LevelSelectionDemo>();
    if (Object* o = findInMenu(parts, "StoreCam")) m.StoreCam = Ref<Object>(o);
    if (Object* o = findInMenu(parts, "StoreElements")) m.StoreElements = Ref<Object>(o);
    if (Object* o = findInMenu(parts, "StoreObjects")) {
        m.StoreObjects = Ref<Object>(o);
        grid->m_storeObjects = Ref<Object>(o);
    }
    if (Object* o = findInMenu(parts, "_DialoguePanel")) m.DialoguePanel = Ref<Object>(o);
    if (Object* o = findInMenu(parts, "Busselection")) grid->m_busSelection = Ref<Object>(o);
}

}  // namespace busrun::scenes
