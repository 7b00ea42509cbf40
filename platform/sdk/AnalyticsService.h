#pragma once
// Our stand-in for the analytics service: named events with ordered text
// parameters, appended to "analytics.jsonl" in the data folder.

#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/EventJournal.h"

namespace busrun {

class AnalyticsService {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    explicit AnalyticsService(EventJournal journal) : journal_(std::move(journal)) {}

    void logEvent(const std::string& name, const Parameters& parameters = {});
    // A game-design event (progress through the game), kept apart from the
    // named events.
    void logDesignEvent(const std::string& name);
    const EventJournal& journal() const { return journal_; }
    // Every event, as recorded, also goes to forward.
    void forwardTo(EventJournal::Forward forward) { journal_.forwardTo(std::move(forward)); }

private:
    EventJournal journal_;
};

}  // namespace busrun
