#pragma once
// The bet run in the level scene: the checkpoints of the chosen stake's
// route, one shown at a time, against a countdown that starts with the
// first press of the engine button; the failure screen with its
// consolation video. Only the bet's route counts in a bet run: the story's
// level layouts are put away. Once the run is won or lost the countdown
// stops and goes from the screen. In the story and event modes it does
// nothing.

#include <vector>

#include "level/Checkpoint.h"
#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"
#include "state/GameNames.h"

namespace busrun {

class GameModeManager;

class GameplayBetMode : public Behaviour<GameplayBetMode> {
public:
    static constexpr const char* kClassName = "GameplayBetMode";
    static constexpr int kRewardNo = 6;
    static constexpr double kEnginePanelDelay = 0.1;
    static constexpr const char* kMenuScene = names::MenuSceneAlias;
    static inline Ref<GameplayBetMode> Instance;

    Ref<Object> m_failedScreen;
    Ref<Object> m_enginePanel;
    Ref<Text> m_failedRewardText;
    std::vector<Ref<Checkpoint>> m_easyCheckpoints;
    std::vector<Ref<Checkpoint>> m_mediumCheckpoints;
    std::vector<Ref<Checkpoint>> m_hardCheckpoints;
    std::vector<Ref<Checkpoint>> m_checkpoints;
    int m_checkpointsLeft = 0;
    int m_currentCheckpoint = 0;
    Ref<Text> m_timerText;
    int m_time = 0;

    void OnGameStated();
    void OnCheckpointEntered();
    void OpenFailedScreen();
    void WatchVideo();
    void BackToMenu();
    void ShowEnginePanel();

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(Describe<GameplayBetMode>& d);

private:
    bool inBetMode() const;
    void useRouteOfStake();
    Checkpoint* checkpointAt(int index) const;
    Routine countdown();
    void VideoReward();
    void stopListeningToCheckpoints();
    void putStoryLayoutsAway();
    // The countdown stops and leaves the screen.
    void endCountdown();

    Ref<GameModeManager> modes_;
    Subscription gameStartedSubscription_;
    Subscription videoSubscription_;
    std::vector<Subscription> checkpointSubscriptions_;
    RoutineId countdown_;
};

}  // namespace busrun
