/*
 * Passes events from the threads that send to the threads that write the streams. send puts an
 * event on a stream's queue under that stream's mutex and wakes it; wait takes the whole queue at
 * once. The hub's mutex guards the list and is taken before a stream's, never after it. Shared
 * pointers keep a stream dropped from the list alive for its holder.
 */
#include "server/PushHub.h"

#include <algorithm>
#include <chrono>

namespace busrun::liveops {

bool PushHub::Stream::wait(double seconds, std::vector<std::string>& out) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping too, so an event queued earlier returns at once; a
    // timeout leaves out empty.
    wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return closed_ || !queued_.empty(); });
    out.assign(queued_.begin(), queued_.end());
    queued_.clear();
    // Events queued before the close are still in out when this is false.
    return !closed_;
}

std::shared_ptr<PushHub::Stream> PushHub::open(const std::string& token, PeerSocket socket) {
    std::lock_guard lock(mutex_);
    if (closed_ || streams_.size() >= maxStreams_) return nullptr;
    streams_.push_back(std::make_shared<Stream>(token, socket));
    return streams_.back();
}

void PushHub::close(const std::shared_ptr<Stream>& stream) {
    std::lock_guard lock(mutex_);
    // A stream that send has already dropped is not found, and nothing happens.
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

void PushHub::end(Stream& stream) {
    {
        std::lock_guard streamLock(stream.mutex_);
        // Set under the mutex, so a waiter cannot miss it between its test and its sleep.
        stream.closed_ = true;
    }
    stream.wake_.notify_all();
}

int PushHub::send(const std::set<std::string>& tokens, const std::string& event) {
    std::lock_guard lock(mutex_);
    int reached = 0;
    // A stream stays in the hub until its thread finishes, and its
    // connection stays open until then: the socket asked here is its own.
    std::vector<std::shared_ptr<Stream>> gone;
    for (const auto& stream : streams_) {
        if (!tokens.count(stream->token())) continue;
        if (stream->socket_.peerGone()) {
            gone.push_back(stream);
            continue;
        }
        {
            std::lock_guard streamLock(stream->mutex_);
            stream->queued_.push_back(event);
        }
        stream->wake_.notify_one();
        ++reached;
    }
    // Erased only now, since erasing inside the loop above would invalidate its iterators.
    for (const auto& stream : gone) {
        end(*stream);
        streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
    }
    return reached;
}

void PushHub::closeAll() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (const auto& stream : streams_) end(*stream);
}

std::size_t PushHub::openStreams() const {
    std::lock_guard lock(mutex_);
    return streams_.size();
}

}  // namespace busrun::liveops
