#pragma once
// An append-only journal of service events: every record is kept in memory
// and, when the journal has a file, appended to it as one line of JSON, so a
// crash loses nothing that was recorded. A file that cannot be written is
// reported once to the log; the records stay in memory. Each record can
// also be handed on as it is appended (to the outbox of the services
// server).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace busrun {

class Log;

class EventJournal {
public:
    // An empty path keeps the records in memory only.
    EventJournal(std::filesystem::path file, Log* log);

    using Forward = std::function<void(const nlohmann::json&)>;

    // Throws, before anything is kept, for a record that is not valid UTF-8.
    void append(nlohmann::json record);
    void forwardTo(Forward forward) { forward_ = std::move(forward); }
    const std::vector<nlohmann::json>& records() const { return records_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    Log* log_;
    bool failureReported_ = false;
    std::vector<nlohmann::json> records_;
    Forward forward_;
};

}  // namespace busrun
