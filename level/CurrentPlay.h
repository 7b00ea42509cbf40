#pragma once
// What is being played: the game mode and the level number.

#include "modes/GameModeManager.h"
#include "modes/PlayRequest.h"

namespace busrun::level {

inline GameMode currentMode() {
    const GameModeManager* m = GameModeManager::Instance.get();
    return m ? m->m_gameMode : GameMode::STORY_MODE;
}

inline int currentLevel() { return PlayRequest::level; }

}  // namespace busrun::level
