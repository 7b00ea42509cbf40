#include "scenes/SceneCatalog.h"

#include "level/GameManagerU.h"
#include "menu/LevelSelectionDemo.h"
#include "modes/GameModeController.h"
#include "modes/GameModeManager.h"
#include "platform/Animator.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/GameModeSetup.h"
#include "scenes/SceneHandOver.h"

namespace busrun::scenes {

void registerAll(Runtime& runtime) {
    runtime.registerScene({kStartup, kStartupIndex, {}, buildStartup});
    // The bet failure screen names the menu by its path.
    runtime.registerScene({kMenu, kMenuIndex, {"GameScenes/Menu"}, buildMenu});
    // The next-level route names the level scene in lower case.
    runtime.registerScene({kGamePlay, kGamePlayIndex, {"gameplay"}, buildGamePlay});
}

void describeAllClasses() {
    classInfoOf<GameManagerU>();
    classInfoOf<GameModeManager>();
    classInfoOf<GameModeController>();
    classInfoOf<LevelSelectionDemo>();
    classInfoOf<SceneHandOver>();
    classInfoOf<AudioSource>();
    classInfoOf<Animator>();
    classInfoOf<Shape>();
    classInfoOf<Button>();
    classInfoOf<Dropdown>();
    classInfoOf<Image>();
    classInfoOf<Scrollbar>();
    classInfoOf<Text>();
    classInfoOf<UiRect>();
}

void createLongLivedServices(Runtime& runtime) {
    if (!GameModeManager::Instance) addGameModeManager(runtime.persistentScene());
}

}  // namespace busrun::scenes
