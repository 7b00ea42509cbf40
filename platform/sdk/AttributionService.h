#pragma once
// Our stand-in for the install-attribution service: events named by their
// 6-character token, with a transaction id, appended to "attribution.jsonl"
// in the data folder. A token of another length is refused, as the real
// service would drop it, and the refusal is logged without the token.
//
// The game starts the service once with its app token and environment
// (sandbox while the game is developed, production for players); a verbose
// log level makes the service log what it does. Events tracked before the
// start are kept all the same.

#include <optional>
#include <string>

#include "platform/sdk/EventJournal.h"

namespace busrun {

class Log;

class AttributionService {
public:
    static constexpr std::size_t kTokenLength = 6;

    enum class Environment { Sandbox, Production };
    enum class LogLevel { Info, Verbose };
    struct Config {
        std::string appToken;
        Environment environment = Environment::Production;
        LogLevel logLevel = LogLevel::Info;
    };

    AttributionService(EventJournal journal, Log* log) : journal_(std::move(journal)), log_(log) {}

    // Starts the service; a missing or malformed app token is reported to the
    // log and leaves it unstarted. Returns whether it started.
    bool start(const Config& config);
    // The configuration it runs with, once started.
    const std::optional<Config>& config() const { return config_; }

    // Returns whether the event was accepted.
    bool trackEvent(const std::string& token, const std::string& transactionId);
    const EventJournal& journal() const { return journal_; }
    void forwardTo(EventJournal::Forward forward) { journal_.forwardTo(std::move(forward)); }

    static const char* name(Environment environment);

private:
    void log(const std::string& line) const;

    EventJournal journal_;
    Log* log_;
    std::optional<Config> config_;
};

}  // namespace busrun
