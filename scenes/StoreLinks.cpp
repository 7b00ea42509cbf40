/*
 * Reads the link settings, checks each one and joins them into the three finished page addresses,
 * so a bad setting raises an error before any link is handed out.
 */
#include "scenes/StoreLinks.h"

#include "platform/net/UrlText.h"
#include "scenes/Assets.h"

namespace busrun::scenes {
namespace {

constexpr const char* kFile = "store_links.json";
constexpr const char* kDeveloperPath = "/apps/dev";
constexpr const char* kListingPath = "/apps/details";
constexpr const char* kSecureScheme = "https://";

// A missing key, a value that is not a string and an empty string all raise the same error.
std::string text(const nlohmann::json& settings, const char* key) {
    const auto it = settings.find(key);
    if (it == settings.end() || !it->is_string() || it->get<std::string>().empty())
        throw assets::ContentError(std::string(kFile) + ": '" + key + "' must be a text that is not empty");
    return it->get<std::string>();
}

std::string securePage(const nlohmann::json& settings, const char* key) {
    std::string page = text(settings, key);
    if (page.rfind(kSecureScheme, 0) != 0)
        throw assets::ContentError(std::string(kFile) + ": '" + key + "' must begin with " + kSecureScheme);
    return page;
}

}  // namespace

StoreLinks storeLinks() {
    const nlohmann::json settings = assets::loadJson(kFile);
    // Trailing slashes go because the paths begin with one. The loop cannot empty the host, as the
    // checked scheme holds other characters.
    std::string host = securePage(settings, "storeHost");
    while (host.back() == '/') host.pop_back();
    StoreLinks links;
    // Only the values are percent-encoded; the path and the key names are joined as written.
    links.developerPage = host + kDeveloperPath + "?id=" + percentEncoded(text(settings, "developerId"));
    links.listingPage = host + kListingPath + "?id=" + percentEncoded(text(settings, "packageName")) +
                        "&hl=" + percentEncoded(text(settings, "language"));
    links.privacyPage = securePage(settings, "privacyPage");
    return links;
}

}  // namespace busrun::scenes
