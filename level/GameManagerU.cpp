/*
 * Runs one level from set-up to outcome. awake publishes the shared instance and hooks up the
 * rewards, start prepares the scene for the game mode, and update then watches the back key and
 * the fuel. The flags isGamePlay, isPause and isLevelDescription follow the panels, levelSuccess
 * and LevelFailBool record the outcome, and the time scale freezes or frees play. Rewards and many
 * scene loads come later, through ad callbacks, routines and delayed calls by name, so the fields
 * carry the state from one step to the next.
 */
#include "level/GameManagerU.h"

#include "platform/AudioSource.h"
#include "platform/sdk/SdkServices.h"

#include <array>
#include <sstream>

#include "ads/RewardReceivers.h"
#include "ads/TarvikAdsManager.h"
#include "ads/ZentivoAds.h"
#include "level/GasReward.h"
#include "level/BusContact.h"
#include "level/CurrentPlay.h"
#include "level/ShowHide.h"
#include "level/PassengerTrigger.h"
#include "level/ServiceHooks.h"
#include "modes/LiveOpsEventsManager.h"
#include "level/levelTimer.h"
#include "modes/GameModeManager.h"
#include "modes/PlayRequest.h"
#include "services/CustomAnalytics.h"
#include "services/RemoteConfigInitial.h"
#include "platform/Animator.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"
#include "state/SavedState.h"
#include "state/Wallet.h"

namespace busrun {

namespace {

constexpr int kKeep = -1;  // the bus keeps its placement in the scene
constexpr float kPausedTimeScale = 0.0001f;
constexpr float kAltPausedTimeScale = 0.001f;
constexpr double kExtraCubeDelay = 2;
constexpr double kLeaveDelay = 4;
constexpr const char* kCameraBus = "BUS";
constexpr const char* kStartInterstitial = "INT_Start";
// Horn buttons of the steering modes: wheel, buttons, tilt.
constexpr int kWheelHorn = 0;
constexpr int kButtonsHorn = 1;
constexpr int kTiltHorn = 2;

// One row per level 1 to 30: mission text, layout child of levelsdata, and
// the start markers the bus takes its position and rotation from.
struct LevelRow {
    // Index into MissionTexts. Level 1's kKeep is not read, since showMissionText looks up rows
    // from level 2 on.
    int missionText;
    int layout;
    // Child indexes of playerPositions. For kKeep childAt returns null, and applyLevelLayout then
    // skips that half of the placement.
    int position;
    int rotation;
};

// The row index is the level minus 1. Level 9 is {3, 8, 7, kKeep}: mission text 3, layout child 8,
// position from marker 7 and the rotation the scene gave the bus.
constexpr std::array<LevelRow, 30> kLevels{{
    {kKeep, 0, kKeep, kKeep},  // 1: the scene's own layout and placement
    {0, 1, 1, 1},   {0, 2, 1, 1},   {1, 3, 2, 2},   {1, 4, 2, 2},     {1, 5, 4, 4},
    {2, 6, 5, 5},   {2, 7, 6, 6},   {3, 8, 7, kKeep}, {3, 9, 5, kKeep}, {4, 10, 6, kKeep},
    {4, 11, 5, 5},  {4, 12, 10, 10}, {4, 13, kKeep, kKeep}, {5, 14, kKeep, kKeep}, {5, 15, kKeep, kKeep},
    {5, 16, 12, 12}, {5, 17, 13, kKeep}, {6, 18, 14, 14}, {6, 19, 14, 14}, {3, 20, 15, 15},
    {3, 21, 16, 16}, {3, 22, 17, 17}, {5, 23, 18, 18}, {5, 24, 19, 19}, {5, 25, 20, 20},
    {6, 26, 21, 21}, {6, 27, 22, 22}, {1, 28, 23, 23}, {1, 29, 24, 24},
}};

bool inLevelRange(int level) { return level >= 1 && level <= static_cast<int>(kLevels.size()); }

using level::currentMode;

void hideBanner() {
    if (ZentivoAds* facade = ZentivoAds::Instance()) facade->HideBanner();
}

void showGamePlayInterstitial() {
    if (auto* ads = TarvikAdsManager::instance.get()) ads->ShowGamePlayInterstitialAd();
}

Object* at(const std::vector<Ref<Object>>& list, int index) {
    // An index outside the list gives null, as an unset reference does, so callers need to test
    // only the pointer.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

Object* childAt(const Ref<Object>& parent, int index) {
    // The sign is tested before the cast, because -1 as a size_t would become a huge index.
    return parent && index >= 0 ? parent->child(static_cast<std::size_t>(index)) : nullptr;
}

// Bet mode fails this test, so start gives it no mission text, briefing or level layout.
bool playsLevelLayout(GameMode mode) { return mode == GameMode::STORY_MODE || mode == GameMode::EVENT_MODE; }

}  // namespace

// ---- life cycle ---------------------------------------------------------------

void GameManagerU::awake() {
    // Every level starts in the buttons mode, whatever was chosen before.
    useButtonsMode();
    // Static, so it outlives the scene and would otherwise carry over the value from the last
    // level.
    femaleTalkingBool = false;
    instance = Ref<GameManagerU>(this);
    receiveRewards();
    if (currentMode() == GameMode::STORY_MODE) showLevelOneObjects();
}

// What the ad facade's videos pay in a level, and what the ad service asks
// of it, while this level exists.
void GameManagerU::receiveRewards() {
    RewardReceivers::set(ZentivoAds::kMoveOnCode, this, [this] {
        MoveOnWatchVideoToUnlockLvl();
        setActive(levelFailedPanel, false);
    });
    RewardReceivers::set(ZentivoAds::kReviveCode, this, [this] { Reward(); });
    TarvikAdsManager::drivingScreenUp = [this] { return isGamePlay; };
}

void GameManagerU::start() {
    levelSuccess = false;
    const GameMode mode = currentMode();
    // Bet mode never reaches the showGameplay call below, which sets this flag for the other
    // modes. Without it the back key could not pause a bet level.
    if (mode == GameMode::BET_MODE) isGamePlay = true;

    auto& settings = runtime().settings();
    // 0 stands for music on and 1 for off, so a first run starts with music. Any other value
    // leaves the player as it is.
    if (!settings.hasKey(keys::Music)) settings.setInt(keys::Music, 0);
    if (Object* music = runtime().find(names::MusicObject)) {
        if (auto* player = music->get<AudioSource>()) {
            const int value = settings.getInt(keys::Music);
            if (value == 0) player->setEnabled(true);
            if (value == 1) player->setEnabled(false);
        }
    }

    useButtonsMode();
    // useButtonsMode writes only the settings and the horn buttons; the buses keep their own
    // steering flags, which are brought into line here.
    forEachBus([](VehicleController& bus) {
        bus.useAccelerometerForSteering = false;
        bus.useSteeringWheelForSteering = false;
    });

    if (playsLevelLayout(mode)) showMissionText();
    // The chosen bus is switched on before the lookup by the player tag below, so that it can be
    // the one found. The camera, the placement, the fuel and the revive code all work on that
    // object.
    enableSelectedBus();

    Object* player = runtime().findWithTag(tags::Player);
    playerNew = Ref<Object>(player);
    // The vehicle camera follows the bus of this level.
    if (auto* rig = runtime().findComponent<VehicleCamera>()) rig->target = playerNew;
    setActive(InteriorImage, false);
    invoke("ExtraCube", kExtraCubeDelay);

    if (playsLevelLayout(mode)) {
        // With a briefing panel, driving waits for an OK press or the back key; without one it
        // begins at once.
        if (levelDescriptionPanel) ShowLevelDescription();
        else showGameplay();
        applyLevelLayout();
    }
    showCameraButtons();
    hideBanner();
}

void GameManagerU::update() {
    if (runtime().input().backKeyDown()) {
        if (isGamePlay) showPause();
        else if (isPause || isLevelDescription) showGameplay();
    }
    burnFuel();
    // Runs after the burn, so a tank that empties in this frame is acted on in the same frame.
    checkFuelGauge();
}

void GameManagerU::onEnable() {
    // Both ad outcomes settle awaitedVideo_. A completed video only clears it, so that a later
    // refusal does not bring back an offer already paid; a refused one goes through
    // videoNotGranted.
    notGrantedSubscription_ = TarvikAdsManager::OnRewardedAdNotGrantedEvent.subscribe([this] { videoNotGranted(); });
    grantedSubscription_ =
        TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { awaitedVideo_ = AwaitedVideo::None; });
}

void GameManagerU::onDisable() {
    // Both handlers capture this, so neither may stay subscribed while the controller is disabled.
    notGrantedSubscription_.reset();
    grantedSubscription_.reset();
}

void GameManagerU::onDestroy() {
    RewardReceivers::clear(this);
    // Only the controller that is still the current one clears the shared instance and the ad
    // hook. If another has taken over in awake, both already belong to it.
    if (!instance.is(this)) return;
    instance.reset();
    TarvikAdsManager::drivingScreenUp = nullptr;
}

// ---- set-up steps -----------------------------------------------------------------

void GameManagerU::useButtonsMode() {
    // One of the three mode keys is 1 and the others are 0; the rows in ButtonsControl keep the
    // same rule.
    auto& settings = runtime().settings();
    settings.setInt(keys::TiltMode, 0);
    settings.setInt(keys::SteerMode, 0);
    settings.setInt(keys::ButtonMode, 1);
    showHornOf(kButtonsHorn);
}

void GameManagerU::showHornOf(int mode) {
    // Leaves on only the horn whose index equals the mode; missing entries are skipped.
    for (int i = 0; i < 3; ++i)
        if (Object* h = at(HornButtons, i)) h->setActive(i == mode);
}

void GameManagerU::showLevelOneObjects() {
    // Entries 0 to 2 show in level 1 and are hidden in the others. Entry 3 is switched off in
    // level 1 and not touched elsewhere.
    const bool levelOne = PlayRequest::level == 1;
    for (int i = 0; i < 3; ++i)
        if (Object* d = at(Des, i)) d->setActive(levelOne);
    if (levelOne)
        if (Object* d = at(Des, 3)) d->setActive(false);
}

void GameManagerU::showMissionText() {
    const int level = PlayRequest::level;
    // Level 1 keeps the mission texts as the scene has them. For level 12 the row gives 4, so
    // MissionTexts[4] goes on and the others go off.
    if (level >= 2 && inLevelRange(level)) {
        const int shown = kLevels[static_cast<std::size_t>(level - 1)].missionText;
        for (int i = 0; i < static_cast<int>(MissionTexts.size()); ++i)
            if (Object* t = at(MissionTexts, i)) t->setActive(i == shown);
    }
    if (Text* label = LevelNmbr.get()) label->text = std::to_string(level);
}

void GameManagerU::enableSelectedBus() {
    // selectedBus reads the list through at(), so an index outside BusesToEnable enables nothing.
    selectedBusIndex_ = saved::selectedBus(runtime().settings(), static_cast<int>(BusesToEnable.size()), runtime().log());
    if (Object* bus = selectedBus()) bus->setActive(true);
    runtime().log().line("Bus Selected " + std::to_string(selectedBusIndex_));
}

Object* GameManagerU::selectedBus() const { return at(BusesToEnable, selectedBusIndex_); }

void GameManagerU::applyLevelLayout() {
    // First the layout child, then the bus at its markers. Level 20 is {6, 19, 14, 14}: child 0
    // goes off, child 19 goes on, and marker 14 gives both position and rotation. A level outside
    // 1 to 30 changes nothing.
    const int level = PlayRequest::level;
    if (!inLevelRange(level)) return;
    const LevelRow& row = kLevels[static_cast<std::size_t>(level - 1)];
    // Level 1 uses child 0 itself and leaves the bus where the scene put it, so it ends here.
    if (level == 1) {
        if (Object* layout = childAt(levelsdata, 0)) layout->setActive(true);
        return;
    }
    if (Object* first = childAt(levelsdata, 0)) first->setActive(false);
    if (Object* layout = childAt(levelsdata, row.layout)) layout->setActive(true);
    Object* bus = playerNew.get();
    if (!bus) return;
    // Position and rotation are taken separately: level 18 is {5, 17, 13, kKeep}, so the bus moves
    // to marker 13 and keeps its rotation.
    if (Object* marker = childAt(playerPositions, row.position)) bus->transform().setPosition(marker->transform().position());
    if (Object* marker = childAt(playerPositions, row.rotation)) bus->transform().setRotation(marker->transform().rotation());
}

void GameManagerU::showCameraButtons() {
    const Object* bus = selectedBus();
    // Button 1 goes with the bus named BUS. Button 0 serves the other buses, and also the case
    // where no bus is selected.
    const bool cameraBus = bus && bus->name() == kCameraBus;
    if (Object* b = at(CameraButtons, 0)) b->setActive(!cameraBus);
    if (Object* b = at(CameraButtons, 1)) b->setActive(cameraBus);
}

// ---- screens ------------------------------------------------------------------------

void GameManagerU::SetActivePanel(bool isgamply, bool ispause, bool islevelDescription, bool islevelcomplete,
                                  bool islevelfailed, bool isloading, bool iswatchvideo) {
    // Switches the main screens together; the callers here pass true for one of them at most. The
    // flags are set beside their panels because update and the ad hook read the flags, not the
    // panels. Panels outside this list, such as enginePanel and the revive offers, stay as they
    // are.
    setActive(GamePlayPanel, isgamply);
    isGamePlay = isgamply;
    setActive(PausePanel, ispause);
    setActive(PausePanelBet, ispause);
    isPause = ispause;
    setActive(levelDescriptionPanel, islevelDescription);
    isLevelDescription = islevelDescription;
    setActive(levelCompletePanel, islevelcomplete);
    setActive(levelFailedPanel, islevelfailed);
    setActive(loadingPanel, isloading);
    setActive(WatchVideoPanel, iswatchvideo);
}

void GameManagerU::showGameplay() {
    SetActivePanel(true, false, false, false, false, false, false);
    // The screen left behind may have slowed or stopped time, so driving sets it back itself.
    runtime().time().timeScale = 1;
}

void GameManagerU::ShowLevelDescription() {
    SetActivePanel(false, false, true, false, false, false, false);
    runtime().time().timeScale = 1;
}

void GameManagerU::showLoading() { SetActivePanel(false, false, false, false, false, true, false); }

void GameManagerU::watchVideo() {
    SetActivePanel(false, false, false, false, false, false, true);
    runtime().time().timeScale = ZeroTime;
}

void GameManagerU::OnClickOK() {
    // SetActivePanel does not touch the engine hint, so it stays up through showGameplay below.
    setActive(enginePanel, true);
    const RemoteConfigInitial* remote = RemoteConfigInitial::Instance.get();
    // The ad needs both the remote switch and an ad manager; driving begins whether or not it is
    // shown.
    if (remote && remote->InterstitialInDriveActive())
        if (auto* ads = TarvikAdsManager::instance.get()) ads->showInterstitialAd(kStartInterstitial);
    showGameplay();
}

void GameManagerU::OnClickOKk() {
    // Unlike OnClickOK, this way into driving asks for no ad and ends with the engine hint off.
    showGameplay();
    if (PassengerTrigger* events = PassengerTrigger::instance.get()) setActive(events->warmingPanel, false);
    setActive(enginePanel, false);
}

void GameManagerU::OnClickPause() { showPause(); }

void GameManagerU::showPause() {
    // Silencing the engines and asking for the ad come before the hint check, so both happen even
    // when the pause itself is refused.
    forEachBus([](VehicleController& bus) {
        if (bus.isActiveAndEnabled()) bus.silenceEngineSounds();
    });
    showGamePlayInterstitial();
    // No pause while the engine hint is up.
    if (shown(enginePanel)) return;
    // A tiny scale instead of 0, so game time creeps on: ten real seconds make 0.001 s of it.
    runtime().time().timeScale = kPausedTimeScale;
    if (currentMode() == GameMode::BET_MODE) setActive(PausePanelBet, true);
    else setActive(PausePanel, true);
}

void GameManagerU::pausee() {
    showPause();
    setActive(GamePlayPanel, false);
    // Set after showPause, so that this scale of 0.001 replaces the 0.0001 set there.
    runtime().time().timeScale = kAltPausedTimeScale;
}

void GameManagerU::OnClickResume() {
    runtime().time().timeScale = 1;
    // Closes both panels without asking which mode opened one; hiding a hidden panel changes
    // nothing.
    setActive(PausePanel, false);
    setActive(PausePanelBet, false);
    hideBanner();
}

void GameManagerU::TimeScale(float value) { runtime().time().timeScale = value; }

// Target of the delayed call queued in start; until then triggercube stays as the scene has it.
void GameManagerU::ExtraCube() { setActive(triggercube, true); }

// ---- leaving the level -----------------------------------------------------------

void GameManagerU::OnClickHome() {
    // Lets only the first press through, so the way to the menu is not started twice.
    if (loadMenu) return;
    loadMenu = true;
    auto& settings = runtime().settings();
    // Only a stored Sound of 0 lifts the audio pause; otherwise it stays as it was.
    if (settings.getInt(keys::Sound) == 0) runtime().audio().paused = false;
    settings.save();
    runtime().time().timeScale = 1;
    // After a win the cross-promotion popup goes first. MenuButton remembers that Home was
    // pressed, because continueWithoutCrossPromotion serves Next as well. With no popup, or one
    // that returns false, the menu loads at once; after true nothing more happens here.
    if (levelSuccess) {
        MenuButton = true;
        levelSuccess = false;
        const auto& popup = ServiceHooks::get().showCrossPromotion;
        if (!popup || !popup()) continueWithoutCrossPromotion();
        return;
    }
    invoke("menu", kLeaveDelay);
}

void GameManagerU::OnClickRestart() {
    runtime().time().timeScale = 1;
    invoke("restartss", kLeaveDelay);
}

void GameManagerU::restartss() { runtime().reloadScene(); }

// The handle is kept so that allOperationState can report the progress of the load.
void GameManagerU::menu() { ALLOperation = runtime().loadSceneAsync(names::MenuScene); }

void GameManagerU::LoadMenuLevel() { menu(); }

void GameManagerU::LoadLevelAsync(std::string LevelName) { ALLOperation = runtime().loadSceneAsync(LevelName); }

// ---- the video-loading text ---------------------------------------------------------

// The watch-video screen's video is a refuel: the refuel reward pays it.
void GameManagerU::WatchVideo1() {
    startRoutine(videoLoadingText());
    auto& settings = runtime().settings();
    settings.setInt(keys::RewardNo, GasReward::kRewardNo);
    // Set before the video is asked for, because a refusal can come within the call.
    // videoNotGranted then puts it back to None, the test at the end fails, and the text runs on
    // to its message.
    awaitedVideo_ = AwaitedVideo::Fuel;
    if (ZentivoAds* facade = ZentivoAds::Instance()) facade->ShowRewardedVideo(GasReward::kRewardNo);
    else videoNotGranted();
    // A video on screen needs no loading text; without one the text ends
    // in "Video Not Found!".
    if (awaitedVideo_ == AwaitedVideo::Fuel) settings.setInt(keys::SetText, 1);
}

// Takes one step a frame. Steps 1 to 36 cycle through the loading texts, 37 shows the failure
// message, 50 clears it and 51 ends the loop. A SetText of 1 is the signal to end early: it is put
// back to 0 for the next run, the label is emptied, and co_return skips the stopAllRoutines at the
// end.
Routine GameManagerU::videoLoadingText() {
    constexpr int kNotFoundStep = 37;
    constexpr int kClearStep = 50;
    constexpr int kLastStep = 51;
    auto write = [this](const char* text) {
        // Looked up at each write, since the label may be gone or hidden by the time a later frame
        // runs.
        Text* label = loading_text.get();
        if (label && label->object().activeInHierarchy()) label->text = text;
    };
    for (int step = 1; step <= kLastStep; ++step) {
        auto& settings = runtime().settings();
        if (settings.getInt(keys::SetText) == 1) {
            settings.setInt(keys::SetText, 0);
            write("");
            co_return;
        }
        // "Loading", then one more dot every three steps, over again.
        if (step < kNotFoundStep && (step - 1) % 3 == 0) {
            static constexpr const char* kDots[] = {"Loading", "Loading.", "Loading..", "Loading..."};
            // Step 10 gives (9 / 3) % 4 = 3, three dots; step 13 gives 4 % 4 = 0 and starts over.
            write(kDots[((step - 1) / 3) % 4]);
        } else if (step == kNotFoundStep) {
            write("Video Not Found!");
        } else if (step == kClearStep) {
            write("");
        }
        co_await NextFrame{};
    }
    // The animation ends every timed sequence of the controller, its own too.
    stopAllRoutines();
}

// ---- driving controls ------------------------------------------------------------------

void GameManagerU::forEachBus(const std::function<void(VehicleController&)>& f) const {
    // The cast is unchecked and relies on the list holding only components of the class asked for.
    for (Component* c : runtime().componentsOfClass(VehicleController::kClassName)) f(static_cast<VehicleController&>(*c));
}

void GameManagerU::toggleControlMenu() {
    // The menu is the parent of the control button, and its animator holds the open flag, so no
    // field here has to remember it.
    Object* menuButton = control.get();
    Object* menu = menuButton ? menuButton->parent() : nullptr;
    auto* animator = menu ? menu->get<Animator>() : nullptr;
    if (animator) animator->setBool(names::MenuOpenFlag, !animator->getBool(names::MenuOpenFlag));
}

void GameManagerU::ButtonsControl(std::string btnName) {
    // A row holds the values of the three mode keys and the horn that goes with them. Each row has
    // a single 1, which keeps the modes exclusive.
    struct Mode { const char* name; int tilt, steer, buttons; int horn; };
    static constexpr Mode kModes[] = {
        {"steer", 0, 1, 0, kWheelHorn}, {"button", 0, 0, 1, kButtonsHorn}, {"tilt", 1, 0, 0, kTiltHorn}};
    // This name only opens or closes the menu. One that matches no row below changes nothing.
    if (btnName == "control") {
        toggleControlMenu();
        return;
    }
    for (const Mode& m : kModes) {
        if (btnName != m.name) continue;
        auto& settings = runtime().settings();
        settings.setInt(keys::TiltMode, m.tilt);
        settings.setInt(keys::SteerMode, m.steer);
        settings.setInt(keys::ButtonMode, m.buttons);
        forEachBus([&](VehicleController& bus) {
            bus.useAccelerometerForSteering = m.tilt == 1;
            bus.useSteeringWheelForSteering = m.steer == 1;
        });
        // A choice toggles the menu too, which closes it when the choice was made from the open
        // menu.
        toggleControlMenu();
        showHornOf(m.horn);
        return;
    }
}

void GameManagerU::SetGearValuetoReverse() { runtime().settings().setInt(keys::GearValue, 1); }

void GameManagerU::TopResetBtn() {
    Object* bus = playerNew.get();
    if (!bus) return;
    if (auto* body = bus->get<Rigidbody>()) {
        // Stops both travel and spin at once; the bus keeps its position and rotation.
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}

// ---- outcome ----------------------------------------------------------------------------

namespace {
// Equal to the number of rows in kLevels. saveProgress stores nothing above it, and nexttt goes to
// the menu from it.
constexpr int kLastLevel = 30;
constexpr int kMoveOnCoins = 5000;
constexpr double kMoveOnDelay = 0.1;
constexpr float kReviveTimeScale = 0.0001f;
constexpr float kTimeReviveTimeScale = 0.01f;
constexpr int kFirstExtraBus = 1;
constexpr const char* kNextLevelScene = names::GamePlaySceneAlias;
constexpr const char* kCompletionEvent = "complete_level_";
// Levels whose completion is reported, with their attribution token index.
constexpr int kReportedLevels[] = {1, 3, 5, 10};
constexpr int kRateUsLevels[] = {1, 10, 20, 30};

// A stream drops trailing zeros: 0.5 prints as 0.5, where std::to_string would give 0.500000.
std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

void GameManagerU::saveProgress() {
    auto& settings = runtime().settings();
    // With 7 levels completed, finishing level 5 stores nothing and finishing level 8 stores 8.
    const int level = PlayRequest::level;
    // Progress never goes down, nor past the last level.
    if (level >= saved::levelsCompleted(settings, runtime().log()) && level <= kLastLevel) settings.setInt(keys::Levels, level);
}

// Called at the end of EndStand's sequence. Story and bet modes change the main screens through
// SetActivePanel, while event mode lays its collect popup over the present one. The win is
// recorded in levelSuccess, which OnClickHome, OnClickNext and the bet check in showLevelFailed
// read later.
void GameManagerU::showlevelComplete() {
    auto& log = runtime().log();
    setActive(enginePanel, false);
    switch (currentMode()) {
        case GameMode::STORY_MODE:
            log.line("Level Completed call");
            // Saved before the panel shows, so the progress stands whichever way the player leaves
            // it.
            saveProgress();
            SetActivePanel(false, false, false, true, false, false, false);
            CheckforPanel();
            log.line("Level showlevelComplete call 1");
            break;
        case GameMode::EVENT_MODE: {
            log.line("Level Completed call");
            if (EventUILevelComplete* popup = collectButton.get()) {
                popup->SetEventTitle(eventTitle());
                popup->Show();
            }
            CheckforPanel();
            log.line("Level showlevelComplete call 1");
            break;
        }
        case GameMode::BET_MODE: {
            // A bet is won or lost once.
            if (levelSuccess || LevelFailBool) return;
            SetActivePanel(false, false, false, false, false, false, false);
            GameModeManager* modes = GameModeManager::Instance.get();
            if (modes) modes->GiveBetReward();
            setActive(betSuccessPanel, true);
            // Only shows the amount; GiveBetReward above does the paying. Without a mode manager
            // it reads 0.
            if (Text* label = betRewardText.get()) label->text = std::to_string(modes ? modes->GetReward() : 0);
            break;
        }
    }
    // A bet already settled returns before this line, so a lost one cannot turn into a win.
    levelSuccess = true;
}

void GameManagerU::CheckforPanel() {
    const int level = PlayRequest::level;
    // While the first extra bus has a lock value of 0, level 1 offers it through the thank-you
    // panel. Once onCollectClick has stored 1, finishing level 1 again falls through to the loop
    // and asks for a rating instead.
    if (level == 1 && runtime().settings().getInt(keys::playerLock(kFirstExtraBus)) == 0) {
        setActive(thankYouPanel, true);
        return;
    }
    for (int rated : kRateUsLevels)
        if (level == rated) setActive(rateuspanelNew, true);
}

void GameManagerU::onCollectClick() {
    // Unlocks the bus offered on the thank-you panel, then brings up the rating panel that
    // CheckforPanel held back.
    runtime().settings().setInt(keys::playerLock(kFirstExtraBus), 1);
    setActive(rateuspanelNew, true);
}

void GameManagerU::showStars(int n) {
    const Ref<Object>* stars[] = {&Starfill1, &Starfill2, &Starfill3, &Starfill4, &Starfill5};
    // Here n is a count: 3 fills stars 1 to 3 and empties 4 and 5.
    for (int i = 0; i < 5; ++i) setActive(*stars[i], i < n);
}

void GameManagerU::Star1() { showStars(1); }
void GameManagerU::Star2() { showStars(2); }
void GameManagerU::Star3() { showStars(3); }
void GameManagerU::Star4() { showStars(4); }
void GameManagerU::Star5() { showStars(5); }

void GameManagerU::ActiveStars(int n) {
    // Here n is an index, not a count as in showStars: 2 lights the three stars 0 to 2, and -1
    // lights none.
    for (int i = 0; i < static_cast<int>(RateUsStars.size()); ++i)
        if (Object* star = at(RateUsStars, i)) star->setActive(i <= n);
}

void GameManagerU::Thansks() {
    setActive(ThanksBtn, true);
    setActive(RateUsBtn, false);
}

void GameManagerU::RateUs() {
    setActive(ThanksBtn, false);
    setActive(RateUsBtn, true);
}

void GameManagerU::ThanksFtn() {
    setActive(RateUSPanel, false);
    Completed();
}

void GameManagerU::RateFtn() {
    setActive(RateUSPanel, false);
    Completed();
}

// Common end of ThanksFtn and RateFtn: back to the level-complete screen alone.
void GameManagerU::Completed() {
    SetActivePanel(false, false, false, true, false, false, false);
    runtime().log().line("Level Completed call 1");
}

void GameManagerU::OnClickRateUs() { runtime().links().open(storeLink, runtime().log()); }

void GameManagerU::SendLog() {
    const int level = PlayRequest::level;
    // The place in the list is also the token index: level 5 stands at k = 2 and uses
    // levelEventTokens[2]. With too few tokens the analytics event is still logged and only the
    // attribution is skipped. Other levels send nothing.
    for (std::size_t k = 0; k < std::size(kReportedLevels); ++k) {
        if (level != kReportedLevels[k]) continue;
        const std::string name = kCompletionEvent + std::to_string(level);
        SdkServices& services = runtime().sdk();
        CustomAnalytics::logDesignEvent(runtime(), name);
        if (k < levelEventTokens.size()) services.attribution.trackEvent(levelEventTokens[k], name);
    }
}

std::string GameManagerU::eventTitle() {
    const LiveOpsEventsManager* events = LiveOpsEventsManager::instance.get();
    // With no manager or no current campaign the popup gets an empty title.
    const LiveOpsEvent* event = events ? events->GetCurrentCampain() : nullptr;
    return event ? event->Event_title : std::string();
}

void GameManagerU::CollectEventItem() {
    if (LiveOpsEventsManager* events = LiveOpsEventsManager::instance.get()) events->CollectEvent();
    menu();
}

void GameManagerU::TimeOut() {
    // The flag also keeps checkFuelGauge from reporting an empty tank on top of this failure.
    LevelFailBool = true;
    showLevelFailed();
}

void GameManagerU::showLevelFailed() {
    // A bet is won or lost once.
    if (currentMode() == GameMode::BET_MODE && levelSuccess) return;
    if (Object* bus = playerNew.get())
        if (auto* vehicle = bus->get<VehicleController>()) vehicle->silenceEngineSounds();
    // The engine hint belongs to driving.
    setActive(enginePanel, false);
    // Story mode offers a video that unlocks the next level. Event mode shows the same panel
    // without that button, and bet mode leaves the screen to the service hook.
    switch (currentMode()) {
        case GameMode::STORY_MODE:
            SetActivePanel(false, false, false, false, true, false, false);
            setActive(WatchVideoToUnlockLevelButton, true);
            break;
        case GameMode::EVENT_MODE:
            SetActivePanel(false, false, false, false, true, false, false);
            setActive(WatchVideoToUnlockLevelButton, false);
            break;
        case GameMode::BET_MODE:
            // The bet's failure screen is the one screen left.
            SetActivePanel(false, false, false, false, false, false, false);
            LevelFailBool = true;
            ServiceHooks::call(ServiceHooks::get().openBetFailedScreen);
            break;
    }
    // Continue and MoveOnWatchVideoToUnlockLvl set the scale back to 1 once a video has paid.
    runtime().time().timeScale = ZeroTime;
}

void GameManagerU::WatchVideoToUnlockLvl() {
    // Only asks for the video; its reward comes back through the kMoveOnCode receiver set in
    // receiveRewards.
    if (ZentivoAds* facade = ZentivoAds::Instance()) facade->ShowRewardedVideo(ZentivoAds::kMoveOnCode);
}

void GameManagerU::MoveOnWatchVideoToUnlockLvl() {
    // Counts the failed level as completed. It must come before nexttt raises PlayRequest::level,
    // or the next level would be stored instead of this one.
    saveProgress();
    auto& settings = runtime().settings();
    wallet::add(settings, kMoveOnCoins);
    settings.setInt(keys::IsLevelSelection1, 1);
    runtime().time().timeScale = 1;
    invoke("nexttt", kMoveOnDelay);
}

void GameManagerU::stopBus(const char* logPrefix) {
    Object* bus = playerNew.get();
    auto* vehicle = bus ? bus->get<VehicleController>() : nullptr;
    if (!vehicle) return;
    vehicle->resetVelocity();
    runtime().log().line(logPrefix + number(vehicle->brakeValue()));
}

// Frames the revive offers: false clears the screen for an offer, true brings driving back.
// isGamePlay and isPause follow, as they do in SetActivePanel.
void GameManagerU::showPlayScreens(bool driving) {
    // The briefing is left as it is.
    setActive(GamePlayPanel, driving);
    isGamePlay = driving;
    setActive(PausePanel, false);
    setActive(PausePanelBet, false);
    isPause = false;
    for (const Ref<Object>* screen : {&levelCompletePanel, &levelFailedPanel, &loadingPanel, &WatchVideoPanel})
        setActive(*screen, false);
}

void GameManagerU::ShowRevivePanel(Ref<Object> whichRevive) {
    stopBus("Brake ");
    showPlayScreens(false);
    setActive(enginePanel, false);
    setActive(whichRevive, true);
    runtime().time().timeScale = kReviveTimeScale;
}

void GameManagerU::ShowReviveAd() {
    ShowRevivePanel(timerRevivePanel);
    // Replaces the 0.0001 that ShowRevivePanel has just set, so time under this offer runs a
    // hundred times faster, though still slowly.
    runtime().time().timeScale = kTimeReviveTimeScale;
}

void GameManagerU::Yes(std::string obj) {
    stopBus(" Brake ");
    // The name of the accepted offer's panel. Reward compares it to choose what to pay, and
    // reopenOffer to find the panel to show again.
    whichObject = std::move(obj);
    // Read before the scale goes to 1 below: 0.01 under the offer from ShowReviveAd, 0.0001 under
    // one from ShowRevivePanel.
    offerTimeScale_ = runtime().time().timeScale;
    setActive(revivePanel, false);
    setActive(timerRevivePanel, false);
    setActive(restartProgress, false);
    // Time runs before the video is asked for: one that pays nothing brings
    // the offer back at its own time scale.
    runtime().time().timeScale = 1;
    // Set before the request, as in WatchVideo1, so that a refusal within the call finds it.
    awaitedVideo_ = AwaitedVideo::Revive;
    if (ZentivoAds* facade = ZentivoAds::Instance()) facade->ShowRewardedVideo(ZentivoAds::kReviveCode);
    else videoNotGranted();
}

void GameManagerU::videoNotGranted() {
    // Copied and cleared first, so one refusal is handled once. A refused refuel video needs no
    // further step here.
    const AwaitedVideo awaited = awaitedVideo_;
    awaitedVideo_ = AwaitedVideo::None;
    // The watch-video screen stays up with its loading text.
    if (awaited == AwaitedVideo::Revive) reopenOffer();
}

void GameManagerU::reopenOffer() {
    for (const Ref<Object>* offer : {&revivePanel, &timerRevivePanel, &restartProgress}) {
        // Yes has hidden all three offers, and only the one it was given comes back. If no name
        // matches, no offer opens and time keeps running at 1.
        if (!*offer || (*offer)->name() != whichObject) continue;
        setActive(*offer, true);
        runtime().time().timeScale = offerTimeScale_;
        return;
    }
}

// Declining leaves for the menu at once, without the delay of OnClickHome.
void GameManagerU::No() { menu(); }

void GameManagerU::Reward() {
    // Without a name from Yes there is no accepted offer to pay for.
    if (whichObject.empty()) return;
    auto& log = runtime().log();
    if (revivePanel && whichObject == revivePanel->name()) {
        log.line("revive");
        // The fuel goes up before Continue clears the failure, because the next update checks the
        // gauge again and would still find the tank empty.
        if (Image* gauge = fuelImage.get()) gauge->setFillAmount(gauge->fillAmount() + 1);
        Continue();
    } else if (timerRevivePanel && whichObject == timerRevivePanel->name()) {
        log.line("time");
        auto* timer = runtime().findComponent<levelTimer>();
        // Without a countdown there is no time to give: the failure stands.
        if (!timer || !timer->counts()) {
            showLevelFailed();
            return;
        }
        timer->AddTimer();
        Continue();
    } else if (restartProgress && whichObject == restartProgress->name()) {
        // This offer starts the scene over, so there is no drive to continue.
        runtime().reloadScene();
    }
}

void GameManagerU::Continue() {
    runtime().log().line("Continue fun");
    showPlayScreens(true);
    runtime().time().timeScale = 1;
    // With the failure withdrawn, checkFuelGauge watches for an empty tank again and a bet can
    // still be won.
    LevelFailBool = false;
}

// Changes only the screens: unlike Continue, it leaves the time scale and LevelFailBool as they
// are.
void GameManagerU::ContinueReviveAd() { SetActivePanel(true, false, false, false, false, false, false); }

void GameManagerU::OnClickNext() {
    showGamePlayInterstitial();
    // The ad is asked for at every press, but the way onward is taken once. After a win it goes
    // through the popup as in OnClickHome; otherwise event mode returns to the menu and the other
    // modes load the next level after a delay.
    if (!ClickNextBool) {
        ClickNextBool = true;
        if (levelSuccess) {
            MenuButton = false;
            levelSuccess = false;
            const auto& popup = ServiceHooks::get().showCrossPromotion;
            if (!popup || !popup()) continueWithoutCrossPromotion();
        } else if (currentMode() == GameMode::EVENT_MODE) {
            menu();
        } else {
            invoke("nexttt", kLeaveDelay);
        }
        runtime().log().line(" Next Clicked");
    }
    runtime().time().timeScale = 1;
}

void GameManagerU::continueWithoutCrossPromotion() {
    // In event mode Next leads to the menu just as Home does.
    if (MenuButton || currentMode() == GameMode::EVENT_MODE) LoadMenuLevel();
    else LoadNextLevel();
}

void GameManagerU::LoadNextLevel() { nexttt(); }

void GameManagerU::nexttt() {
    auto& log = runtime().log();
    log.line(" Next Clicked Invoke 1");
    // The number goes up before the load because the loaded scene reads PlayRequest::level while
    // it sets itself up. From level 29 it becomes 30 and the game scene loads; at 30 it stays and
    // the menu loads.
    if (PlayRequest::level >= kLastLevel) {
        ALLOperation = runtime().loadSceneAsync(names::MenuScene);
    } else {
        ++PlayRequest::level;
        ALLOperation = runtime().loadSceneAsync(kNextLevelScene);
    }
    log.line(" Next Clicked Invoke");
}

void GameManagerU::onTriggerEnter(Collider& other) {
    if (other.object().compareTag(names::WaterTag)) showLevelFailed();
    if (other.object().compareTag(names::PeopleTag)) showLevelFailed();
}

// ---- fuel --------------------------------------------------------------------------------

namespace {
// Share of the gauge burnt per second: going from 1 to 0 takes about 284 s at kStoryBurn and about
// 142 s at kFastBurn.
constexpr float kStoryBurn = 0.003517143f;
constexpr float kLateStoryBurn = 0.0035173518f;
constexpr float kFastBurn = 0.007034286f;
constexpr int kLastEarlyLevel = 15;
constexpr float kIdleKmh = 5;
constexpr float kLowFuel = 0.3f;
constexpr float kFullLook = 0.9f;
constexpr double kNoticeSeconds = 3;

float burnRate() {
    // Bet and event levels burn about twice as fast as story levels.
    if (currentMode() != GameMode::STORY_MODE) return kFastBurn;
    return PlayRequest::level <= kLastEarlyLevel ? kStoryBurn : kLateStoryBurn;
}
}  // namespace

void GameManagerU::burnFuel() {
    Image* gauge = fuelImage.get();
    Object* bus = playerNew.get();
    const auto* vehicle = bus ? bus->get<VehicleController>() : nullptr;
    if (!gauge || !vehicle || !PassengerTrigger::instance) return;
    // Nothing burns at 5 km/h or less, so a bus waiting at a stop uses no fuel, nor does one that
    // is refuelling.
    if (vehicle->speedKmh() <= kIdleKmh || PassengerTrigger::RefuelBool) return;
    // Scaled by the frame's time, so the burn does not depend on the frame rate.
    gauge->setFillAmount(gauge->fillAmount() - runtime().time().deltaTime * burnRate());
}

void GameManagerU::checkFuelGauge() {
    Image* gauge = fuelImage.get();
    if (!gauge) return;
    const float fuel = gauge->fillAmount();
    // RefuelMsgBool is cleared at once, so the chime and the notices come a single time and not in
    // each frame below the limit.
    if (fuel < kLowFuel && RefuelMsgBool) {
        RefuelMsgBool = false;
        if (AudioSource* chime = lowFuelSound.get()) chime->play();
        showRefuelMsg();
        showReminder();
    }
    // At 0.5 the gauge turns white; at 0.95 it is set white and then green; at 0.3 or less it
    // keeps the colour it had.
    if (fuel > kLowFuel) gauge->color = Color::white();
    if (fuel >= kFullLook) gauge->color = Color::green();
    if (fuel > kEmptyTank || LevelFailBool) return;
    if (currentMode() == GameMode::STORY_MODE) {
        // Story mode offers fuel first. The level fails only when the window is closed through
        // CloseNeedMoreFuelPopup.
        OpenNeedMoreFuelPopup();
        return;
    }
    showLevelFailed();
    // The guard above then keeps later updates from failing the level again.
    LevelFailBool = true;
}

void GameManagerU::OpenNeedMoreFuelPopup() {
    // checkFuelGauge comes here on every update while the tank stays empty, so this must bear
    // being repeated.
    setActive(NeedMoreFuelWindow, true);
    runtime().time().timeScale = ZeroTime;
}

void GameManagerU::CloseNeedMoreFuelPopup() {
    showLevelFailed();
    // Without this, checkFuelGauge would open the window again on the next update, since the tank
    // is still empty.
    LevelFailBool = true;
}

bool GameManagerU::tankEmpty() const {
    const Image* gauge = fuelImage.get();
    // A level without a gauge does not count as having an empty tank.
    return gauge && gauge->fillAmount() <= kEmptyTank;
}

// Both notices are routines of this controller, so the stopAllRoutines in videoLoadingText ends
// them too.
void GameManagerU::showRefuelMsg() { startRoutine(level::showFor(RefuelText, kNoticeSeconds)); }
void GameManagerU::showReminder() { startRoutine(level::showFor(WatchToRefuelReminder, kNoticeSeconds, true)); }

// ---- what tools can reach -------------------------------------------------------------

namespace {
Json describeLoad(const std::shared_ptr<AsyncSceneLoad>& load) {
    // No load has been started yet, which reads differently from a load at progress 0.
    if (!load) return Json();
    return Json{{"scene", load->sceneName()}, {"progress", load->progress()}, {"isDone", load->isDone()}};
}
}  // namespace

void GameManagerU::describe(Describe<GameManagerU>& d) {
    // instance and femaleTalkingBool are static and are given by plain address, the others as
    // members. Methods queued through invoke, such as ExtraCube, menu, restartss and nexttt,
    // appear here under the same names that invoke is given.
    d.field("instance", &instance)
     .field("levelsdata", &GameManagerU::levelsdata)
     .field("playerPositions", &GameManagerU::playerPositions)
     .field("playerNew", &GameManagerU::playerNew)
     .field("GamePlayPanel", &GameManagerU::GamePlayPanel)
     .field("PausePanel", &GameManagerU::PausePanel)
     .field("PausePanelBet", &GameManagerU::PausePanelBet)
     .field("WatchVideoPanel", &GameManagerU::WatchVideoPanel)
     .field("levelDescriptionPanel", &GameManagerU::levelDescriptionPanel)
     .field("levelCompletePanel", &GameManagerU::levelCompletePanel)
     .field("levelFailedPanel", &GameManagerU::levelFailedPanel)
     .field("loadingPanel", &GameManagerU::loadingPanel)
     .field("InteriorImage", &GameManagerU::InteriorImage)
     .field("triggercube", &GameManagerU::triggercube)
     .field("enginePanel", &GameManagerU::enginePanel)
     .field("Des", &GameManagerU::Des)
     .field("BusesToEnable", &GameManagerU::BusesToEnable)
     .field("HornButtons", &GameManagerU::HornButtons)
     .field("ClickNextBool", &GameManagerU::ClickNextBool)
     .field("isGamePlay", &GameManagerU::isGamePlay)
     .field("isPause", &GameManagerU::isPause)
     .field("isLevelDescription", &GameManagerU::isLevelDescription)
     .field("levelSuccess", &GameManagerU::levelSuccess)
     .field("ZeroTime", &GameManagerU::ZeroTime)
     .field("femaleTalkingBool", &femaleTalkingBool)
     .field("loading_text", &GameManagerU::loading_text)
     .field("CameraButtons", &GameManagerU::CameraButtons)
     .field("LevelFailBool", &GameManagerU::LevelFailBool)
     .field("LevelNmbr", &GameManagerU::LevelNmbr)
     .field("MissionTexts", &GameManagerU::MissionTexts)
     .field("loadMenu", &GameManagerU::loadMenu)
     .field("MenuButton", &GameManagerU::MenuButton)
     .field("engineOnOff", &GameManagerU::engineOnOff)
     .field("GareChangeSprite", &GameManagerU::GareChangeSprite)
     .field("control", &GameManagerU::control)
     .field("engineButton", &GameManagerU::engineButton)
     .field("gareButton", &GameManagerU::gareButton)
     .operation("ButtonsControl", &GameManagerU::ButtonsControl)
     .operation("SetGearValuetoReverse", &GameManagerU::SetGearValuetoReverse)
     .operation("TopResetBtn", &GameManagerU::TopResetBtn)
     .property("ALLOperation", &GameManagerU::allOperationState)
     .operation("SetActivePanel", &GameManagerU::SetActivePanel)
     .operation("showGameplay", &GameManagerU::showGameplay)
     .operation("ShowLevelDescription", &GameManagerU::ShowLevelDescription)
     .operation("showLoading", &GameManagerU::showLoading)
     .operation("watchVideo", &GameManagerU::watchVideo)
     .operation("OnClickOK", &GameManagerU::OnClickOK)
     .operation("OnClickOKk", &GameManagerU::OnClickOKk)
     .operation("OnClickPause", &GameManagerU::OnClickPause)
     .operation("showPause", &GameManagerU::showPause)
     .operation("pausee", &GameManagerU::pausee)
     .operation("OnClickResume", &GameManagerU::OnClickResume)
     .operation("TimeScale", &GameManagerU::TimeScale)
     .operation("ExtraCube", &GameManagerU::ExtraCube)
     .operation("OnClickHome", &GameManagerU::OnClickHome)
     .operation("OnClickRestart", &GameManagerU::OnClickRestart)
     .operation("restartss", &GameManagerU::restartss)
     .operation("menu", &GameManagerU::menu)
     .operation("LoadMenuLevel", &GameManagerU::LoadMenuLevel)
     .operation("LoadLevelAsync", &GameManagerU::LoadLevelAsync)
     .operation("WatchVideo1", &GameManagerU::WatchVideo1)
     .field("betSuccessPanel", &GameManagerU::betSuccessPanel)
     .field("WatchVideoToUnlockLevelButton", &GameManagerU::WatchVideoToUnlockLevelButton)
     .field("thankYouPanel", &GameManagerU::thankYouPanel)
     .field("rateuspanelNew", &GameManagerU::rateuspanelNew)
     .field("collectButton", &GameManagerU::collectButton)
     .field("Starfill1", &GameManagerU::Starfill1)
     .field("Starfill2", &GameManagerU::Starfill2)
     .field("Starfill3", &GameManagerU::Starfill3)
     .field("Starfill4", &GameManagerU::Starfill4)
     .field("Starfill5", &GameManagerU::Starfill5)
     .field("ThanksBtn", &GameManagerU::ThanksBtn)
     .field("RateUsBtn", &GameManagerU::RateUsBtn)
     .field("RateUSPanel", &GameManagerU::RateUSPanel)
     .field("revivePanel", &GameManagerU::revivePanel)
     .field("timerRevivePanel", &GameManagerU::timerRevivePanel)
     .field("restartProgress", &GameManagerU::restartProgress)
     .field("betRewardText", &GameManagerU::betRewardText)
     .field("RateUsStars", &GameManagerU::RateUsStars)
     .field("whichObject", &GameManagerU::whichObject)
     .field("storeLink", &GameManagerU::storeLink)
     .field("levelEventTokens", &GameManagerU::levelEventTokens)
     .field("fuelImage", &GameManagerU::fuelImage)
     .field("tempfuelimage", &GameManagerU::tempfuelimage)
     .field("RefuelText", &GameManagerU::RefuelText)
     .field("lowFuelSound", &GameManagerU::lowFuelSound)
     .field("WatchToRefuelReminder", &GameManagerU::WatchToRefuelReminder)
     .field("RefuelMsgBool", &GameManagerU::RefuelMsgBool)
     .field("NeedMoreFuelWindow", &GameManagerU::NeedMoreFuelWindow)
     .operation("showlevelComplete", &GameManagerU::showlevelComplete)
     .operation("showLevelFailed", &GameManagerU::showLevelFailed)
     .operation("TimeOut", &GameManagerU::TimeOut)
     .operation("CheckforPanel", &GameManagerU::CheckforPanel)
     .operation("onCollectClick", &GameManagerU::onCollectClick)
     .operation("Star1", &GameManagerU::Star1)
     .operation("Star2", &GameManagerU::Star2)
     .operation("Star3", &GameManagerU::Star3)
     .operation("Star4", &GameManagerU::Star4)
     .operation("Star5", &GameManagerU::Star5)
     .operation("ActiveStars", &GameManagerU::ActiveStars)
     .operation("Thansks", &GameManagerU::Thansks)
     .operation("RateUs", &GameManagerU::RateUs)
     .operation("ThanksFtn", &GameManagerU::ThanksFtn)
     .operation("RateFtn", &GameManagerU::RateFtn)
     .operation("Completed", &GameManagerU::Completed)
     .operation("OnClickRateUs", &GameManagerU::OnClickRateUs)
     .operation("SendLog", &GameManagerU::SendLog)
     .operation("CollectEventItem", &GameManagerU::CollectEventItem)
     .operation("WatchVideoToUnlockLvl", &GameManagerU::WatchVideoToUnlockLvl)
     .operation("MoveOnWatchVideoToUnlockLvl", &GameManagerU::MoveOnWatchVideoToUnlockLvl)
     .operation("ShowRevivePanel", &GameManagerU::ShowRevivePanel)
     .operation("ShowReviveAd", &GameManagerU::ShowReviveAd)
     .operation("Yes", &GameManagerU::Yes)
     .operation("No", &GameManagerU::No)
     .operation("Reward", &GameManagerU::Reward)
     .operation("Continue", &GameManagerU::Continue)
     .operation("ContinueReviveAd", &GameManagerU::ContinueReviveAd)
     .operation("OnClickNext", &GameManagerU::OnClickNext)
     .operation("LoadNextLevel", &GameManagerU::LoadNextLevel)
     .operation("nexttt", &GameManagerU::nexttt)
     .operation("OpenNeedMoreFuelPopup", &GameManagerU::OpenNeedMoreFuelPopup)
     .operation("CloseNeedMoreFuelPopup", &GameManagerU::CloseNeedMoreFuelPopup)
     .operation("showRefuelMsg", &GameManagerU::showRefuelMsg)
     .operation("showReminder", &GameManagerU::showReminder);
}

// Gives tools the state of the load as plain data in place of the shared handle.
Json GameManagerU::allOperationState() const { return describeLoad(ALLOperation); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(GameManagerU)
