// The push service's answers as the server sends them: a message of the
// stream and the registration call's answer, each read whole or refused
// with a reason, however the server wrote them.

#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/PushMessage.h"

namespace busrun {
namespace {

// Far deeper than any document of ours, and still within the stream's line cap.
constexpr std::size_t kDeep = 400000;

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(PushMessage, AMessageIsReadByMemberOrRefusedWithAReason) {
    const struct Case {
        std::string json;
        bool read;
        const char* errorHas;
    } cases[] = {
        {R"({"messageId":"m-1","from":"/topics/news","link":"https://example.org/n",
             "notification":{"title":"T","body":"B","channelId":"default"},"data":{"k":"v","n":[1,2]}})",
         true, ""},
        {"{}", true, ""},
        {R"({"data":[1,2]})", false, "\"data\" must be an object of texts"},
        {"not json", false, "must be a JSON object"},
        {"[1]", false, "must be a JSON object"},
        {R"({"data":{"k":)" + nested(kDeep) + "}}", false, "deeper than 64"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto message = parsePushMessage(c.json, error);
        const std::string what = c.json.substr(0, 60);
        EXPECT_EQ(message.has_value(), c.read) << what;
        if (!c.read) {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << what << ": " << error;
        }
    }
    std::string error;
    const auto full = parsePushMessage(cases[0].json, error);
    ASSERT_TRUE(full && full->notification);
    EXPECT_EQ(full->notification->channelId, "default");
    EXPECT_EQ(full->data.at("n"), "[1,2]");
}

TEST(PushMessage, TheRegistrationAnswerGivesItsTokenTextOnly) {
    const struct Case {
        std::string json;
        const char* token;  // nullptr: no token
    } cases[] = {
        {R"({"token":"tok-0123456789abcdef"})", "tok-0123456789abcdef"},
        {R"({"token":5})", nullptr},
        {R"({"other":"x"})", nullptr},
        {"<html>", nullptr},
        {R"({"token":"t","extra":)" + nested(kDeep) + "}", nullptr},
    };
    for (const Case& c : cases) {
        const auto token = parseRegistrationToken(c.json);
        EXPECT_EQ(token.has_value(), c.token != nullptr) << c.json.substr(0, 60);
        if (token && c.token) {
            EXPECT_EQ(*token, c.token);
        }
    }
}

}  // namespace
}  // namespace busrun
