#pragma once
// The seasonal event in the menu: the day's rounds (the first free, the
// second for a rewarded video, then the third state, which grants rounds
// from its button), the event screens filled and wired, rounds started as
// random event levels, collected points turned into progress and prizes,
// and the event wrapped up once after it has ended.

#include <functional>
#include <memory>
#include <string>

#include "modes/EventUIExtraRoundPopup.h"
#include "modes/EventUIGameModeSelection.h"
#include "modes/EventUIProgresBar.h"
#include "modes/EventUIStart.h"
#include "modes/EventUIStepCompleted.h"
#include "modes/EventUIUnlockItems.h"
#include "modes/GameModeController.h"
#include "modes/LiveOpsEvent.h"
#include "modes/RoundState.h"
#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class DailyRewardManager;
class LiveOpsEventsManager;

class EventManager : public Behaviour<EventManager> {
public:
    static constexpr const char* kClassName = "EventManager";
    using RoundState = busrun::RoundState;
    static inline Ref<EventManager> instance;

    static constexpr int kFirstLevel = 3;
    static constexpr int kLastLevel = 30;
    static constexpr int kLastStep = 3;
    // The test aids' points.
    static constexpr int kTestPointsMin = 25;
    static constexpr int kTestPointsMax = 99;
    static constexpr int kDebugPoints = 500;

    RoundState m_roundState = RoundState::Free;
    LiveOpsEvent m_currentEvent;
    static constexpr const char* CURRENT_PROGRESS_POINTS = "PROGRESS_POINTS";
    static constexpr const char* FIRST_SESION = "FIRST_SESION";
    static constexpr const char* FIRST_TRY_OF_DAY = "FIRST_TRY_OF_DAY";
    static constexpr const char* SECOND_TRY_OF_DAY = "SECOND_TRY_OF_DAY";
    static constexpr const char* LAST_PLAY_TO_EVENT_GAME = "LAST_PLAY_TO_EVENT_GAME";
    Ref<EventUIStart> m_Start;
    Ref<EventUIGameModeSelection> m_ModeSelection;
    Ref<EventUIExtraRoundPopup> m_RoundPopup;
    Ref<EventUIProgresBar> m_ProgresBar;
    Ref<EventUIStepCompleted> m_StepCompleted;
    Ref<GameModeController> m_StartGameMode;
    Ref<EventUIUnlockItems> m_UnlockItems;
    Ref<DailyRewardManager> m_DailyManager;
    // The address fetched for the event picture's address (a picture
    // shipped with the game has no scheme); as given when not set.
    std::function<std::string(const std::string&)> pictureAddress;

    void PrepareEventManager();
    void InitUI();
    void InitEvents();
    void UninitEvents();
    void ShowStartPopup();
    void ShowProgressBar();
    void ShowRoundPopup();
    void ShowRemainingItems();
    void UpdateProgressBar(int points);
    void GetPoints();
    void GetPointsDebug();

    void PlayGame();
    void ApproveRound();
    void ShowAds();
    void RewardIsComplete();
    void PayExtraRound();
    void PrizeRewarded(int step, const Prize& prize);
    void CountedProgres();
    void DownloadTexture(const std::string& url);

    // Whether the event runs now: marked started here and its end date not
    // passed (the daily reward's extra coins open the start popup then).
    bool EventRunning() const;

    void awake() override;
    void start() override;
    void onDestroy() override;
    unsigned framePhases() const override { return 0; }
    static void describe(Describe<EventManager>& d);

private:
    LiveOpsEventsManager* liveOps() const;
    void checkNewDay();
    void decideRoundState();
    void wrapUp();
    int threshold(const std::string& text) const;
    int stepThreshold(int step) const;
    void GetBusEventSkin();
    void showPicture(std::shared_ptr<const Picture> picture);
    void log(const std::string& line) const;
    int roundStateNumber() const { return static_cast<int>(m_roundState); }

    Subscription playScene_, start_, free_, ads_, pay_, prize_, continue_, closeBar_, video_;
};

}  // namespace busrun
