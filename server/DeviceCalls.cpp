/*
 * Answers the game's HTTP calls on top of the shared ServerContext. A device first registers and
 * gets a token, then uses it to subscribe to topics and to open its message stream; both refuse a
 * token the store does not know. A stream starts with the messages missed since the last one the
 * game names, then waits on the hub for new ones and sends a keep-alive when nothing came.
 * Configuration and event batches need no token.
 */
#include "server/DeviceCalls.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "server/HttpAnswers.h"
#include "server/UtcTime.h"

namespace busrun::liveops {
namespace {

using Json = nlohmann::json;
using http::textMember;

// Accepts exactly 32 hexadecimal digits in either case; events also uses it to decide whether an
// installation id can be trusted as a player's key.
bool isEventId(const std::string& id) {
    return id.size() == DeviceCalls::kEventIdLength &&
           std::all_of(id.begin(), id.end(), [](unsigned char ch) { return std::isxdigit(ch); });
}

// The name an event is counted by: a named event's name, a design event's,
// and an attribution event's transaction after "attribution:", so that a
// level the game reports to both services is not counted twice under one name.
std::string nameOf(const std::string& service, const Json& data) {
    if (service == "attribution") return "attribution:" + textMember(data, "transactionId");
    // The first member with a non-empty text wins, so "event" goes before "design"; with neither,
    // the name is empty and the event is still stored.
    for (const char* member : {"event", "design"})
        if (std::string name = textMember(data, member); !name.empty()) return name;
    return {};
}

}  // namespace

// The blank line at the end closes the event. json must be a single line, since a line break would
// cut the data short; dump() without indentation meets this, as it escapes breaks inside texts.
std::string DeviceCalls::streamEvent(std::int64_t id, const std::string& json) {
    return "id: " + std::to_string(id) + "\nevent: message\ndata: " + json + "\n\n";
}

void DeviceCalls::install(httplib::Server& server) {
    server.Get("/v1/config", [this](const httplib::Request& q, httplib::Response& r) { config(q, r); });
    server.Post("/v1/push/register", [this](const httplib::Request& q, httplib::Response& r) { registerDevice(q, r); });
    server.Post("/v1/push/subscribe", [this](const httplib::Request& q, httplib::Response& r) { subscribe(q, r); });
    server.Get("/v1/push/stream", [this](const httplib::Request& q, httplib::Response& r) { stream(q, r); });
    server.Post("/v1/events", [this](const httplib::Request& q, httplib::Response& r) { events(q, r); });
}

void DeviceCalls::config(const httplib::Request& q, httplib::Response& r) {
    Json values = Json::object();
    for (const auto& [key, value] : c_.store.values()) values[key] = value.value;
    const std::string body = Json{{"values", values}}.dump();
    // A cache in front of the server (or a client that keeps its last
    // answer) may ask whether the document changed.
    const std::string tag = "\"" + std::to_string(std::hash<std::string>{}(body)) + "\"";
    r.set_header("ETag", tag);
    r.set_header("Cache-Control", "no-cache");
    if (q.get_header_value("If-None-Match") == tag) {
        r.status = 304;
        return;
    }
    r.set_content(body, "application/json");
}

void DeviceCalls::registerDevice(const httplib::Request& q, httplib::Response& r) {
    const auto body = http::objectBody(q, r, ServerOptions::kMaxDeviceBody);
    if (!body) return;
    std::string platform = textMember(*body, "platform");
    if (platform.empty()) platform = "unknown";
    const std::string token = OperatorToken::randomHex(24);
    // The platform is whatever the client wrote, so at most its first 40 bytes are kept.
    c_.store.addRegistration(token, platform.substr(0, 40), utc::iso(utc::now()));
    http::answer(r, {{"token", token}});
}

void DeviceCalls::subscribe(const httplib::Request& q, httplib::Response& r) {
    const auto body = http::objectBody(q, r, ServerOptions::kMaxDeviceBody);
    if (!body) return;
    const std::string token = textMember(*body, "token"), topic = textMember(*body, "topic");
    if (topic.empty() || topic.size() > kMaxTopic) return http::refuse(r, 400, "a topic is 1 to 200 characters", "topic");
    if (!c_.store.isRegistered(token)) return http::refuse(r, 400, "the token is not one this server issued", "token");
    c_.store.subscribe(token, topic);
    http::answer(r, Json::object());
}

void DeviceCalls::stream(const httplib::Request& q, httplib::Response& r) {
    const std::string token = q.get_param_value("token");
    if (token.empty() || !c_.store.isRegistered(token)) return http::refuse(r, 401, "the token is not one this server issued");
    // The stream is opened before missed messages are read, and push stores before it sends. A
    // message arriving in between is thus not lost between the two steps, though it can turn up in
    // both.
    auto stream = c_.hub.open(token, PeerSocket::find(q.remote_addr, q.remote_port, q.local_port));
    if (!stream) {
        r.set_header("Retry-After", "30");
        return http::refuse(r, 503, "too many open streams");
    }
    // What the game missed while it was away, when it says what it had.
    std::string opening = ": connected\nretry: " + std::to_string(c_.options.streamRetryMilliseconds) + "\n\n";
    const std::string last = q.get_header_value("Last-Event-ID");
    // At most 17 digits are let through, which always fit the 64 bits stoll returns, so it cannot
    // throw here. Any other value is ignored and the stream starts without resent messages.
    if (!last.empty() && std::all_of(last.begin(), last.end(), [](unsigned char ch) { return std::isdigit(ch); }) && last.size() < 18) {
        for (const auto& m : c_.store.messagesAfter(std::stoll(last), token, kMaxResent))
            opening += streamEvent(m.id, m.json);
    }
    r.set_header("Cache-Control", "no-cache");
    // Tells an nginx proxy not to buffer the answer, which would hold events back.
    r.set_header("X-Accel-Buffering", "no");
    // The provider runs again and again after this method has returned, so the unsent text is
    // shared with it and not a local. Its first run finds the opening here and writes it without
    // waiting.
    auto pending = std::make_shared<std::string>(std::move(opening));
    const double keepAlive = c_.options.keepAliveSeconds;
    PushHub& hub = c_.hub;
    r.set_chunked_content_provider(
        "text/event-stream",
        [stream, pending, keepAlive](size_t, httplib::DataSink& sink) {
            if (pending->empty()) {
                std::vector<std::string> events;
                // A false result ends the stream in good order. A true one with no events means
                // the wait ran out, and the comment line sent then keeps the connection in use.
                if (!stream->wait(keepAlive, events)) {
                    sink.done();
                    return true;
                }
                for (const std::string& e : events) *pending += e;
                if (pending->empty()) *pending = ": keep-alive\n\n";
            }
            const bool written = sink.write(pending->data(), pending->size());
            pending->clear();
            return written;
        },
        [&hub, stream](bool) { hub.close(stream); });
}

void DeviceCalls::events(const httplib::Request& q, httplib::Response& r) {
    const auto body = http::objectBody(q, r, ServerOptions::kMaxEventsBody);
    if (!body) return;
    const auto list = body->find("events");
    if (list == body->end() || !list->is_array()) return http::refuse(r, 400, "the body needs a list of events", "events");
    // Players are counted by the game's installation id; a game that sends
    // none counts by its address, so games behind one address count as one.
    const std::string installation = textMember(*body, "installation");
    const std::string player = isEventId(installation) ? installation : http::deviceOf(q);
    const std::string received = utc::iso(utc::now());
    int stored = 0, known = 0, skipped = 0;
    for (const Json& e : *list) {
        // An event the game wrote wrong is acknowledged and left out: the
        // game would otherwise send it again for ever and nothing after it.
        const std::string id = e.is_object() ? textMember(e, "id") : std::string();
        const std::string service = e.is_object() ? textMember(e, "service") : std::string();
        // The tests run left to right: a non-object has an empty id and stops at the first, so
        // contains and [] are only reached for objects.
        if (!isEventId(id) || (service != "analytics" && service != "attribution") || !e.contains("data") || !e["data"].is_object()) {
            ++skipped;
            continue;
        }
        const auto at = utc::readIso(textMember(e, "time"));
        // An event without a readable time is filed under the day it was received, the first 10
        // characters of the ISO time (YYYY-MM-DD).
        LiveOpsStore::StoredEvent event{id, player, service, nameOf(service, e["data"]), at ? utc::day(*at) : received.substr(0, 10), e.dump()};
        // A repeated id is counted as a duplicate and not as an error, so a game can send a batch
        // again after a lost answer. The three counts add up to the length of the list.
        if (c_.store.addEvent(event, received)) ++stored;
        else ++known;
    }
    http::answer(r, {{"stored", stored}, {"duplicates", known}, {"skipped", skipped}});
}

}  // namespace busrun::liveops
