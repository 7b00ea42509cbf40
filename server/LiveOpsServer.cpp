#include "server/LiveOpsServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "server/AdminCalls.h"
#include "server/DeviceCalls.h"
#include "server/FileCalls.h"
#include "server/HttpAnswers.h"
#include "server/StoreBuses.h"
#include "server/UtcTime.h"

namespace busrun::liveops {
namespace {

constexpr const char* kSeededSetting = "seeded_from_assets";
// Threads beyond the open streams, for the calls that come and go.
constexpr std::size_t kSpareThreads = 16;

bool startsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// The most a call's body may hold, by its path.
std::size_t bodyCap(const std::string& path) {
    if (startsWith(path, "/admin/pictures/")) return ServerOptions::kMaxPictureBody;
    if (startsWith(path, "/v1/events")) return ServerOptions::kMaxEventsBody;
    if (startsWith(path, "/v1/")) return ServerOptions::kMaxDeviceBody;
    return ServerOptions::kMaxValueBody;
}

}  // namespace

LiveOpsServer::LiveOpsServer(ServerOptions options) : options_(std::move(options)) {
    std::filesystem::create_directories(options_.dataDir);
    store_ = std::make_unique<LiveOpsStore>(options_.dataDir / kDatabaseFile);
    token_ = std::make_unique<OperatorToken>(*store_);
    pictures_ = std::make_unique<PictureFolder>(options_.dataDir / kPictureFolder);
    hub_ = std::make_unique<PushHub>(options_.maxStreams);
    limiter_ = std::make_unique<RateLimiter>(options_.ratePerSecond, options_.rateBurst);
    const std::set<std::string> buses = readStoreBusNames(options_.assetsDir / "store" / "buses.json");
    if (buses.empty()) std::cerr << "busrun-liveops: no bus store under " << options_.assetsDir << "; no event skin will pass" << std::endl;
    PictureFolder* pictures = pictures_.get();
    validator_ = std::make_unique<ValueValidator>(buses, [pictures](const std::string& name) { return pictures->has(name); });
    context_ = std::make_unique<ServerContext>(
        ServerContext{options_, *store_, *token_, *pictures_, *hub_, *limiter_, *validator_, options_.consoleDir});
    seedFirstStart();
    if (!token_->exists() || options_.resetToken) newToken_ = token_->renew();

    http_ = std::make_unique<httplib::Server>();
    const std::size_t threads = options_.maxStreams + kSpareThreads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(ServerOptions::kMaxPictureBody);
    http_->set_keep_alive_timeout(2);
    // Only SO_REUSEADDR: with the library's SO_REUSEPORT a second server on
    // the same port would share it silently, each answering half the calls
    // with its own state and token.
    http_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<void*>(&yes), sizeof yes);
    });
    guard();
    device_ = std::make_unique<DeviceCalls>(*context_);
    admin_ = std::make_unique<AdminCalls>(*context_);
    files_ = std::make_unique<FileCalls>(*context_);
    device_->install(*http_);
    admin_->install(*http_);
    if (!files_->install(*http_)) std::cerr << "busrun-liveops: the console's folder " << options_.consoleDir << " cannot be served" << std::endl;
    http_->set_error_handler([](const httplib::Request&, httplib::Response& r) {
        if (r.body.empty()) http::refuse(r, r.status, r.status == 404 ? "no such call" : "the call failed");
    });
}

LiveOpsServer::~LiveOpsServer() { stop(); }

// The first start takes the values and pictures the game ships, so that a
// game against a fresh server plays as it does without one.
void LiveOpsServer::seedFirstStart() {
    if (store_->setting(kSeededSetting)) return;
    const std::string at = utc::iso(utc::now());
    std::ifstream in(options_.assetsDir / "remote" / "config.json");
    const nlohmann::json shipped = nlohmann::json::parse(in, nullptr, false);
    if (shipped.is_object() && shipped.contains("values") && shipped["values"].is_object()) {
        for (const auto& [key, value] : shipped["values"].items())
            store_->setValue(key, value.is_string() ? value.get<std::string>() : value.dump(), at);
    } else {
        std::cerr << "busrun-liveops: no shipped values under " << options_.assetsDir << "; starting with none" << std::endl;
    }
    // The event pictures ship beside the values, the campaigns' in their own folder.
    for (const char* folder : {"remote", "promo"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(options_.assetsDir / folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (!PictureFolder::isName(name) || pictures_->has(name)) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (const std::string why = pictures_->store(name, bytes); !why.empty()) std::cerr << "busrun-liveops: " << name << ": " << why << std::endl;
        }
    }
    store_->setSetting(kSeededSetting, at);
}

// Before any call: the console's calls need the operator token, the game's
// calls take from their device's bucket, and no body is larger than its cap.
void LiveOpsServer::guard() {
    http_->set_pre_routing_handler([this](const httplib::Request& q, httplib::Response& r) {
        const bool admin = q.path == "/admin" || startsWith(q.path, "/admin/");
        if (admin) {
            const std::string presented = http::bearerToken(q);
            if (presented.empty() || !token_->matches(presented)) {
                r.set_header("WWW-Authenticate", "Bearer");
                http::refuse(r, 401, "unauthorized");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        if (startsWith(q.path, "/v1/")) {
            if (const int wait = limiter_->take(http::deviceOf(q)); wait > 0) {
                r.set_header("Retry-After", std::to_string(wait));
                http::refuse(r, 429, "too many calls from this device");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        if (q.get_header_value<std::uint64_t>("Content-Length") > bodyCap(q.path) || q.body.size() > bodyCap(q.path)) {
            r.set_header("Connection", "close");
            http::refuse(r, 413, "the body is over " + std::to_string(bodyCap(q.path) / 1024) + " KB");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // No answer is read as anything but what it says it is, and the console
    // is not shown inside another site's page.
    http_->set_post_routing_handler([](const httplib::Request&, httplib::Response& r) {
        r.set_header("X-Content-Type-Options", "nosniff");
        r.set_header("X-Frame-Options", "DENY");
    });
}

int LiveOpsServer::bind() {
    if (options_.port == 0) port_ = http_->bind_to_any_port(options_.bind);
    else port_ = http_->bind_to_port(options_.bind, options_.port) ? options_.port : 0;
    return port_;
}

void LiveOpsServer::serve() { http_->listen_after_bind(); }

void LiveOpsServer::start() {
    thread_ = std::thread([this] { serve(); });
    // Ready once it listens; a listener that cannot start gives up soon.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!http_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LiveOpsServer::stop() {
    // The streams first: the server waits for its threads, which they hold.
    if (hub_) hub_->closeAll();
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace busrun::liveops
