#pragma once
// One push message as the messaging service hands it to the game.

#include <map>
#include <optional>
#include <string>

namespace busrun {

struct PushNotification {
    std::string title;
    std::string body;
    // The notification channel of the device's settings; empty when the
    // sender gave none.
    std::optional<std::string> channelId;
};

struct PushMessage {
    std::optional<PushNotification> notification;
    std::string from;  // the sender
    std::string messageId;
    std::string link;  // empty when there is none
    std::map<std::string, std::string> data;
};

// A message from the JSON the services send (docs/services-protocol.md);
// nullopt with a reason in error for anything else.
std::optional<PushMessage> parsePushMessage(const std::string& json, std::string& error);

// The token of the registration call's answer, {"token": TEXT}; nullopt
// when the answer has no token text.
std::optional<std::string> parseRegistrationToken(const std::string& json);

}  // namespace busrun
