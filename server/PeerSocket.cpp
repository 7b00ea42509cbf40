/*
 * Finds the descriptor of one of this process's own connections by its address and ports, then
 * tells whether the other side has closed it. The search walks the process's open descriptors and
 * compares both ends of each socket. The later check only peeks, so it takes no data from whoever
 * reads the connection.
 */
#include "server/PeerSocket.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace busrun::liveops {
namespace {

constexpr const char* kOwnDescriptors = "/proc/self/fd";

struct End {
    std::string address;
    int port = -1;
};

// One end of a socket as the server names it: the numeric host and port.
bool endOf(int fd, bool peer, End& end) {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    auto* raw = reinterpret_cast<sockaddr*>(&addr);
    if ((peer ? getpeername(fd, raw, &length) : getsockname(fd, raw, &length)) != 0) return false;
    char host[NI_MAXHOST], service[NI_MAXSERV];
    // Numeric output avoids name lookups, and the address must match the caller's text exactly.
    if (getnameinfo(raw, length, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return false;
    end.address = host;
    end.port = std::atoi(service);
    return true;
}

}  // namespace

PeerSocket PeerSocket::find(const std::string& peerAddress, int peerPort, int localPort) {
    std::error_code ec;
    // With the error code, an unreadable folder gives an empty walk, and the result holds -1.
    for (const auto& entry : std::filesystem::directory_iterator(kOwnDescriptors, ec)) {
        char* end = nullptr;
        const std::string name = entry.path().filename().string();
        const long fd = std::strtol(name.c_str(), &end, 10);
        if (end == name.c_str() || *end != '\0') continue;
        End peer, local;
        // Files, pipes and listening sockets have no peer, so they drop out here.
        if (!endOf(static_cast<int>(fd), true, peer) || !endOf(static_cast<int>(fd), false, local)) continue;
        if (peer.port == peerPort && local.port == localPort && peer.address == peerAddress)
            return PeerSocket(static_cast<int>(fd));
    }
    return PeerSocket(-1);
}

bool PeerSocket::peerGone() const {
    if (fd_ < 0) return false;
    char byte = 0;
    const ssize_t got = recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // Unread data counts as still connected, even if a close follows it.
    if (got > 0) return false;
    if (got == 0) return true;
    // These errors mean nothing to read yet or an interrupted call; others, such as a reset, count
    // as gone.
    return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

}  // namespace busrun::liveops
