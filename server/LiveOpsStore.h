#pragma once
// The live-ops server's state in one SQLite file: the remote values and
// every value each key had, the push registrations and their topics, the
// messages sent to topics, the events the games uploaded (once per id),
// and the server's own settings (the operator token's hash). Safe to use
// from the server's threads: one connection under one lock.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace busrun::liveops {

class LiveOpsStore {
public:
    struct Value {
        std::string value;
        std::string updated;
    };
    struct HistoryEntry {
        std::optional<std::string> value;  // none: the key was removed
        std::string at;
    };
    struct Message {
        std::int64_t id = 0;
        std::string topic;
        std::string json;
    };
    struct StoredEvent {
        std::string id;
        std::string device;  // the player: its installation id, else its address
        std::string service;
        std::string name;
        std::string day;  // YYYY-MM-DD
        std::string body;
    };
    struct Count {
        std::string name;
        long long count = 0;
    };

    explicit LiveOpsStore(const std::filesystem::path& file);
    ~LiveOpsStore();
    LiveOpsStore(const LiveOpsStore&) = delete;
    LiveOpsStore& operator=(const LiveOpsStore&) = delete;

    // Remote values.
    std::map<std::string, Value> values() const;
    std::optional<std::string> value(const std::string& key) const;
    void setValue(const std::string& key, const std::string& text, const std::string& at);
    bool removeValue(const std::string& key, const std::string& at);
    std::vector<HistoryEntry> history(const std::string& key) const;
    bool hasAnyValueEver() const;

    // Push.
    void addRegistration(const std::string& token, const std::string& platform, const std::string& at);
    bool isRegistered(const std::string& token) const;
    void subscribe(const std::string& token, const std::string& topic);
    std::set<std::string> tokensOf(const std::string& topic) const;
    std::int64_t addMessage(const std::string& topic, const std::string& json, const std::string& at);
    // Messages after the id to the topics of the token, oldest first, at most limit.
    std::vector<Message> messagesAfter(std::int64_t id, const std::string& token, int limit) const;

    // Events: true when the id was new and the event stored.
    bool addEvent(const StoredEvent& event, const std::string& receivedAt);
    // Per name over the days from firstDay on, most first; per day, oldest first.
    std::vector<Count> eventsByName(const std::string& firstDay) const;
    std::vector<Count> eventsByDay(const std::string& firstDay) const;
    // For each name with the prefix, how many different devices sent it.
    std::vector<Count> devicesPerName(const std::string& prefix) const;
    long long eventCount() const;

    // The server's own settings.
    std::optional<std::string> setting(const std::string& name) const;
    void setSetting(const std::string& name, const std::string& text);

private:
    void exec(const char* sql) const;

    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
};

}  // namespace busrun::liveops
