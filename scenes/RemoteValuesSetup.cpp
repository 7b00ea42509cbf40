/*
 * Builds the RemoteConfigInitial object with its two campaign links read from xpromo_links.json,
 * and wakes it only once both are set.
 */
#include "scenes/RemoteValuesSetup.h"

#include "platform/Object.h"
#include "platform/Scene.h"
#include "scenes/Assets.h"
#include "services/RemoteConfigInitial.h"

namespace busrun::scenes {
namespace {

constexpr const char* kCampaignLinksFile = "xpromo_links.json";

// A missing link and one that is not a text raise the same error, naming the campaign key.
std::string campaignLink(const nlohmann::json& links, const char* campaign) {
    const auto it = links.find(campaign);
    if (it == links.end() || !it->is_string())
        throw assets::ContentError(std::string(kCampaignLinksFile) + ": '" + campaign + "' must be a text");
    return it->get<std::string>();
}

}  // namespace

void addRemoteValues(Scene& scene) {
    const nlohmann::json links = assets::loadJson(kCampaignLinksFile);
    // Inactive until its links are set: it starts the services as it wakes.
    Object& object = scene.create(RemoteConfigInitial::kClassName);
    object.setActive(false);
    auto& remote = object.add<RemoteConfigInitial>();
    remote.firstCampaignLink = campaignLink(links, "VRN352");
    remote.secondCampaignLink = campaignLink(links, "VRN347");
    // A bad link throws before this point, so the object is never woken with only one link set.
    object.setActive(true);
}

}  // namespace busrun::scenes
