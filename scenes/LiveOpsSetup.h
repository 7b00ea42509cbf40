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
// The event's test switch (the manager's m_Debug) and the menu's event
// test panel: off in the shipped game, on only through the debug flag.
void setEventDebug(bool on);
bool eventDebug();

}  // namespace busrun::scenes
