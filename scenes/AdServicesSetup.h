#pragma once
// The ad services as scene content: the mediation manager with its facade,
// the forwarding object, the second-network manager and the app-open
// manager, configured from assets/ads_config.json. Each marks itself to
// live through every later scene change; a second copy goes at once.

#include <string>
#include <vector>

namespace busrun {
class Scene;
}

namespace busrun::scenes {

void addAdServices(Scene& scene);

// The 6-character attribution tokens configured for events (transaction
// ids such as "complete_level_1"), in order; a content error when one is
// missing.
std::vector<std::string> attributionTokens(const std::vector<std::string>& events);

}  // namespace busrun::scenes
