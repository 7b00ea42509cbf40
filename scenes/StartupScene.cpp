// The start-up scene (build index 0). For now it holds no services and
// shows nothing: it hands over to the menu as soon as it starts. The
// privacy gate and the long-lived services arrive here later.

#include "platform/Scene.h"
#include "platform/Object.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SceneHandOver.h"

namespace busrun::scenes {

void buildStartup(Scene& scene) {
    auto& handOver = scene.create("StartUp").add<SceneHandOver>();
    handOver.nextScene = kMenu;
}

}  // namespace busrun::scenes
