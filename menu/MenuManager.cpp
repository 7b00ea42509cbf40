/*
 * Runs the menu scene by switching panels, cameras, store objects and two loading covers from the
 * button handlers. On waking it publishes the instance and the callbacks other classes use; at
 * start it applies the saved sound, music and level-grid settings. A play route records its mode
 * in m_gameMode, goes through the level grid or the showroom, and LoadGamePlay then starts the
 * scene load after a delay. Free coins run from WatchVideo, which marks the request in the
 * settings, to Videoreward, which pays only against that mark.
 */
#include "menu/MenuManager.h"

#include "ads/RewardReceivers.h"
#include "ads/TarvikAdsManager.h"
#include "ads/ZentivoAds.h"
#include "menu/LevelSelectionDemo.h"
#include "menu/MenuCalls.h"
#include "menu/StoreManager.h"
#include "modes/MenuHooks.h"
#include "modes/GameModeManager.h"
#include "platform/AudioSource.h"
#include "platform/Runtime.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {

namespace {

constexpr double kLevelLoadDelay = 4;
constexpr double kCloseLoadingDelay = 3;
// The mark WatchVideo stores under RewardNo and Videoreward looks for; both must use the same
// number or the video pays nothing.
constexpr int kMenuCoinsReward = 2;
constexpr int kMenuCoinsAmount = 1000;
constexpr int kOfferClosePresses = 2;
// Positions in MusicSoundOnOff, so the sprite list in the scene data has to keep this order.
constexpr std::size_t kSoundOn = 0, kSoundOff = 1, kMusicOn = 2, kMusicOff = 3;


// A missing image or a list too short for the index leaves the picture as it was, so a scene
// without these buttons still runs.
void showSprite(const Ref<Image>& image, const std::vector<std::string>& sprites, std::size_t which) {
    if (Image* img = image.get(); img && which < sprites.size()) img->sprite = sprites[which];
}

// Writes 0 only when the key is absent, so a choice the player has saved is never overwritten.
void createIfMissing(SavedSettings& s, const char* key) {
    if (!s.hasKey(key)) s.setInt(key, 0);
}

}  // namespace

// ---- life cycle -----------------------------------------------------------------

void MenuManager::awake() {
    runtime().log().line("coins " + std::to_string(runtime().settings().getInt(keys::TotalCash)));
    instance = Ref<MenuManager>(this);
    // The menu's video coins asked for through the ad facade.
    RewardReceivers::set(ZentivoAds::kMenuCoinsCode, this, [this] { Videoreward(); });
    // The event play button goes into the level the way the menu does.
    MenuHooks::get().loadGamePlay = [this] { LoadGamePlay(); };
}

// The guard keeps a repeated enable from subscribing a second time. The handler captures this, so
// the subscription must not outlive the component; onDisable drops it.
void MenuManager::onEnable() {
    if (rewardSubscription_) return;
    rewardSubscription_ = TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { Videoreward(); });
}

void MenuManager::onDisable() {
    rewardSubscription_.reset();
}

// The callbacks set in awake capture this and have to go before the object does. The hook is
// cleared only while this object is still the published instance; if a newer menu has taken over,
// the hook belongs to that one and stays.
void MenuManager::onDestroy() {
    RewardReceivers::clear(this);
    if (instance.is(this)) {
        instance.reset();
        MenuHooks::get().loadGamePlay = nullptr;
    }
}

void MenuManager::start() {
    if (TarvikAdsManager* ads = TarvikAdsManager::instance.get()) ads->hideBannerAd();
    // The time scale is global, so a value other than 1 set elsewhere would otherwise slow, speed
    // up or freeze the menu.
    if (runtime().time().timeScale != 1) runtime().time().timeScale = 1;
    applySavedSound();
    applySavedMusic();
    openSavedLevelSelection();
}

// The saved number is the reverse of the flag: 0 means on and 1 means off. A first run therefore
// starts with sound, because the missing key is created as 0. Any other number changes neither the
// flag, the sprite nor the audio.
void MenuManager::applySavedSound() {
    auto& s = runtime().settings();
    createIfMissing(s, keys::Sound);
    const int sound = s.getInt(keys::Sound);
    if (sound == 0) {
        isSound = true;
        showSprite(Soundbtn, MusicSoundOnOff, kSoundOn);
        runtime().audio().paused = false;
    } else if (sound == 1) {
        isSound = false;
        showSprite(Soundbtn, MusicSoundOnOff, kSoundOff);
        runtime().audio().paused = true;
    }
}

// Uses the same coding as the sound, 0 for on and 1 for off, but switches only the music object's
// source, while the sound switch pauses the audio as a whole.
void MenuManager::applySavedMusic() {
    auto& s = runtime().settings();
    createIfMissing(s, keys::Music);
    const int music = s.getInt(keys::Music);
    if (music == 0) {
        isMusic = true;
        showSprite(Musicbtn, MusicSoundOnOff, kMusicOn);
        setMusicSource(true);
    } else if (music == 1) {
        isMusic = false;
        showSprite(Musicbtn, MusicSoundOnOff, kMusicOff);
        setMusicSource(false);
    }
}

// The two keys are one-time requests to open the menu scene on the level grid. A value of 1 shows
// the grid and is set back to 0 at once, so the next start of the menu opens normally.
void MenuManager::openSavedLevelSelection() {
    auto& s = runtime().settings();
    createIfMissing(s, keys::IsLevelSelection);
    createIfMissing(s, keys::IsLevelSelection1);
    for (const char* key : {keys::IsLevelSelection, keys::IsLevelSelection1}) {
        if (s.getInt(key) != 1) continue;
        ShowLevelSelection2();
        s.setInt(key, 0);
    }
}

// The music object is found by name on each call, not held as a reference. When it is absent or
// has no AudioSource, the call has no effect, though the callers still save the setting and change
// the sprite.
void MenuManager::setMusicSource(bool on) {
    Object* music = runtime().find(names::MusicObject);
    if (auto* source = music ? music->get<AudioSource>() : nullptr) source->setEnabled(on);
}

// The order of the checks decides which panel answers when several are on. After OnclickPlay the
// menu panel stays on beside the level grid, so the back key asks about quitting there too. The
// dialogue is closed only when none of the four panels before it is shown.
void MenuManager::update() {
    if (!runtime().input().backKeyDown()) return;
    // The store opened from the menu stands in for the menu panel, which it
    // replaces on screen.
    if (shown(MenuPanel) || shown(StorePanel)) {
        ShowQuit();
    } else if (shown(QuitPanel) || shown(SettingPanel)) {
        ShowMenu();
    } else if (shown(DialoguePanel)) {
        DialoguePanel->setActive(false);
    }
}

// ---- panels and routes ------------------------------------------------------------

void MenuManager::PanelActivity(bool isMenu, bool isSetting, bool isLevelSelect, bool isQuit, bool isLoading,
                                bool isStore) {
    // All six panels are set on every call, so a panel left out of the arguments as false is
    // switched off. More than one may be on: OnclickPlay passes true for both the menu and the
    // level grid.
    setActive(MenuPanel, isMenu);
    setActive(SettingPanel, isSetting);
    setActive(LevelSelectionPanel, isLevelSelect);
    setActive(QuitPanel, isQuit);
    setActive(LoadingPanel, isLoading);
    setActive(StorePanel, isStore);
}

void MenuManager::ShowMenu() {
    // The store elements are not among the six panels, so they have to be hidden separately.
    ShowStore(false);
    PanelActivity(true, false, false, false, false, false);
    runtime().time().timeScale = 1;
}

void MenuManager::OnClickSetting() { PanelActivity(false, true, false, false, false, false); }

void MenuManager::ShowQuit() {
    // Returning early when the panel is already open keeps a repeated call from playing the back
    // sound again.
    if (shown(QuitPanel)) return;
    PanelActivity(false, false, false, true, false, false);
    menu::playBackSound();
}

void MenuManager::showStoreCamera() {
    setActive(MainCam, false);
    setActive(StoreCam, true);
}

void MenuManager::OnclickPlay() {
    // The story's route: an event route taken before is left behind.
    m_gameMode = GameMode::STORY_MODE;
    showStoreCamera();
    // This cover stays up until CloseLoading takes it down, either from showShowroom or from the
    // delayed call in closeOfferPanel.
    setActive(DummyLoading, true);
    PanelActivity(true, false, true, false, false, false);
    // The grid's locks are refreshed on each opening, so they can follow progress made since the
    // last one.
    if (LevelSelectionDemo* grid = LevelSelectionDemo::instance.get()) grid->UnlockLevels();
    menu::playNextSound();
}

void MenuManager::ShowLevelSelection() { PanelActivity(true, false, true, false, false, false); }

void MenuManager::ShowLevelSelection2() { PanelActivity(false, false, true, false, false, false); }

void MenuManager::OnclickStore() {
    showStoreCamera();
    ShowStore(true);
    // The menu's own panel would hide the showroom: the store screen, with
    // its way back, takes its place.
    PanelActivity(false, false, false, false, false, true);
    setActive(MainCam, false);
    setActive(StoreObjects, true);
}

void MenuManager::StartLoading() { PanelActivity(true, false, false, false, false, false); }

// Hides the six panels first, so that only the loading cover remains, and leaves the load itself
// to a delayed call. The method is passed as text, so renaming loadlevelMain means changing this
// string as well.
void MenuManager::LoadGamePlay() {
    PanelActivity(false, false, false, false, false, false);
    setActive(mainloading, true);
    invoke("loadlevelMain", kLevelLoadDelay);
    // No timed interstitial over the loading screen.
    if (TarvikAdsManager* ads = TarvikAdsManager::instance.get()) ads->isLoadingScreen = true;
    // Raised at once, before the delay has run out, and only for the event mode; the story and
    // other modes load without it.
    if (m_gameMode == GameMode::EVENT_MODE && OnPlayScene.hasSubscribers()) OnPlayScene.raise();
}

// The handle is kept so that asyncLoaderState can report the progress while the scene loads.
void MenuManager::loadlevelMain() { asyncLoader = runtime().loadSceneAsync(names::GamePlayScene); }

// Hiding touches only the store elements; cameras, store objects and panels are left to the
// caller. Showing also calls the store manager's delay and closes a message dialogue left open
// from before.
void MenuManager::ShowStore(bool isTrue) {
    setActive(StoreElements, isTrue);
    if (!isTrue) return;
    if (StoreManager* store = StoreManager::instance.get()) store->delay();
    if (shown(DialoguePanel)) DialoguePanel->setActive(false);
}

void MenuManager::HidesStore() {
    ShowStore(false);
    setActive(MainCam, true);
}

void MenuManager::showShowroom() {
    showStoreCamera();
    setActive(StoreObjects, true);
    ShowStore(true);
    // The short cover of the way into the level grid has done its part.
    CloseLoading();
}

void MenuManager::onclickstorelevelselection() { showShowroom(); }

// The mode is stored here because LoadGamePlay reads it later to decide whether to raise
// OnPlayScene. The grid is sent to the bus selection before the showroom is shown.
void MenuManager::OnClickPlayEvent(GameMode gameMode) {
    m_gameMode = gameMode;
    if (LevelSelectionDemo* grid = LevelSelectionDemo::instance.get()) grid->GoToBusSelection();
    showShowroom();
}

// Leaving the bus selection gives an unplayed stake back. With a stake of 500, the wallet gains
// 500 and the stake becomes 0, so pressing back again adds nothing. Without the reset, each press
// would pay the stake once more.
void MenuManager::Back() {
    GameModeManager* modes = GameModeManager::Instance.get();
    if (modes && modes->BetCash() > 0) {
        auto& s = runtime().settings();
        wallet::add(s, modes->BetCash());
        modes->SetBetCash(0);
        menu::refreshCoins();
    }
    // With no mode manager in the scene the story is assumed. In any other mode the level grid is
    // hidden and only the menu panel is switched on.
    const bool story = !modes || modes->Mode() == GameMode::STORY_MODE;
    setActive(LevelSelectionPanel, story);
    setActive(MenuPanel, true);
}

void MenuManager::OnClickYES() { runtime().device().quit(); }

void MenuManager::OnClickNO() { ShowMenu(); }

// ---- switches ---------------------------------------------------------------------

void MenuManager::Sound() {
    const bool wasOn = isSound;
    isSound = !isSound;
    runtime().settings().setInt(keys::Sound, wasOn ? 1 : 0);
    runtime().audio().paused = wasOn;
    showSprite(Soundbtn, MusicSoundOnOff, wasOn ? kSoundOff : kSoundOn);
}

void MenuManager::Music() {
    const bool wasOn = isMusic;
    runtime().settings().setInt(keys::Music, wasOn ? 1 : 0);
    setMusicSource(!wasOn);
    showSprite(Musicbtn, MusicSoundOnOff, wasOn ? kMusicOff : kMusicOn);
    isMusic = !isMusic;
}

// ---- free coins ---------------------------------------------------------------------

void MenuManager::WatchVideo() {
    // The mark has to be stored before the video is shown, because Videoreward pays nothing
    // without it.
    runtime().settings().setInt(keys::RewardNo, kMenuCoinsReward);
    if (TarvikAdsManager* ads = TarvikAdsManager::instance.get()) ads->showRewardedVideoAd();
}

// Both the ad event and the receiver registered in awake lead here, so one video may call this
// twice. The first call pays 1000 coins and sets the mark to 0; a second finds no mark and
// returns. Videos watched for another reward leave a different mark and are ignored too.
void MenuManager::Videoreward() {
    auto& s = runtime().settings();
    if (s.getInt(keys::RewardNo, 0) != kMenuCoinsReward) return;
    const int coins = wallet::add(s, kMenuCoinsAmount);
    runtime().log().line("coins " + std::to_string(coins));
    s.setInt(keys::RewardNo, 0);
    // Raised last, so that listeners see the wallet already paid and the mark cleared.
    if (OnRewardEvent.hasSubscribers()) OnRewardEvent.raise();
}

// ---- offer panels ---------------------------------------------------------------------

void MenuManager::OpenUnlockLevels() { setActive(UnlockLevelsPanel, true); }

void MenuManager::OpenUnlockVehicles() { setActive(UnlockVehiclesPanel, true); }

void MenuManager::CloseUnlockLevels() { closeOfferPanel(UnlockLevelsPanel); }

void MenuManager::CloseUnlockVehicles() { closeOfferPanel(UnlockVehiclesPanel); }

// One counter serves both panels. The first press makes it 1 and returns; the second makes it 2,
// hides the panel whose button was pressed, schedules the loading cover's removal and starts again
// from 0. A first press on one panel therefore counts towards closing the other.
void MenuManager::closeOfferPanel(const Ref<Object>& panel) {
    ++counter;
    if (counter < kOfferClosePresses) return;
    setActive(panel, false);
    invoke("CloseLoading", kCloseLoadingDelay);
    counter = 0;
}

void MenuManager::CloseLoading() { setActive(DummyLoading, false); }

// ---- outbound pages -------------------------------------------------------------------

void MenuManager::OnClickMoreGames() { runtime().links().open(moreGamesUrl, runtime().log()); }

void MenuManager::OnClickRateUs() { runtime().links().open(rateUsUrl, runtime().log()); }

void MenuManager::OnClickPrivacyPolicy() { runtime().links().open(privacyPolicyUrl, runtime().log()); }

// ---- what tools can reach -------------------------------------------------------------

Json MenuManager::asyncLoaderState() const {
    // Before a load has started there is no handle to ask, so the answer is an empty Json value.
    if (!asyncLoader) return Json();
    return Json{{"scene", asyncLoader->sceneName()}, {"progress", asyncLoader->progress()}, {"isDone", asyncLoader->isDone()}};
}

void MenuManager::describe(Describe<MenuManager>& d) {
    // Each name is a separate string, so renaming a member does not rename its entry; anything
    // that looks it up by the old name keeps working only while the string stays.
    d.field("instance", &instance)
     .field("MenuPanel", &MenuManager::MenuPanel)
     .field("SettingPanel", &MenuManager::SettingPanel)
     .field("LevelSelectionPanel", &MenuManager::LevelSelectionPanel)
     .field("QuitPanel", &MenuManager::QuitPanel)
     .field("LoadingPanel", &MenuManager::LoadingPanel)
     .field("StorePanel", &MenuManager::StorePanel)
     .field("UnlockLevelsPanel", &MenuManager::UnlockLevelsPanel)
     .field("UnlockVehiclesPanel", &MenuManager::UnlockVehiclesPanel)
     .field("DummyLoading", &MenuManager::DummyLoading)
     .field("mainloading", &MenuManager::mainloading)
     .field("MainCam", &MenuManager::MainCam)
     .field("StoreCam", &MenuManager::StoreCam)
     .field("StoreElements", &MenuManager::StoreElements)
     .field("StoreObjects", &MenuManager::StoreObjects)
     .field("DialoguePanel", &MenuManager::DialoguePanel)
     .field("Soundbtn", &MenuManager::Soundbtn)
     .field("Musicbtn", &MenuManager::Musicbtn)
     .field("MusicSoundOnOff", &MenuManager::MusicSoundOnOff)
     .field("isSound", &MenuManager::isSound)
     .field("isMusic", &MenuManager::isMusic)
     .field("counter", &MenuManager::counter)
     .field("m_gameMode", &MenuManager::m_gameMode)
     .field("moreGamesUrl", &MenuManager::moreGamesUrl)
     .field("rateUsUrl", &MenuManager::rateUsUrl)
     .field("privacyPolicyUrl", &MenuManager::privacyPolicyUrl)
     .property("asyncLoader", &MenuManager::asyncLoaderState)
     .operation("PanelActivity", &MenuManager::PanelActivity)
     .operation("ShowMenu", &MenuManager::ShowMenu)
     .operation("OnClickSetting", &MenuManager::OnClickSetting)
     .operation("ShowQuit", &MenuManager::ShowQuit)
     .operation("OnclickPlay", &MenuManager::OnclickPlay)
     .operation("ShowLevelSelection", &MenuManager::ShowLevelSelection)
     .operation("ShowLevelSelection2", &MenuManager::ShowLevelSelection2)
     .operation("OnclickStore", &MenuManager::OnclickStore)
     .operation("StartLoading", &MenuManager::StartLoading)
     .operation("LoadGamePlay", &MenuManager::LoadGamePlay)
     .operation("loadlevelMain", &MenuManager::loadlevelMain)
     .operation("ShowStore", &MenuManager::ShowStore)
     .operation("HidesStore", &MenuManager::HidesStore)
     .operation("onclickstorelevelselection", &MenuManager::onclickstorelevelselection)
     .operation("OnClickPlayEvent", &MenuManager::OnClickPlayEvent)
     .operation("Back", &MenuManager::Back)
     .operation("OnClickYES", &MenuManager::OnClickYES)
     .operation("OnClickNO", &MenuManager::OnClickNO)
     .operation("Sound", &MenuManager::Sound)
     .operation("Music", &MenuManager::Music)
     .operation("WatchVideo", &MenuManager::WatchVideo)
     .operation("Videoreward", &MenuManager::Videoreward)
     .operation("OpenUnlockLevels", &MenuManager::OpenUnlockLevels)
     .operation("OpenUnlockVehicles", &MenuManager::OpenUnlockVehicles)
     .operation("CloseUnlockLevels", &MenuManager::CloseUnlockLevels)
     .operation("CloseUnlockVehicles", &MenuManager::CloseUnlockVehicles)
     .operation("CloseLoading", &MenuManager::CloseLoading)
     .operation("OnClickMoreGames", &MenuManager::OnClickMoreGames)
     .operation("OnClickRateUs", &MenuManager::OnClickRateUs)
     .operation("OnClickPrivacyPolicy", &MenuManager::OnClickPrivacyPolicy);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(MenuManager)
