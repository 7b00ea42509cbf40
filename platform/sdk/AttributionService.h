#pragma once
// Our stand-in for the install-attribution service: events named by their
// 6-character token, with a transaction id, appended to "attribution.jsonl"
// in the data folder. A token of another length is refused, as the real
// service would drop it, and the refusal is logged without the token.

#include <string>

#include "platform/sdk/EventJournal.h"

namespace busrun {

class Log;

class AttributionService {
public:
    static constexpr std::size_t kTokenLength = 6;

    AttributionService(EventJournal journal, Log* log) : journal_(std::move(journal)), log_(log) {}

    // Returns whether the event was accepted.
    bool trackEvent(const std::string& token, const std::string& transactionId);
    const EventJournal& journal() const { return journal_; }

private:
    EventJournal journal_;
    Log* log_;
};

}  // namespace busrun
