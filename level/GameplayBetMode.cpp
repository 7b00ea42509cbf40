/*
 * Runs the timed checkpoint run of the bet mode, from choosing its route to paying out after a
 * loss. In start() the stake picks the checkpoint list, and the mode manager's game-started event
 * later launches the countdown. Checkpoint entries and the countdown then race: the last
 * checkpoint reports completion to the level controller, and time reaching zero reports failure. A
 * lost run comes back here through a service hook, which opens the failure screen. From there a
 * rewarded video adds the consolation coins to the wallet and returns to the menu.
 */
#include "level/GameplayBetMode.h"

#include <algorithm>

#include "ads/TarvikAdsManager.h"
#include "level/GameManagerU.h"
#include "level/ServiceHooks.h"
#include "level/ShowHide.h"
#include "modes/GameModeManager.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {


// ---- life cycle ---------------------------------------------------------------------

void GameplayBetMode::awake() {
    Instance = Ref<GameplayBetMode>(this);
    // The level controller opens the failure screen of a lost bet through
    // this hook. It goes to whichever bet component is current, so it stays
    // valid from level to level; one that a tool put in place is left alone.
    auto& failedScreen = ServiceHooks::get().openBetFailedScreen;
    if (!failedScreen)
        failedScreen = [] {
            if (GameplayBetMode* bet = Instance.get()) bet->OpenFailedScreen();
        };
    GameModeManager* modes = GameModeManager::Instance.get();
    // Without a manager the countdown has no event to start it, and modes_ stays empty, so time
    // and consolation both read as 0.
    if (!modes) return;
    modes_ = Ref<GameModeManager>(modes);
    gameStartedSubscription_ = modes->OnGameStated.subscribe([this] { OnGameStated(); });
}

void GameplayBetMode::onEnable() {
    videoSubscription_ = TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { VideoReward(); });
}

// The video subscription lasts only while the component is enabled, so a video completed after
// this pays nothing here.
void GameplayBetMode::onDisable() {
    videoSubscription_.reset();
    // The manager outlives the level: it must not call back into it.
    gameStartedSubscription_.reset();
}

void GameplayBetMode::onDestroy() {
    stopListeningToCheckpoints();
    // Cleared only if it still points here, so a newer component that has taken over Instance in
    // its own awake() keeps it.
    if (Instance.is(this)) Instance.reset();
}

bool GameplayBetMode::inBetMode() const {
    const GameModeManager* modes = GameModeManager::Instance.get();
    return modes && modes->m_gameMode == GameMode::BET_MODE;
}

void GameplayBetMode::start() {
    if (!inBetMode()) return;
    putStoryLayoutsAway();
    invoke("ShowEnginePanel", kEnginePanelDelay);
    useRouteOfStake();
    // Counted after the route is chosen, because useRouteOfStake() may replace the whole list.
    m_checkpointsLeft = static_cast<int>(m_checkpoints.size());
    if (m_checkpoints.empty()) {
        runtime().log().line("The bet run has no checkpoints for this stake.");
        return;
    }
    // Only the first checkpoint is shown here; OnCheckpointEntered() shows each following one in
    // turn.
    if (Checkpoint* first = checkpointAt(0)) first->object().setActive(true);
    for (const Ref<Checkpoint>& c : m_checkpoints)
        if (Checkpoint* checkpoint = c.get())
            checkpointSubscriptions_.push_back(checkpoint->Entity_OnPlayerEnter.subscribe([this] { OnCheckpointEntered(); }));
}

void GameplayBetMode::ShowEnginePanel() { setActive(m_enginePanel, true); }

// Their stops, pumps, cameras and hazards belong to the story levels.
void GameplayBetMode::putStoryLayoutsAway() {
    const GameManagerU* level = GameManagerU::instance.get();
    Object* layouts = level ? level->levelsdata.get() : nullptr;
    if (!layouts) return;
    for (std::size_t k = 0; k < layouts->childCount(); ++k) layouts->child(k)->setActive(false);
}

// However the run ended, its countdown ends with it.
void GameplayBetMode::update() {
    const GameManagerU* level = GameManagerU::instance.get();
    // The controller's result flags are polled, which also catches a run that ended for a reason
    // other than the checkpoints or the clock. Once countdown_ is cleared the test fails, so this
    // acts once per countdown.
    if (countdown_ && level && (level->levelSuccess || level->LevelFailBool)) endCountdown();
}

// May be called again after the countdown has ended; it then just hides the timer text.
void GameplayBetMode::endCountdown() {
    if (countdown_) stopRoutine(countdown_);
    countdown_ = {};
    if (Text* timer = m_timerText.get()) timer->object().setActive(false);
}

void GameplayBetMode::useRouteOfStake() {
    const GameModeManager* modes = GameModeManager::Instance.get();
    // Without a manager the index becomes -1 and takes the default branch, as an unlisted stake
    // does.
    switch (modes ? modes->m_betIndex : -1) {
        case 0: m_checkpoints = m_easyCheckpoints; break;
        case 1: m_checkpoints = m_mediumCheckpoints; break;
        case 2: m_checkpoints = m_hardCheckpoints; break;
        default: break;  // the route the scene set stays
    }
}

Checkpoint* GameplayBetMode::checkpointAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_checkpoints.size())) return nullptr;
    return m_checkpoints[static_cast<std::size_t>(index)].get();
}

void GameplayBetMode::stopListeningToCheckpoints() {
    checkpointSubscriptions_.clear();
}

// ---- the run --------------------------------------------------------------------------

void GameplayBetMode::OnCheckpointEntered() {
    // The event does not say which checkpoint was entered, so progress is purely a count. With
    // three checkpoints and the index starting at 0, the entries leave 2, 1 and 0 to go while the
    // index moves to 1, 2 and stays at 2.
    --m_checkpointsLeft;
    const int last = static_cast<int>(m_checkpoints.size()) - 1;
    // For an empty route last is -1; raising the upper bound to 0 keeps it from falling below the
    // lower one, which std::clamp does not allow.
    m_currentCheckpoint = std::clamp(m_currentCheckpoint + 1, 0, std::max(last, 0));
    // At the last checkpoint this is the one just passed, which then goes.
    if (Checkpoint* next = checkpointAt(m_currentCheckpoint)) next->object().setActive(true);
    if (m_checkpointsLeft > 0) return;
    // The clock stops before completion is reported, so it cannot fail a run that has just been
    // won.
    endCountdown();
    if (GameManagerU* level = GameManagerU::instance.get()) level->showlevelComplete();
}

void GameplayBetMode::OnGameStated() {
    if (!inBetMode()) return;
    countdown_ = startRoutine(countdown());
}

// Shows the remaining time, then waits a second and counts down. A time of 3 shows 3, 2, 1 and 0
// with three waits between them, and the run fails as 0 appears. A starting time of 0 fails
// without any wait.
Routine GameplayBetMode::countdown() {
    if (Text* timer = m_timerText.get()) timer->object().setActive(true);
    m_time = modes_ ? modes_->GetTime() : 0;
    while (true) {
        if (Text* timer = m_timerText.get()) timer->text = "Time: " + std::to_string(m_time) + "s";
        if (m_time <= 0) break;
        co_await WaitSeconds{1};
        --m_time;
    }
    countdown_ = {};  // this routine ends here: nothing to stop
    endCountdown();
    if (GameManagerU* level = GameManagerU::instance.get()) level->showLevelFailed();
}

// ---- the failure screen ------------------------------------------------------------------

void GameplayBetMode::OpenFailedScreen() {
    endCountdown();
    setActive(m_failedScreen, true);
    const int consolation = modes_ ? modes_->GetFailedReward() : 0;
    if (Text* text = m_failedRewardText.get()) text->text = "Get " + std::to_string(consolation) + " coins";
}

void GameplayBetMode::WatchVideo() {
    // Marks the coming video as the one for this consolation. It is set before the ad is
    // requested, so the mark is already there when the completion event arrives.
    runtime().settings().setInt(keys::RewardNo, kRewardNo);
    if (TarvikAdsManager* ads = TarvikAdsManager::instance.get()) ads->showRewardedVideoAd();
}

void GameplayBetMode::VideoReward() {
    auto& s = runtime().settings();
    // The completion event is not tied to one request, so videos asked for elsewhere are told
    // apart by the saved number.
    if (s.getInt(keys::RewardNo) != kRewardNo) return;
    // Clearing the mark first makes one request pay at most once.
    s.setInt(keys::RewardNo, 0);
    runtime().log().line("MAIN MENU");
    // Read from the same source as the amount shown on the failure screen, so the two agree.
    const int consolation = modes_ ? modes_->GetFailedReward() : 0;
    wallet::add(s, consolation);
    BackToMenu();
}

void GameplayBetMode::BackToMenu() { runtime().loadScene(kMenuScene); }

// The subscriptions, the countdown handle and modes_ are left out: they are live state set up
// while the level runs. VideoReward is not listed either, as it is reached through the ad event.
void GameplayBetMode::describe(Describe<GameplayBetMode>& d) {
    d.field("Instance", &Instance)
     .field("m_failedScreen", &GameplayBetMode::m_failedScreen)
     .field("m_enginePanel", &GameplayBetMode::m_enginePanel)
     .field("m_failedRewardText", &GameplayBetMode::m_failedRewardText)
     .field("m_easyCheckpoints", &GameplayBetMode::m_easyCheckpoints)
     .field("m_mediumCheckpoints", &GameplayBetMode::m_mediumCheckpoints)
     .field("m_hardCheckpoints", &GameplayBetMode::m_hardCheckpoints)
     .field("m_checkpoints", &GameplayBetMode::m_checkpoints)
     .field("m_checkpointsLeft", &GameplayBetMode::m_checkpointsLeft)
     .field("m_currentCheckpoint", &GameplayBetMode::m_currentCheckpoint)
     .field("m_timerText", &GameplayBetMode::m_timerText)
     .field("m_time", &GameplayBetMode::m_time)
     .operation("OnGameStated", &GameplayBetMode::OnGameStated)
     .operation("OnCheckpointEntered", &GameplayBetMode::OnCheckpointEntered)
     .operation("OpenFailedScreen", &GameplayBetMode::OpenFailedScreen)
     .operation("WatchVideo", &GameplayBetMode::WatchVideo)
     .operation("BackToMenu", &GameplayBetMode::BackToMenu)
     .operation("ShowEnginePanel", &GameplayBetMode::ShowEnginePanel);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(GameplayBetMode)
