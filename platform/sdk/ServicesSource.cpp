/*
 * Reads the services settings file and checks the address in it. loadServicesSource runs an
 * address through checkServicesAddress and stores it without its end slashes; an error comes back
 * with a default source. The embedded folder is never set here, so the caller has to fill it in
 * before embeddedConfigUrl gives anything.
 */
#include "platform/sdk/ServicesSource.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/JsonRead.h"
#include "platform/net/UrlText.h"
#include "platform/sdk/SettingReaders.h"

namespace busrun {
namespace {

constexpr const char* kEmbeddedConfigFile = "config.json";
constexpr const char* kAddressMember = "address";
constexpr const char* kNotificationsMember = "notifications";

}  // namespace

std::string ServicesSource::embeddedConfigUrl() const {
    if (embeddedFolder.empty()) return {};
    return fileAddress(embeddedFolder / kEmbeddedConfigFile);
}

std::string checkServicesAddress(const std::string& address) {
    const auto scheme = address.find("://");
    const std::string name = scheme == std::string::npos ? "" : address.substr(0, scheme);
    if (name != "http" && name != "https") return "the services address must begin with http:// or https://, got \"" + sdk::printable(address) + "\"";
    // "http:///x" names no host either: what follows the scheme must begin with one.
    if (address.size() == scheme + 3 || address[scheme + 3] == '/')
        return "the services address names no host: \"" + sdk::printable(address) + "\"";
    return {};
}

std::string normalisedServicesAddress(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

ServicesSourceRead loadServicesSource(const std::filesystem::path& file) {
    ServicesSourceRead read;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return read;
    // Read within the game's JSON limits: an endless or huge file, or one
    // nested deeper than any settings need, is refused with its reason.
    JsonReadFailure failure;
    const std::optional<nlohmann::json> parsed = readJsonFile(file, failure);
    if (!parsed || !parsed->is_object()) {
        // Bad syntax and a non-object share one wording; other read failures keep their own
        // message.
        read.error = (parsed || failure.syntax ? file.string() + " is not a JSON object" : failure.message) +
                     "; the services use the embedded default";
        return read;
    }
    const nlohmann::json& document = *parsed;
    if (auto it = document.find(kAddressMember); it != document.end()) {
        // The type is tested first, because get throws on a value that is not text.
        const std::string problem = it->is_string() ? checkServicesAddress(it->get<std::string>()) : "\"address\" must be text";
        if (!problem.empty()) {
            read.error = file.string() + ": " + problem + "; the services use the embedded default";
            return read;
        }
        read.source.address = normalisedServicesAddress(it->get<std::string>());
    }
    if (auto it = document.find(kNotificationsMember); it != document.end()) {
        if (!it->is_boolean()) {
            read.error = file.string() + ": \"notifications\" must be true or false; the services use the embedded default";
            // The address may already be stored; clearing the source keeps a bad file from
            // applying in part.
            read.source = {};
            return read;
        }
        read.source.notificationsAllowed = it->get<bool>();
    }
    return read;
}

}  // namespace busrun
