#pragma once
// The open message streams, each of one device's token: a message sent to
// a topic is queued on every open stream whose device subscribed to it, and
// the stream's own thread writes it out. A stream whose game has gone (its
// connection closed from the far end) is let go when a message would be
// queued on it, and not counted as reached. Closing the hub wakes every
// stream so that it ends, before the server stops.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "server/PeerSocket.h"

namespace busrun::liveops {

class PushHub {
public:
    class Stream {
    public:
        Stream(std::string token, PeerSocket socket) : token_(std::move(token)), socket_(socket) {}
        const std::string& token() const { return token_; }

        // Waits up to seconds for queued events; answers them (maybe none)
        // and whether the hub still runs.
        bool wait(double seconds, std::vector<std::string>& out);

    private:
        friend class PushHub;
        std::string token_;
        PeerSocket socket_;
        std::deque<std::string> queued_;
        bool closed_ = false;
        std::mutex mutex_;
        std::condition_variable wake_;
    };

    explicit PushHub(std::size_t maxStreams) : maxStreams_(maxStreams) {}

    // A new stream, or null when the hub is full or closed. The socket, when
    // known, tells whether its game is still there.
    std::shared_ptr<Stream> open(const std::string& token, PeerSocket socket);
    void close(const std::shared_ptr<Stream>& stream);

    // Queues the event (already in the stream's wire form) on every open
    // stream of these tokens whose game is still connected; answers how many
    // streams that was. The others are closed.
    int send(const std::set<std::string>& tokens, const std::string& event);

    void closeAll();
    std::size_t openStreams() const;

private:
    static void end(Stream& stream);

    std::size_t maxStreams_;
    std::vector<std::shared_ptr<Stream>> streams_;
    bool closed_ = false;
    mutable std::mutex mutex_;
};

}  // namespace busrun::liveops
