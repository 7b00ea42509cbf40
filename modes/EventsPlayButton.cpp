#include "modes/EventsPlayButton.h"

#include "modes/GameModeManager.h"

#include "modes/MenuHooks.h"
#include "modes/PlayRequest.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {

void EventsPlayButton::onButtonClick() {
    // A bet is placed on its own screens, stake and route first: a bet mode
    // left standing in the menu (its tutorial closed, say) does not carry
    // into the event level, which then runs as a story level.
    if (GameModeManager* modes = GameModeManager::Instance.get(); modes && modes->m_gameMode == GameMode::BET_MODE)
        modes->m_gameMode = GameMode::STORY_MODE;
    PlayRequest::level = runtime().random().range(kFirstLevel, kLastLevel + 1);
    runtime().settings().setInt(keys::SelectedPlayer, 0);
    MenuHooks::call(MenuHooks::get().loadGamePlay);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EventsPlayButton)
