#pragma once
// The ad services as scene content: the mediation manager with its facade,
// the forwarding object, the second-network manager and the app-open
// manager, configured from assets/ads_config.json. Each marks itself to
// live through every later scene change; a second copy goes at once.

namespace busrun {
class Scene;
}

namespace busrun::scenes {

void addAdServices(Scene& scene);

}  // namespace busrun::scenes
