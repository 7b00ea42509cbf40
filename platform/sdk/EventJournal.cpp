/*
 * Keeps each record in memory, hands it to the forwarder if one is set, then appends it to the
 * file when there is one.
 */
#include "platform/sdk/EventJournal.h"

#include <fstream>

#include "platform/Log.h"

namespace busrun {

EventJournal::EventJournal(std::filesystem::path file, Log* log) : file_(std::move(file)), log_(log) {}

void EventJournal::append(nlohmann::json record) {
    // The text is made first because the move below empties record.
    const std::string line = record.dump();
    records_.push_back(std::move(record));
    if (forward_) forward_(records_.back());
    if (file_.empty()) return;
    std::ofstream out(file_, std::ios::app);
    if (out) out << line << '\n';
    if (out.good() || failureReported_) return;
    failureReported_ = true;
    if (log_) log_->line("Cannot write " + file_.string() + "; events are kept in memory only.");
}

}  // namespace busrun
