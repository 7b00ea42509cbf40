#pragma once
// The game's calls under /v1/ (docs/services-protocol.md): the remote
// values, push registration and topics, the message stream, and the event
// batches, stored once per event id.

#include <httplib.h>

#include "server/ServerContext.h"

namespace busrun::liveops {

class DeviceCalls {
public:
    static constexpr std::size_t kMaxTopic = 200;
    static constexpr std::size_t kEventIdLength = 32;
    // Messages a reconnecting stream is sent of those it missed, at most.
    static constexpr int kMaxResent = 100;

    explicit DeviceCalls(ServerContext& context) : c_(context) {}
    void install(httplib::Server& server);

    // A message as one event of the stream: "id:", "event:", "data:".
    static std::string streamEvent(std::int64_t id, const std::string& json);

private:
    void config(const httplib::Request& q, httplib::Response& r);
    void registerDevice(const httplib::Request& q, httplib::Response& r);
    void subscribe(const httplib::Request& q, httplib::Response& r);
    void stream(const httplib::Request& q, httplib::Response& r);
    void events(const httplib::Request& q, httplib::Response& r);

    ServerContext& c_;
};

}  // namespace busrun::liveops
