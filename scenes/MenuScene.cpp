// The menu scene (build index 1). So far it holds the game-mode manager and
// a title; the menu's panels, level grid and store come later.

#include "modes/GameModeController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "scenes/GameModeSetup.h"
#include "scenes/BetModeBuilder.h"
#include "scenes/DailyRewardBuilder.h"
#include "scenes/SceneCatalog.h"
#include "scenes/StoreBuilder.h"
#include "scenes/UiFactory.h"

namespace busrun::scenes {

void buildMenu(Scene& scene) {
    addGameModeManager(scene);
    Object& canvas = scene.create("Canvas");
    canvas.add<GameModeController>();
    Object& main = ui::panel(canvas, "MainMenuPanel");
    ui::label(main, "Title", "Bus Run", {0.5f, 0.8f, 0, 0, 600, 90}, 64);
    ui::label(main, "Notice", "The main menu is being built.", {0.5f, 0.5f, 0, 0, 700, 50});
    buildStore(scene);
    buildDailyRewards(scene);
    buildBetMenu(scene);
}

}  // namespace busrun::scenes
