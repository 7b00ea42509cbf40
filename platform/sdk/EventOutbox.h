#pragma once
// The events waiting for the services server, kept in an SQLite file in the
// data folder. An event is committed to the file (with the file synced to
// the disk) before anything is sent, under an id of its own that every
// resend carries, and leaves the file only when the server has acknowledged
// it: a game killed at any moment, or a server that is down, loses nothing,
// and a server that recognises the ids counts each event once.
//
// SQLite rather than an appended file: adding one event and removing an
// acknowledged batch are each one transaction, so a crash halfway through
// either leaves the file as it was before, and nothing needs compacting.
//
// The outbox holds at most its capacity; beyond it new events are refused
// and the log says so once, until there is room again.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace busrun {

class Log;

class EventOutbox {
public:
    static constexpr std::size_t kDefaultCapacity = 10000;

    struct Entry {
        std::string id;
        nlohmann::json event;  // with its "id" member
    };

    // An empty path keeps the events in memory only (they go with the run).
    EventOutbox(const std::filesystem::path& file, Log* log, std::size_t capacity = kDefaultCapacity);
    ~EventOutbox();
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    // Gives the event a new id, stores it as its "id" member and commits it.
    // Answers the id, or empty when the outbox is full or cannot be written.
    std::string add(nlohmann::json event);
    // The oldest events, at most count, oldest first. A row that does not
    // read back as an event is logged and removed.
    std::vector<Entry> oldest(std::size_t count);
    // Removes the events of these ids (acknowledged by the server).
    void remove(const std::vector<std::string>& ids);

    std::size_t size() const;
    std::size_t capacity() const { return capacity_; }
    bool isOpen() const { return db_ != nullptr; }

    // A new event id: 32 random hex digits.
    static std::string newId();

private:
    void report(const std::string& line) const;

    sqlite3* db_ = nullptr;
    Log* log_;
    std::size_t capacity_;
    std::filesystem::path file_;
    bool fullReported_ = false;
    bool failureReported_ = false;
};

}  // namespace busrun
