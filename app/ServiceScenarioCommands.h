#pragma once
// The scenario runner's words for the simulated outside services: stocking
// the ad networks, the viewer in front of an ad, the app going to the
// background, and what the services recorded.
//
//   ads rewarded available|none     ads interstitial ready|none
//   ads banner loads|fails          ads appopen loads|fails|KEY=VALUE
//   ads mediation KEY=VALUE         ads watch | ads close | ads click
//   app background|foreground
//
// Expressions: ads.onscreen (none, interstitial, rewarded, appopen),
// ads.banner, ads.requests, ads.video-left, analytics.events,
// attribution.events, links.opened.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace busrun {

class Runtime;

namespace scenario {

// Throws std::invalid_argument for words it does not know.
void adsCommand(Runtime& runtime, const std::vector<std::string>& words);
void appCommand(Runtime& runtime, const std::vector<std::string>& words);
// nullopt when the name is not one of the services' expressions.
std::optional<nlohmann::json> serviceExpression(Runtime& runtime, const std::string& name);

}  // namespace scenario
}  // namespace busrun
