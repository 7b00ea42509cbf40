#include "platform/sdk/PushMessage.h"

#include <nlohmann/json.hpp>

namespace busrun {
namespace {

std::string textMember(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

std::optional<PushMessage> parsePushMessage(const std::string& json, std::string& error) {
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "a push message must be a JSON object";
        return std::nullopt;
    }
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
        for (const auto& [key, value] : it->items())
            message.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return message;
}

}  // namespace busrun
