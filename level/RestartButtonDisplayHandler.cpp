#include "level/RestartButtonDisplayHandler.h"

#include "modes/GameModeManager.h"

namespace busrun {

void RestartButtonDisplayHandler::onEnable() {
    // Without a mode manager the level plays as a story level.
    const GameModeManager* modes = GameModeManager::Instance.get();
    if (!modes || modes->m_gameMode != GameMode::BET_MODE) return;
    object().setActive(false);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(RestartButtonDisplayHandler)
