#pragma once
// The live-ops event services: the manager, long-lived from the start-up
// scene on so that it hears the remote values arrive, and the date watcher,
// created with the menu so that its start sees the values.

namespace busrun {
class Scene;
}

namespace busrun::scenes {

void addLiveOpsEvents(Scene& scene);
void addLiveOpsController(Scene& scene);
// The level's hooks into the live-ops event, once for the game.
void installLiveOpsHooks();

}  // namespace busrun::scenes
