#pragma once
// The long-lived holder of the game mode and of the pending bet. The newest
// manager wins: a manager that arrives with a later scene replaces the one
// that survived from before, so every fresh copy starts in the story mode
// with bet index 0 and no stake.

#include <vector>

#include "modes/GameMode.h"
#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class GameModeManager : public Behaviour<GameModeManager> {
public:
    static constexpr const char* kClassName = "GameModeManager";
    static inline Ref<GameModeManager> Instance;

    GameMode m_gameMode = GameMode::STORY_MODE;
    int m_betIndex = 0;
    int m_betCash = 0;
    // Per stake (0 easy, 1 medium, 2 hard): the stake in coins, the payout of
    // a won bet, the consolation after a video on the failure screen, and
    // the time limit in whole seconds.
    std::vector<int> m_prices;
    std::vector<int> m_rewards;
    std::vector<int> m_failedRewards;
    std::vector<int> m_times;

    Event<GameMode> Entity_OnGameModeSelected;
    // Raised once per level, at the first press of the engine button.
    Event<> OnGameStated;

    int BetCash() const { return m_betCash; }
    const std::vector<int>& Prices() const { return m_prices; }
    GameMode Mode() const { return m_gameMode; }
    int BetIndex() const { return m_betIndex; }
    void SetBetIndex(int index) { m_betIndex = index; }
    void SetBetCash(int cash) { m_betCash = cash; }

    void SelectMode(int index);
    int GetReward() const;
    int GetFailedReward() const;
    int GetTime() const;
    void GiveBetReward();
    void PayForBetMode();

    void awake() override;
    void onDestroy() override;

    static void describe(Describe<GameModeManager>& d);

private:
    int at(const std::vector<int>& values, const char* what) const;
};

}  // namespace busrun
