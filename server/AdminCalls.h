#pragma once
// The console's calls under /admin/ (docs/liveops-admin-api.md): the
// remote values with their checks and history, the calendar of live-ops
// events, the campaigns, the pictures, a push to a topic, and what the
// games sent. The operator token is checked before any of them runs.

#include <cstdint>

#include <httplib.h>

#include "server/ServerContext.h"

namespace busrun::liveops {

class AdminCalls {
public:
    static constexpr int kDefaultStatsDays = 30;
    static constexpr int kMaxStatsDays = 3660;
    static constexpr const char* kLevelEventPrefix = "complete_level_";

    explicit AdminCalls(ServerContext& context) : c_(context) {}
    void install(httplib::Server& server);

    // "planned", "running" or "past" at that moment, as the game decides it.
    static const char* eventState(const std::string& start, const std::string& end, std::int64_t now);

private:
    void values(httplib::Response& r);
    void putValue(const httplib::Request& q, httplib::Response& r);
    void deleteValue(const httplib::Request& q, httplib::Response& r);
    void history(const httplib::Request& q, httplib::Response& r);
    void calendar(const httplib::Request& q, httplib::Response& r);
    void campaigns(httplib::Response& r);
    void pictures(httplib::Response& r);
    void store(httplib::Response& r);
    void putPicture(const httplib::Request& q, httplib::Response& r);
    void push(const httplib::Request& q, httplib::Response& r);
    void eventStats(const httplib::Request& q, httplib::Response& r);
    void funnel(httplib::Response& r);

    ServerContext& c_;
};

}  // namespace busrun::liveops
