// The menu object and the menu's own panels. Layout in reference pixels of
// a 1280x720 screen (see UiFactory.h).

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
#include "modes/GameModeController.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "scenes/GameLinks.h"
#include "scenes/MenuParts.h"
#include "scenes/UiFactory.h"

namespace busrun::scenes {

namespace {

constexpr Color kMenuBackground{0.10f, 0.16f, 0.26f, 1};
constexpr Color kDialogBackground{0.05f, 0.08f, 0.14f, 0.92f};
constexpr Color kLockedLook{0.35f, 0.35f, 0.38f, 1};
constexpr Color kGold{1, 0.8f, 0.2f, 1};
constexpr float kButtonWidth = 300, kButtonHeight = 76, kRowStep = 90;

// A column of buttons below a point, one row each.
ui::Place row(float x, float topY, int index, float width = kButtonWidth) {
    return {0.5f, 0.5f, x, topY - kRowStep * static_cast<float>(index), width, kButtonHeight};
}

// A popup: while it is up, only its own buttons take clicks.
Object& dialog(Object& canvas, const std::string& name, float width, float height) {
    Object& d = ui::panel(canvas, name, {0.5f, 0.5f, 0, 0, width, height}, kDialogBackground);
    d.add<Modal>();
    d.setActive(false);
    return d;
}

Button& modeButton(Object& panel, const std::string& name, const std::string& caption, ui::Place where,
                   GameModeController& modes, GameMode mode) {
    Button& b = ui::button(panel, name, caption, where, modes, "SelectMode");
    b.clearBindings();
    b.bind(modes, "SelectMode", {std::to_string(static_cast<int>(mode))});
    return b;
}

void buildMainPanel(const MenuParts& parts) {
    MenuManager& m = parts.menu;
    Object& panel = ui::panel(parts.canvas, "MenuPanel", ui::kFullScreen, kMenuBackground);
    m.MenuPanel = Ref<Object>(panel);
    ui::label(panel, "Title", "Bus Run", {0.5f, 0.85f, 0, 0, 700, 100}, 72);
    // Play is the story's mode button: the game-mode choice routes it to
    // the level grid, and a mode chosen before (the bet entry) is left.
    auto& modes = *parts.canvas.get<GameModeController>();
    modeButton(panel, "Play", "Play", row(0, 120, 0, 360), modes, GameMode::STORY_MODE);
    ui::button(panel, "Store", "Bus Store", row(0, 120, 1, 360), m, "OnclickStore");
    ui::button(panel, "FreeCoins", "Free Coins (Video)", row(0, 120, 2, 360), m, "WatchVideo");
    ui::button(panel, "Settings", "Settings", {1, 1, -120, -60, 200, 70}, m, "OnClickSetting");
    ui::button(panel, "UnlockLevels", "All Levels", {0, 0.5f, 170, 60, 280, 70}, m, "OpenUnlockLevels");
    ui::button(panel, "UnlockVehicles", "All Buses", {0, 0.5f, 170, -30, 280, 70}, m, "OpenUnlockVehicles");
    // The bet-mode entry: the game-mode choice routes it; the timed lock of
    // the level grid's builder covers it.
    modeButton(panel, "BetModeButton", "Bet Mode", {1, 0.5f, -170, 60, 280, 90}, modes, GameMode::BET_MODE);
    // The wallet, refreshed by whatever changes it while the menu is up.
    ui::image(panel, "Coin", "coin", {1, 1, -440, -60, 44, 44}, kGold);
    Text& wallet = ui::label(panel, "Wallet", "", {1, 1, -330, -60, 220, 50}, 34);
    wallet.object().add<MyEarning>().earningText = Ref<Text>(wallet);
}

// A switch: a button with its caption and, at its right end, the picture
// that shows the state.
Image& switchButton(Object& parent, const std::string& name, const std::string& caption, ui::Place where,
                    MenuManager& m, const std::string& operation) {
    Button& b = ui::button(parent, name, caption, where, m, operation);
    return ui::image(b.object(), "State", "sound_on", {1, 0.5f, -45, 0, 70, 50});
}

void buildRemoveAdsOffer(Object& settings, MenuManager&) {
    Object& offer = ui::panel(settings, "RemoveAdsOffer", {0.5f, 0.5f, 0, 0, 640, 380}, kDialogBackground);
    offer.add<Modal>();
    auto& sale = offer.add<removeAdsByCoins>();
    ui::label(offer, "Heading", "Remove ads for 100000 coins", {0.5f, 0.8f, 0, 0, 600, 60}, 34);
    Button& buy = ui::button(offer, "RemoveAdsBuy", "Buy", {0.5f, 0.45f, 0, 0, 260, 80}, sale, "BuyRemoveAdsBy_Coin");
    sale.RemoveAdsBuy = Ref<Object>(buy.object());
    Object& locked = ui::image(offer, "LockRemoveads", "panel", {0.5f, 0.45f, 0, 0, 260, 80}, kLockedLook).object();
    ui::label(locked, "Text", "Not enough coins", {0.5f, 0.5f, 0, 0, 250, 60}, 24);
    sale.LockRemoveads = Ref<Object>(locked);
    auto& presses = offer.add<ShowPopUp>();
    presses.RemoveAds = Ref<Object>(offer);
    Button& close = ui::button(offer, "Close", "Close", {0.5f, 0.15f, 0, 0, 200, 64}, presses, "CloseRemoveAdsPanel");
    close.bind([&offer] { offer.setActive(false); });
    offer.setActive(false);

    Button& entry = ui::button(settings, "RemoveAdsbutton", "Remove Ads", row(0, 80, 3), sale, "CheckButtonStatus");
    entry.clearBindings();
    entry.bind([&offer] { offer.setActive(true); });
    sale.RemoveAdsbutton = Ref<Object>(entry.object());
    // Ads removed once are not offered again.
    entry.object().add<Forpopupoffpermanent>().RemoveAds = true;
}

void buildSettingsPanel(const MenuParts& parts) {
    MenuManager& m = parts.menu;
    Object& panel = ui::panel(parts.canvas, "SettingPanel", ui::kFullScreen, kMenuBackground);
    m.SettingPanel = Ref<Object>(panel);
    ui::label(panel, "Heading", "Settings", {0.5f, 0.85f, 0, 0, 500, 80}, 56);
    m.MusicSoundOnOff = {"sound_on", "sound_off", "music_on", "music_off"};
    m.Soundbtn = Ref<Image>(switchButton(panel, "Soundbtn", "Sound", row(0, 80, 0), m, "Sound"));
    m.Musicbtn = Ref<Image>(switchButton(panel, "Musicbtn", "Music", row(0, 80, 1), m, "Music"));
    ui::button(panel, "RateUs", "Rate Us", row(-330, 80, 0, 260), m, "OnClickRateUs");
    ui::button(panel, "MoreGames", "More Games", row(-330, 80, 1, 260), m, "OnClickMoreGames");
    ui::button(panel, "PrivacyPolicy", "Privacy Policy", row(330, 80, 0, 260), m, "OnClickPrivacyPolicy");
    ui::button(panel, "Back", "Back", {0, 1, 110, -60, 180, 70}, m, "ShowMenu");
    buildRemoveAdsOffer(panel, m);
    panel.setActive(false);
}

void buildQuitPanel(const MenuParts& parts) {
    MenuManager& m = parts.menu;
    Object& panel = dialog(parts.canvas, "QuitPanel", 640, 320);
    m.QuitPanel = Ref<Object>(panel);
    ui::label(panel, "Question", "Quit the game?", {0.5f, 0.72f, 0, 0, 560, 70}, 44);
    ui::button(panel, "YES", "Yes", {0.5f, 0.25f, -140, 0, 220, 80}, m, "OnClickYES");
    ui::button(panel, "NO", "No", {0.5f, 0.25f, 140, 0, 220, 80}, m, "OnClickNO");
}

void buildUnlockOffers(const MenuParts& parts) {
    MenuManager& m = parts.menu;
    Object& levels = dialog(parts.canvas, "UnlockLevelsPanel", 700, 360);
    ui::label(levels, "Offer", "Open every level: finish the levels one by one, or take the all-levels offer at the start.",
              {0.5f, 0.62f, 0, 0, 640, 160}, 28);
    ui::button(levels, "Close", "Close", {0.5f, 0.15f, 0, 0, 220, 70}, m, "CloseUnlockLevels");
    m.UnlockLevelsPanel = Ref<Object>(levels);

    Object& buses = dialog(parts.canvas, "UnlockVehiclesPanel", 700, 360);
    ui::label(buses, "Offer", "Own every bus: buy them in the bus store, or take the all-buses offer at the start.",
              {0.5f, 0.62f, 0, 0, 640, 160}, 28);
    ui::button(buses, "Close", "Close", {0.5f, 0.15f, 0, 0, 220, 70}, m, "CloseUnlockVehicles");
    m.UnlockVehiclesPanel = Ref<Object>(buses);
}

// A cover with the climbing percentage and the six-second bar.
Object& loadingCover(Object& canvas, const std::string& name) {
    Object& cover = ui::panel(canvas, name, ui::kFullScreen, {0.02f, 0.03f, 0.06f, 1});
    Object& glow = ui::image(cover, "Fade", "panel", {0.5f, 0.5f, 0, 0, 900, 300}, {0.25f, 0.45f, 0.85f, 0}).object();
    glow.add<Fade>();
    Text& percent = ui::label(cover, "Percent", "Loading: 0%", {0.5f, 0.55f, 0, 0, 500, 70}, 44);
    percent.object().add<Loadper>();
    Object& bar = cover.createChild("Bar");
    ui::place(bar, {0.5f, 0.35f, 0, 0, 700, 30});
    auto& fill = bar.add<Image>();
    fill.sprite = "panel";
    fill.color = {0.3f, 0.75f, 0.35f, 1};
    fill.setFillAmount(0);
    bar.add<loadingImage>().LoadingImage = Ref<Image>(fill);
    cover.setActive(false);
    return cover;
}

void buildLoadingScreens(const MenuParts& parts) {
    MenuManager& m = parts.menu;
    Object& loading = loadingCover(parts.canvas, "LoadingPanel");
    m.LoadingPanel = Ref<Object>(loading);
    Object& dummy = loadingCover(parts.canvas, "DummyLoading");
    dummy.add<Loadingscreen>();
    m.DummyLoading = Ref<Object>(dummy);
    m.mainloading = Ref<Object>(loadingCover(parts.canvas, "mainloading"));
}

// The store's panel: while it is up, the store screen shows (its own Back
// returns to the menu).
void buildStorePanel(const MenuParts& parts) {
    MenuManager& m = parts.menu;
    Object& panel = ui::panel(parts.canvas, "StorePanel", ui::kFullScreen, {0, 0, 0, 0});
    m.StorePanel = Ref<Object>(panel);
    panel.setActive(false);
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
    Object& menuObject = scene.create("Menu");
    auto& menu = menuObject.add<MenuManager>();
    menu.privacyPolicyUrl = kPrivacyPolicyUrl;
    menuObject.add<LevelSelectionDemo>();
    menuObject.add<LevelSelection>();

    Object& mainCam = scene.create("MainCam");
    mainCam.add<Camera>();
    mainCam.transform().setLocalPosition({0, 3, -12});
    menu.MainCam = Ref<Object>(mainCam);

    auto& music = scene.create("Music").add<AudioSource>();
    music.clip = "music";
    music.loop = true;
    music.playOnAwake = true;
    Object& clicks = scene.create("GeneralAudioManager");
    auto& sounds = clicks.add<GeneralAudioManager>();
    sounds.audioSource = Ref<AudioSource>(clicks.add<AudioSource>());
    sounds.nextButtonAudioClip = "click_next";
    sounds.backButtonAudioClip = "click_back";

    Object& canvas = scene.create("Canvas");
    canvas.add<GameModeController>();
    return {scene, menuObject, canvas, menu};
}

void buildMainMenuPanels(const MenuParts& parts) {
    buildMainPanel(parts);
    buildSettingsPanel(parts);
    buildStorePanel(parts);
    buildQuitPanel(parts);
    buildUnlockOffers(parts);
    buildLoadingScreens(parts);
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
