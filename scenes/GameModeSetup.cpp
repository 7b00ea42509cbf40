/*
 * Reads the bet stakes from JSON into the GameModeManager, refusing lists that don't fit together,
 * and supplies the button operation that selects a game mode.
 */
#include "scenes/GameModeSetup.h"

#include "modes/GameModeController.h"
#include "modes/GameModeManager.h"
#include "platform/ui/Button.h"
#include "platform/Scene.h"
#include "scenes/Assets.h"
#include "scenes/TownBuilder.h"

namespace busrun::scenes {

namespace {
constexpr const char* kStakesFile = "bet_stakes.json";

// A bet's clock, in seconds.
constexpr content::Range kStakeSeconds{1, 3600};

// Each value is checked against range; the file, key and index go along to identify the entry.
// Without a range the coin limits apply, and only the times pass their own.
std::vector<int> stakeList(const nlohmann::json& doc, const char* key, content::Range range = content::kCoins) {
    const nlohmann::json& list = content::list(doc, key, std::string(kStakesFile) + ":");
    std::vector<int> values;
    for (std::size_t k = 0; k < list.size(); ++k)
        values.push_back(content::wholeValue(list[k], content::item(std::string(kStakesFile) + ": " + key, k), range));
    return values;
}
}  // namespace

GameModeManager& addGameModeManager(Scene& scene) {
    const auto doc = assets::loadJson(kStakesFile);
    auto& manager = scene.create("GameModeManager").add<GameModeManager>();
    manager.m_prices = stakeList(doc, "prices");
    manager.m_rewards = stakeList(doc, "rewards");
    manager.m_failedRewards = stakeList(doc, "failedRewards");
    manager.m_times = stakeList(doc, "times", kStakeSeconds);
    const auto n = manager.m_prices.size();
    // The lists are parallel, so their lengths must agree: four lists of 3 pass, but 4 prices with
    // 3 rewards throw.
    if (n < 3 || manager.m_rewards.size() != n || manager.m_failedRewards.size() != n || manager.m_times.size() != n)
        throw assets::ContentError("bet_stakes.json: the four lists need the same length, at least 3");
    return manager;
}

ScreenOperations::Handler selectsMode(GameModeController& controller, GameMode mode) {
    // The controller is held by reference and must outlive the handler. The mode travels as its
    // number in text form.
    return [&controller, mode](Button& b, const std::vector<std::string>&) {
        b.bind(controller, "SelectMode", {std::to_string(static_cast<int>(mode))});
    };
}

}  // namespace busrun::scenes
