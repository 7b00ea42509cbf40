/*
 * Turns JSON text from the services into a push message or a registration token. Both parsers read
 * through readJson() and then pick members by name. Optional members of the wrong type count as
 * absent, but a text that is no object, or a "data" member that is no object, refuses the whole
 * message.
 */
#include "platform/sdk/PushMessage.h"

#include <nlohmann/json.hpp>

#include "platform/JsonRead.h"

namespace busrun {
namespace {

std::string textMember(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

std::optional<PushMessage> parsePushMessage(const std::string& json, std::string& error) {
    // Read with the game's limits: a message nested deeper than any of ours
    // is refused here, before its data is turned back into text.
    JsonReadFailure failure;
    const std::optional<nlohmann::json> read = readJson(json, "the push message", failure);
    if (!read || !read->is_object()) {
        // Bad syntax and a valid non-object such as [1] share one text; other read failures, such
        // as a broken limit, keep the reader's own message.
        error = read || failure.syntax ? "a push message must be a JSON object" : failure.message;
        return std::nullopt;
    }
    const nlohmann::json& document = *read;
    PushMessage message;
    message.from = textMember(document, "from");
    message.messageId = textMember(document, "messageId");
    message.link = textMember(document, "link");
    if (auto it = document.find("notification"); it != document.end() && it->is_object()) {
        PushNotification n;
        n.title = textMember(*it, "title");
        n.body = textMember(*it, "body");
        if (auto channel = it->find("channelId"); channel != it->end() && channel->is_string())
            n.channelId = channel->get<std::string>();
        message.notification = n;
    }
    if (auto it = document.find("data"); it != document.end()) {
        if (!it->is_object()) {
            error = "a push message's \"data\" must be an object of texts";
            return std::nullopt;
        }
        // Values that are not texts are kept as their JSON text: 5 becomes "5", true becomes
        // "true" and null becomes "null".
        for (const auto& [key, value] : it->items())
            message.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return message;
}

// An empty "token" text is returned as an empty string, not nullopt, so the caller has to check
// for it as well.
std::optional<std::string> parseRegistrationToken(const std::string& json) {
    JsonReadFailure failure;
    const std::optional<nlohmann::json> answer = readJson(json, "the registration answer", failure);
    if (!answer || !answer->is_object()) return std::nullopt;
    const auto it = answer->find("token");
    if (it == answer->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace busrun
