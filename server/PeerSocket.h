#pragma once
// The socket of one connection the server accepted, found by its two ends,
// to ask whether the game at the far end is still there: a game that went
// away has closed its end, which the socket shows at once, long before a
// write to it would fail. The socket is found among the process's open
// descriptors (/proc/self/fd); where it is not found, nothing changes.

#include <string>

namespace busrun::liveops {

class PeerSocket {
public:
    // The accepted connection from peerAddress:peerPort to localPort (as
    // the request gives them); none found leaves it unknown.
    static PeerSocket find(const std::string& peerAddress, int peerPort, int localPort);

    bool known() const { return fd_ >= 0; }
    // True when the peer closed its end or the connection broke; an
    // unknown socket is never counted as gone. Reads nothing.
    bool peerGone() const;

private:
    explicit PeerSocket(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace busrun::liveops
