/*
 * Gates and records attribution events. trackEvent() checks only the token's length and appends
 * what passes to the journal, whether or not start() has succeeded. start() fixes the
 * configuration once, and that configuration decides whether accepted events are also logged.
 */
#include "platform/sdk/AttributionService.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace busrun {
namespace {

constexpr const char* kLogPrefix = "attribution: ";

// The lambda takes unsigned char because std::isalnum is undefined for a negative char, which a
// non-ASCII byte can be.
bool wellFormedAppToken(const std::string& token) {
    return !token.empty() && std::all_of(token.begin(), token.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

const char* AttributionService::name(Environment environment) {
    return environment == Environment::Sandbox ? "sandbox" : "production";
}

void AttributionService::log(const std::string& line) const {
    if (log_) log_->line(kLogPrefix + line);
}

bool AttributionService::start(const Config& config) {
    if (config_) {
        log("already started; the second start is ignored");
        return false;
    }
    // A refusal leaves config_ empty, so a later start() with a well-formed token can still
    // succeed.
    if (!wellFormedAppToken(config.appToken)) {
        log("the app token \"" + config.appToken + "\" is not an alphanumeric token; the service does not start");
        return false;
    }
    config_ = config;
    if (config.logLevel == LogLevel::Verbose)
        log(std::string("started in the ") + name(config.environment) + " environment, log level verbose");
    return true;
}

bool AttributionService::trackEvent(const std::string& token, const std::string& transactionId) {
    // The length is in bytes: "abc123" passes, "abc12" is dropped and never reaches the journal.
    if (token.size() != kTokenLength) {
        if (log_) log_->line("Attribution event \"" + transactionId + "\" dropped: its token is not 6 characters.");
        return false;
    }
    journal_.append({{"token", token}, {"transactionId", transactionId}});
    if (config_ && config_->logLevel == LogLevel::Verbose) log("event " + token + " tracked (" + transactionId + ")");
    return true;
}

}  // namespace busrun
