/*
 * Forwards a mode choice to whichever manager is current at the moment of the call, or logs a line
 * when there is none.
 */
#include "modes/GameModeController.h"

#include "modes/GameModeManager.h"
#include "platform/Runtime.h"

namespace busrun {

void GameModeController::SelectMode(int index) {
    GameModeManager* manager = GameModeManager::Instance.get();
    if (!manager) {
        runtime().log().line("GameModeController: no game-mode manager to select mode " + std::to_string(index));
        return;
    }
    manager->SelectMode(index);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(GameModeController)
