#pragma once
// busrun-liveops: the other end of the game's services protocol and the
// console's calls, on one HTTP listener (TLS belongs to a reverse proxy in
// front of it). Its state lives in the data folder: liveops.sqlite and
// pictures/. The first start seeds the values and pictures the game ships
// and makes the operator token.

#include <memory>
#include <string>
#include <thread>

#include "server/ServerOptions.h"

namespace httplib {
class Server;
}

namespace busrun::liveops {

class LiveOpsStore;
class OperatorToken;
class PictureFolder;
class PushHub;
class RateLimiter;
class ValueValidator;
struct ServerContext;
class DeviceCalls;
class AdminCalls;
class FileCalls;

class LiveOpsServer {
public:
    static constexpr const char* kDatabaseFile = "liveops.sqlite";
    static constexpr const char* kPictureFolder = "pictures";
    static constexpr const char* kTokenLine = "operator token: ";

    // Opens (or makes) the data folder; throws when it cannot.
    explicit LiveOpsServer(ServerOptions options);
    ~LiveOpsServer();
    LiveOpsServer(const LiveOpsServer&) = delete;
    LiveOpsServer& operator=(const LiveOpsServer&) = delete;

    // A token made by this start (the first, or --reset-token), else empty.
    const std::string& newToken() const { return newToken_; }

    // Binds; answers the port, or 0 when it cannot.
    int bind();
    // Serves until stop(), on this thread.
    void serve();
    // Serves on a thread of its own (bind first).
    void start();
    void stop();

    int port() const { return port_; }
    const ServerOptions& options() const { return options_; }

private:
    void seedFirstStart();
    void guard();

    ServerOptions options_;
    std::unique_ptr<LiveOpsStore> store_;
    std::unique_ptr<OperatorToken> token_;
    std::unique_ptr<PictureFolder> pictures_;
    std::unique_ptr<PushHub> hub_;
    std::unique_ptr<RateLimiter> limiter_;
    std::unique_ptr<ValueValidator> validator_;
    std::unique_ptr<ServerContext> context_;
    std::unique_ptr<DeviceCalls> device_;
    std::unique_ptr<AdminCalls> admin_;
    std::unique_ptr<FileCalls> files_;
    std::unique_ptr<httplib::Server> http_;
    std::string newToken_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace busrun::liveops
