#pragma once
// The game's web requests, on libcurl's multi interface. Nothing happens
// inside send(): the transfers move on in poll(), which the main loop calls
// once a frame and which never waits on the network, and every answer is
// handed over from poll(), on the main thread, a frame or more after its
// request.
//
// Only http, https and file addresses are fetched; redirects go at most
// kMaxRedirects deep and only to http or https. Each kind has a size cap
// checked while the body arrives, so an oversized or endless answer is cut
// off and reported, never held whole. Loopback addresses never go through a
// proxy; otherwise the proxy variables of the environment apply.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/WebRequest.h"

namespace busrun {

class WebRequests {
public:
    using RequestId = std::uint64_t;
    using Done = std::function<void(const WebResponse&)>;
    // A Stream request's bytes as they came since the previous poll.
    using Chunk = std::function<void(const std::string&)>;

    static constexpr std::size_t kTextCap = 1024 * 1024;
    static constexpr std::size_t kJsonCap = 1024 * 1024;
    static constexpr std::size_t kPictureCap = 8 * 1024 * 1024;
    static constexpr int kPictureMaxSide = 4096;
    // What a stream may hold between two polls.
    static constexpr std::size_t kStreamBufferCap = 1024 * 1024;
    static constexpr long kMaxRedirects = 3;

    WebRequests();
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Starts a request; done is called once, from a later poll(). A Stream
    // request hands its bytes to chunk as they come, and done when it ends.
    RequestId send(WebRequest request, Done done, Chunk chunk = {});
    // The request stops and nothing more of it is called.
    void cancel(RequestId id);

    void poll();

    std::size_t inFlight() const { return transfers_.size(); }

    // The cap of a kind, in bytes.
    static std::size_t capOf(WebKind kind);

private:
    struct Transfer;

    void finish(Transfer& transfer, int curlResult);
    void deliverChunks();
    std::vector<std::unique_ptr<Transfer>>::iterator findTransfer(RequestId id);

    void* multi_ = nullptr;
    RequestId lastId_ = 0;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    // Requests that failed before they could start (a bad address), answered
    // at the next poll like any other.
    std::vector<std::unique_ptr<Transfer>> refused_;
    std::vector<std::unique_ptr<Transfer>> refusedDue_;  // those the running poll answers
};

}  // namespace busrun
