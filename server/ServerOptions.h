#pragma once
// How busrun-liveops runs: where it listens, where it keeps its state, and
// its guards. Read from the command line.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace busrun::liveops {

struct ServerOptions {
    static constexpr int kDefaultPort = 8787;
    static constexpr std::size_t kMaxValueBody = 1024 * 1024;
    static constexpr std::size_t kMaxEventsBody = 1024 * 1024;
    static constexpr std::size_t kMaxDeviceBody = 64 * 1024;
    static constexpr std::size_t kMaxPictureBody = 8 * 1024 * 1024;

    int port = kDefaultPort;  // 0: any free port
    std::string bind = "127.0.0.1";
    std::filesystem::path dataDir;
    // The shipped documents and pictures the first start seeds from, and
    // the bus store the skins are checked against.
    std::filesystem::path assetsDir;
    std::filesystem::path consoleDir;
    bool resetToken = false;
    // The device calls' token bucket, per device.
    double ratePerSecond = 5;
    double rateBurst = 120;
    std::size_t maxStreams = 200;
    // The comment a stream sends when it has nothing else to say.
    double keepAliveSeconds = 15;
    // The pause a game is asked to take before reconnecting its stream.
    int streamRetryMilliseconds = 2000;
};

struct ServerOptionsRead {
    ServerOptions options;
    std::string error;  // empty: fine
    bool help = false;
};

ServerOptionsRead readServerOptions(const std::vector<std::string>& arguments, const ServerOptions& defaults);
std::string serverUsage();

}  // namespace busrun::liveops
