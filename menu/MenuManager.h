#pragma once
// The controller of the menu scene: switches its panels, keeps the sound
// and music switches, answers the back key, pays the free-coins video and
// routes the player into the level grid, the bus store, the bus selection
// and finally the level scene.

#include <memory>
#include <string>
#include <vector>

#include "modes/GameMode.h"
#include "modes/RewardEvent.h"
#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/ui/Image.h"

namespace busrun {

class AsyncSceneLoad;

class MenuManager : public Behaviour<MenuManager> {
public:
    static constexpr const char* kClassName = "MenuManager";
    static inline Ref<MenuManager> instance;

    // The six panels switched together.
    Ref<Object> MenuPanel;
    Ref<Object> SettingPanel;
    Ref<Object> LevelSelectionPanel;
    Ref<Object> QuitPanel;
    Ref<Object> LoadingPanel;
    Ref<Object> StorePanel;
    // Offer panels with their own open and close buttons.
    Ref<Object> UnlockLevelsPanel;
    Ref<Object> UnlockVehiclesPanel;
    Ref<Object> DummyLoading;
    Ref<Object> mainloading;
    Ref<Object> MainCam;
    Ref<Object> StoreCam;
    Ref<Object> StoreElements;
    // The store's own objects, when the scene has a store: its 3D scene and
    // its message dialogue.
    Ref<Object> StoreObjects;
    Ref<Object> DialoguePanel;
    Ref<Image> Soundbtn;
    Ref<Image> Musicbtn;
    // [0] sound on, [1] sound off, [2] music on, [3] music off.
    std::vector<std::string> MusicSoundOnOff;
    // The outbound pages: the maker's store page, the game's own listing
    // and the privacy page (scene data).
    std::string moreGamesUrl;
    std::string rateUsUrl;
    std::string privacyPolicyUrl;

    bool isSound = true;
    bool isMusic = true;
    int counter = 0;
    GameMode m_gameMode = GameMode::STORY_MODE;
    std::shared_ptr<AsyncSceneLoad> asyncLoader;

    // Raised after the free-coins video has paid.
    static inline Event<>& OnRewardEvent = rewardEvent();
    // Invoked when an event-mode level is about to load.
    Event<> OnPlayScene;

    // Panels and routes.
    void PanelActivity(bool isMenu, bool isSetting, bool isLevelSelect, bool isQuit, bool isLoading, bool isStore);
    void ShowMenu();
    void OnClickSetting();
    void ShowQuit();
    void OnclickPlay();
    void ShowLevelSelection();
    void ShowLevelSelection2();
    void OnclickStore();
    void StartLoading();
    void LoadGamePlay();
    void loadlevelMain();
    void ShowStore(bool isTrue);
    void HidesStore();
    void onclickstorelevelselection();
    void OnClickPlayEvent(GameMode gameMode);
    void Back();
    void OnClickYES();
    void OnClickNO();

    // Switches.
    void Sound();
    void Music();

    // Free coins.
    void WatchVideo();
    void Videoreward();

    // Offer panels.
    void OpenUnlockLevels();
    void OpenUnlockVehicles();
    void CloseUnlockLevels();
    void CloseUnlockVehicles();
    void CloseLoading();

    // Outbound pages.
    void OnClickMoreGames();
    void OnClickRateUs();
    void OnClickPrivacyPolicy();

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(Describe<MenuManager>& d);
    Json asyncLoaderState() const;

private:
    void applySavedSound();
    void applySavedMusic();
    void openSavedLevelSelection();
    void setMusicSource(bool on);
    void showStoreCamera();
    // The bus selection's 3D showroom: store camera, store objects and the
    // stand, framed on the bus on show.
    void showShowroom();
    // Counts a press of either offer panel's close button; the second closes.
    void closeOfferPanel(const Ref<Object>& panel);

    Subscription rewardSubscription_;
};

}  // namespace busrun
