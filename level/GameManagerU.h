#pragma once
// The level controller: sets the level scene up for the chosen level, mode
// and bus, switches the level's screens, owns the game-time speed while a
// level runs and leaves the scene for the menu, a restart or another scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace busrun {

class AsyncSceneLoad;
class VehicleController;

class GameManagerU : public Behaviour<GameManagerU> {
public:
    static constexpr const char* kClassName = "GameManagerU";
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

    // Driving controls.
    void ButtonsControl(std::string btnName);
    void SetGearValuetoReverse();
    void TopResetBtn();

    // Life cycle.
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static void describe(Describe<GameManagerU>& d);
    // The pending scene load as tools see it: scene, progress, done.
    Json allOperationState() const;

private:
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

    int selectedBusIndex_ = 0;
};

}  // namespace busrun
