#include "scenes/GameModeSetup.h"

#include "modes/GameModeController.h"
#include "modes/GameModeManager.h"
#include "platform/ui/Button.h"
#include "platform/Scene.h"
#include "scenes/Assets.h"

namespace busrun::scenes {

namespace {
std::vector<int> stakeList(const nlohmann::json& doc, const char* key) {
    if (!doc.contains(key) || !doc[key].is_array()) throw assets::ContentError(std::string("bet_stakes.json: '") + key + "' must be a list of whole numbers");
    std::vector<int> values;
    for (const auto& v : doc[key]) {
        if (!v.is_number_integer()) throw assets::ContentError(std::string("bet_stakes.json: '") + key + "' must be a list of whole numbers");
        values.push_back(v.get<int>());
    }
    return values;
}
}  // namespace

GameModeManager& addGameModeManager(Scene& scene) {
    const auto doc = assets::loadJson("bet_stakes.json");
    auto& manager = scene.create("GameModeManager").add<GameModeManager>();
    manager.m_prices = stakeList(doc, "prices");
    manager.m_rewards = stakeList(doc, "rewards");
    manager.m_failedRewards = stakeList(doc, "failedRewards");
    manager.m_times = stakeList(doc, "times");
    const auto n = manager.m_prices.size();
    if (n < 3 || manager.m_rewards.size() != n || manager.m_failedRewards.size() != n || manager.m_times.size() != n)
        throw assets::ContentError("bet_stakes.json: the four lists need the same length, at least 3");
    return manager;
}

ScreenOperations::Handler selectsMode(GameModeController& controller, GameMode mode) {
    return [&controller, mode](Button& b, const std::vector<std::string>&) {
        b.bind(controller, "SelectMode", {std::to_string(static_cast<int>(mode))});
    };
}

}  // namespace busrun::scenes
