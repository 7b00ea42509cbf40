#pragma once
// The level controller: sets the level scene up for the chosen level, mode
// and bus, switches the level's screens, owns the game-time speed while a
// level runs and leaves the scene for the menu, a restart or another scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/EventUILevelComplete.h"
#include "platform/Event.h"
#include "platform/AudioSource.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace busrun {


class AsyncSceneLoad;
class Collider;
class Image;
class VehicleController;

class GameManagerU : public Behaviour<GameManagerU> {
public:
    static constexpr const char* kClassName = "GameManagerU";
    // The gauge at or below this is an empty tank.
    static constexpr float kEmptyTank = 0.01f;
    static inline Ref<GameManagerU> instance;

    // Scene references.
    Ref<Object> levelsdata;
    Ref<Object> playerPositions;
    Ref<Object> playerNew;
    Ref<Object> GamePlayPanel;
    Ref<Object> PausePanel;
    Ref<Object> PausePanelBet;
    Ref<Object> WatchVideoPanel;
    Ref<Object> levelDescriptionPanel;
    Ref<Object> levelCompletePanel;
    Ref<Object> levelFailedPanel;
    Ref<Object> loadingPanel;
    Ref<Object> InteriorImage;
    Ref<Object> triggercube;
    Ref<Object> enginePanel;
    std::vector<Ref<Object>> Des;
    std::vector<Ref<Object>> BusesToEnable;
    std::vector<Ref<Object>> HornButtons;
    Ref<Text> loading_text;
    std::vector<Ref<Object>> CameraButtons;
    Ref<Text> LevelNmbr;
    std::vector<Ref<Object>> MissionTexts;
    // Driving controls: the engine pictures ([0] on, [1] off), the gear
    // pictures ([0] forward, [1] reverse), the steering-mode menu button and
    // the dashboard buttons that show the engine and gear state.
    std::vector<std::string> engineOnOff;
    std::vector<std::string> GareChangeSprite;
    Ref<Object> control;
    Ref<Object> engineButton;
    Ref<Object> gareButton;

    // Outcome screens.
    Ref<Object> betSuccessPanel;
    Ref<Object> WatchVideoToUnlockLevelButton;
    Ref<Object> thankYouPanel;
    Ref<Object> rateuspanelNew;
    // The event mode's completion popup.
    Ref<EventUILevelComplete> collectButton;
    Ref<Object> Starfill1, Starfill2, Starfill3, Starfill4, Starfill5;
    Ref<Object> ThanksBtn;
    Ref<Object> RateUsBtn;
    Ref<Object> RateUSPanel;
    Ref<Object> revivePanel;
    Ref<Object> timerRevivePanel;
    Ref<Object> restartProgress;
    Ref<Text> betRewardText;
    std::vector<Ref<Object>> RateUsStars;
    std::string whichObject;
    // The game's page in the app store, opened by the rate-us screen.
    std::string storeLink;
    // The attribution event tokens of the reported levels 1, 3, 5 and 10.
    std::vector<std::string> levelEventTokens;

    // Fuel: the gauge holds the tank's level (0 to 1); the mirror gauge
    // follows it while the bus refuels.
    Ref<Image> fuelImage;
    Ref<Image> tempfuelimage;
    Ref<Object> RefuelText;
    // Chimes once as the low-fuel notice comes up.
    Ref<AudioSource> lowFuelSound;
    Ref<Object> WatchToRefuelReminder;
    bool RefuelMsgBool = true;
    Ref<Object> NeedMoreFuelWindow;

    // State.
    bool ClickNextBool = false;
    bool isGamePlay = false;
    bool isPause = false;
    bool isLevelDescription = false;
    bool levelSuccess = false;
    float ZeroTime = 0.001f;
    std::shared_ptr<AsyncSceneLoad> ALLOperation;
    static inline bool femaleTalkingBool = false;
    bool LevelFailBool = false;
    bool loadMenu = false;
    bool MenuButton = false;

    // Screens.
    void SetActivePanel(bool isgamply, bool ispause, bool islevelDescription, bool islevelcomplete,
                        bool islevelfailed, bool isloading, bool iswatchvideo);
    void showGameplay();
    void ShowLevelDescription();
    void showLoading();
    void watchVideo();
    void OnClickOK();
    void OnClickOKk();
    void OnClickPause();
    void showPause();
    void pausee();
    void OnClickResume();
    void TimeScale(float value);
    void ExtraCube();

    // Leaving the level.
    void OnClickHome();
    void OnClickRestart();
    void restartss();
    void menu();
    void LoadMenuLevel();
    void LoadLevelAsync(std::string LevelName);

    void WatchVideo1();

    // Outcome.
    void showlevelComplete();
    void showLevelFailed();
    void TimeOut();
    void CheckforPanel();
    void onCollectClick();
    void Star1();
    void Star2();
    void Star3();
    void Star4();
    void Star5();
    void ActiveStars(int n);
    void Thansks();
    void RateUs();
    void ThanksFtn();
    void RateFtn();
    void Completed();
    void OnClickRateUs();
    void SendLog();
    void CollectEventItem();
    void WatchVideoToUnlockLvl();
    void MoveOnWatchVideoToUnlockLvl();
    void ShowRevivePanel(Ref<Object> whichRevive);
    void ShowReviveAd();
    void Yes(std::string obj);
    void No();
    void Reward();
    void Continue();
    void ContinueReviveAd();
    void OnClickNext();
    void LoadNextLevel();
    void nexttt();

    // Fuel.
    void OpenNeedMoreFuelPopup();
    void CloseNeedMoreFuelPopup();
    void showRefuelMsg();
    void showReminder();

    // Driving controls.
    void ButtonsControl(std::string btnName);
    void SetGearValuetoReverse();
    void TopResetBtn();

    // Life cycle.
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;
    // The level's own hazards: water and people fail it at once.
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<GameManagerU>& d);
    // The pending scene load as tools see it: scene, progress, done.
    Json allOperationState() const;
    // The tank is empty (the gauge at or below kEmptyTank).
    bool tankEmpty() const;

private:
    // The running event's title; empty without one.
    static std::string eventTitle();
    void receiveRewards();
    void useButtonsMode();
    void showHornOf(int mode);
    // Every bus controller of the scene, driven or not.
    void forEachBus(const std::function<void(VehicleController&)>& f) const;
    void toggleControlMenu();
    void showLevelOneObjects();
    void showMissionText();
    void enableSelectedBus();
    void applyLevelLayout();
    void showCameraButtons();
    Object* selectedBus() const;
    Routine videoLoadingText();
    void saveProgress();
    void showStars(int n);
    void stopBus(const char* logPrefix);
    // The driving screen on or off, the pause, outcome, loading and video
    // screens off.
    void showPlayScreens(bool driving);
    // Where the popup after a completed level would have gone.
    void continueWithoutCrossPromotion();
    void burnFuel();
    void checkFuelGauge();
    // A rewarded video the level asked for paid nothing: the screen that
    // asked comes back as it was.
    void videoNotGranted();
    void reopenOffer();

    // The rewarded video the level waits for, if any.
    enum class AwaitedVideo { None, Revive, Fuel };
    AwaitedVideo awaitedVideo_ = AwaitedVideo::None;
    // The time scale of the revive offer the player answered.
    float offerTimeScale_ = 0;
    Subscription notGrantedSubscription_;
    Subscription grantedSubscription_;
    int selectedBusIndex_ = 0;
};

}  // namespace busrun
