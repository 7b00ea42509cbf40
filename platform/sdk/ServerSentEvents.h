#pragma once
// Reads a server-sent-events stream as its bytes arrive, in chunks cut
// anywhere: lines end in LF, CR LF or CR; "field: value" lines build an
// event and an empty line hands it over; lines beginning with ':' are
// comments (the server's keep-alives).

#include <functional>
#include <optional>
#include <string>

namespace busrun {

struct ServerSentEvent {
    std::string type = "message";
    std::string data;  // the data lines joined with LF
    std::string id;    // the last id seen on the stream, carried on
};

class ServerSentEvents {
public:
    // A line this long without an end is no stream of ours.
    static constexpr std::size_t kMaxLine = 1024 * 1024;

    // Hands each complete event to emit; false when the stream broke the line cap.
    bool feed(const std::string& bytes, const std::function<void(const ServerSentEvent&)>& emit);
    // A new connection: a half-read event is dropped, the last id kept.
    void restart();

    const std::string& lastId() const { return lastId_; }
    // The reconnection time the server asked for, in milliseconds.
    std::optional<long> retryMilliseconds() const { return retry_; }

private:
    void line(const std::string& text, const std::function<void(const ServerSentEvent&)>& emit);

    std::string partial_;
    bool afterCarriageReturn_ = false;
    std::string type_;
    std::string data_;
    bool hasData_ = false;
    std::string lastId_;
    std::optional<long> retry_;
};

}  // namespace busrun
