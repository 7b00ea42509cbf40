#pragma once
// A real HTTP server on the loopback address, on a port the system picks,
// serving from its own thread for the length of one test. Handlers that
// hold a connection open (a hanging answer, an endless body, an event
// stream) wait on released(), which the server's end sets first.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace busrun::testkit {

class LoopbackServer {
public:
    httplib::Server server;

    // Call after the handlers are set.
    void start() {
        // One request a connection, so that no idle connection holds the
        // server's end up.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0) << "no free loopback port";
        thread_ = std::thread([this] { server.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        ASSERT_TRUE(server.is_running());
    }

    ~LoopbackServer() {
        released_ = true;
        server.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }
    bool released() const { return released_; }
    // Waits, for a handler, until the server ends or the time is up.
    void holdFor(double seconds) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!released_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

private:
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> released_{false};
};

// Calls step until done() holds or the deadline passes; answers done().
template <class Step, class Done>
bool pumpUntil(Step step, Done done, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace busrun::testkit
