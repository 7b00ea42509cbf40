// The start-up scene (build index 0). It holds the long-lived ad services
// and hands over to the menu as soon as it starts; the privacy gate
// arrives here later.

#include "platform/Scene.h"
#include "platform/Object.h"
#include "scenes/AdServicesSetup.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SceneHandOver.h"

namespace busrun::scenes {

void buildStartup(Scene& scene) {
    addAdServices(scene);
    auto& handOver = scene.create("StartUp").add<SceneHandOver>();
    handOver.nextScene = kMenu;
}

}  // namespace busrun::scenes
