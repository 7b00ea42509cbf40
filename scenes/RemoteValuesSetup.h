#pragma once
// The long-lived remote values and push messages of the start-up scene.

namespace busrun {
class Scene;
}

namespace busrun::scenes {

// RemoteConfigInitial with the campaign links of assets/xpromo_links.json;
// it brings the services up as it wakes.
void addRemoteValues(Scene& scene);

}  // namespace busrun::scenes
