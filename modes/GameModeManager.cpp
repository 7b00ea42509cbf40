/*
 * Holds the chosen mode and the pending bet, and moves the bet's coins in and out of the wallet.
 * Prices, rewards, failed rewards and times are separate lists read with the same m_betIndex, so
 * the index has to be set before a price is paid or a reward or time is asked for.
 */
#include "modes/GameModeManager.h"

#include "platform/LongLived.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {

void GameModeManager::awake() { keepNewest(Instance, *this); }

void GameModeManager::onDestroy() {
    // A replaced manager may be destroyed after its successor took over; the check keeps it from
    // clearing the successor's reference.
    if (Instance.is(this)) Instance.reset();
}

void GameModeManager::SelectMode(int index) {
    // The value is not checked: the routing decides what an unknown mode does.
    m_gameMode = static_cast<GameMode>(index);
    // Raised after the mode is stored, so a subscriber that asks Mode() already gets the new one.
    if (Entity_OnGameModeSelected.hasSubscribers()) Entity_OnGameModeSelected.raise(m_gameMode);
}

// The index is checked against the length of the list passed in, so one that fits the prices can
// still miss in the times. With three entries, index 2 reads the last one, while 3 or -1 logs the
// name given in what.
int GameModeManager::at(const std::vector<int>& values, const char* what) const {
    if (m_betIndex >= 0 && m_betIndex < static_cast<int>(values.size())) return values[static_cast<std::size_t>(m_betIndex)];
    // A stake index the scene has no entry for answers 0 rather than
    // reading past the list.
    runtime().log().line(std::string("GameModeManager: no ") + what + " for bet index " + std::to_string(m_betIndex));
    return 0;
}

int GameModeManager::GetReward() const { return at(m_rewards, "reward"); }
// Only reports the amount; unlike GiveBetReward it leaves the wallet alone.
int GameModeManager::GetFailedReward() const { return at(m_failedRewards, "failed reward"); }
int GameModeManager::GetTime() const { return at(m_times, "time"); }

void GameModeManager::GiveBetReward() {
    auto& s = runtime().settings();
    wallet::add(s, at(m_rewards, "reward"));
}

void GameModeManager::PayForBetMode() {
    // No balance check here: the stake choice checks and refuses by itself.
    auto& s = runtime().settings();
    // Widened before the minus sign, since negating the lowest int would overflow. A price of 500
    // adds -500, and a missing price adds 0.
    wallet::add(s, -static_cast<long long>(at(m_prices, "price")));
}

void GameModeManager::describe(Describe<GameModeManager>& d) {
    d.field("Instance", &Instance)
     .field("m_gameMode", &GameModeManager::m_gameMode)
     .field("m_betIndex", &GameModeManager::m_betIndex)
     .field("m_betCash", &GameModeManager::m_betCash)
     .field("m_prices", &GameModeManager::m_prices)
     .field("m_rewards", &GameModeManager::m_rewards)
     .field("m_failedRewards", &GameModeManager::m_failedRewards)
     .field("m_times", &GameModeManager::m_times)
     .property("BetCash", &GameModeManager::BetCash)
     .property("Prices", &GameModeManager::Prices)
     .property("Mode", &GameModeManager::Mode)
     .property("BetIndex", &GameModeManager::BetIndex)
     .operation("SetBetIndex", &GameModeManager::SetBetIndex)
     .operation("SetBetCash", &GameModeManager::SetBetCash)
     .operation("SelectMode", &GameModeManager::SelectMode)
     .operation("GetReward", &GameModeManager::GetReward)
     .operation("GetFailedReward", &GameModeManager::GetFailedReward)
     .operation("GetTime", &GameModeManager::GetTime)
     .operation("GiveBetReward", &GameModeManager::GiveBetReward)
     .operation("PayForBetMode", &GameModeManager::PayForBetMode);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(GameModeManager)
