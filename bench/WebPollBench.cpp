// What the web requests cost the main loop: one frame's poll with 20
// requests in flight, each an open stream that a loopback server keeps
// trickling into. The poll never waits on the network.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/WebRequests.h"

namespace {

using busrun::WebKind;
using busrun::WebRequest;
using busrun::WebRequests;
using busrun::WebResponse;

constexpr int kRequests = 20;
constexpr auto kTrickle = std::chrono::milliseconds(5);

void BM_WebPollWith20RequestsInFlight(benchmark::State& state) {
    httplib::Server server;
    std::atomic<bool> released{false};
    // An open stream holds its worker thread for as long as it lasts, so a pool smaller than
    // kRequests would leave some streams waiting for ever. The server takes ownership of the pool.
    server.new_task_queue = [] { return new httplib::ThreadPool(kRequests + 4); };
    server.Get("/trickle", [&](const httplib::Request&, httplib::Response& r) {
        // Called over and over for each stream, it sends one 7-byte line after each pause.
        // Returning false, once released is set or the write fails, ends the stream.
        r.set_chunked_content_provider("text/event-stream", [&](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(kTrickle);
            return !released && sink.write(": tick\n", 7);
        });
    });
    // Bound before the serving thread starts, so the port the system picked is known here.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    int streaming = 0;
    {
        WebRequests web;
        std::vector<bool> heard(kRequests, false);
        for (int i = 0; i < kRequests; ++i) {
            WebRequest request;
            request.url = "http://127.0.0.1:" + std::to_string(port) + "/trickle";
            request.kind = WebKind::EventStream;
            web.send(request, [](const WebResponse&) {}, [&heard, &streaming, i](const std::string&) {
                // Counts a request once, at its first data, however many pieces follow.
                if (!heard[i]) ++streaming;
                heard[i] = true;
            });
        }
        // The wait is bounded: if some streams have not begun after 10 s, timing goes ahead and
        // the streaming counter shows fewer than 20.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (streaming < kRequests && std::chrono::steady_clock::now() < deadline) {
            web.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (auto _ : state) web.poll();
        state.counters["inFlight"] = static_cast<double>(web.inFlight());
        state.counters["streaming"] = streaming;
        // Must come before the server is stopped and joined, as the providers would otherwise go
        // on writing.
        released = true;
    }
    server.stop();
    serving.join();
}
BENCHMARK(BM_WebPollWith20RequestsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
