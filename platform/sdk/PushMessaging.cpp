/*
 * Obtains a push token, holds a message stream open with it and hands what arrives to the
 * listeners. The first listener, getToken() or subscribe() starts the registration; issueToken()
 * then serves whoever waited and, with a remote source, opens the stream, whose bytes are parsed
 * and end in deliver(). Registration and stream share one retry time and one backoff, and update()
 * must be called for a retry to happen. Without a remote source a local token is issued through
 * the queue, and messages come from sendScripted().
 */
#include "platform/sdk/PushMessaging.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace busrun {
namespace {

constexpr const char* kLogPrefix = "push messaging: ";
constexpr const char* kEmbeddedTokenPrefix = "local-";
constexpr int kEmbeddedTokenBytes = 16;
// The server no longer knows the token: register again.
constexpr long kUnauthorised = 401;
constexpr long kNotFound = 404;

// The prefix is followed by two hex digits for each random byte, 32 in all; %02x keeps the leading
// zero, so 5 becomes "05".
std::string embeddedToken() {
    std::random_device device;
    std::string token = kEmbeddedTokenPrefix;
    for (int i = 0; i < kEmbeddedTokenBytes; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(device() & 0xff));
        token += hex;
    }
    return token;
}

// Percent-encodes a query value byte by byte: "a b" becomes "a%20b". The loop variable is unsigned
// because std::isalnum is undefined for negative values, which bytes above 127 could be as plain
// char.
std::string queryEncoded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// For a Connection error the status decides: 404 gives InvalidArgument, while 503 or no status
// gives Unavailable. Other kinds of error give Internal.
ServiceError errorOf(const WebResponse& r) {
    if (r.error == WebError::Connection && r.status >= 400 && r.status < 500) return {"InvalidArgument", r.errorText};
    if (r.error == WebError::Connection) return {"Unavailable", r.errorText};
    return {"Internal", r.errorText};
}

template <class L>
void notify(const std::vector<std::pair<int, L>>& listeners, const auto& value) {
    // A listener may add or remove listeners: the call runs over a copy.
    const auto copy = listeners;
    // Each id is looked up in the live list before its call, so a listener removed by an earlier
    // one in this round is skipped. One added during the round is not in the copy and hears only
    // later values.
    for (const auto& [id, listener] : copy) {
        const bool stillThere = std::any_of(listeners.begin(), listeners.end(), [id = id](const auto& l) { return l.first == id; });
        if (stillThere && listener) listener(value);
    }
}

}  // namespace

PushMessaging::PushMessaging(WebRequests& web, MainThreadQueue& queue, Log* log) : web_(web), queue_(queue), log_(log) {}

// The callbacks of these requests hold this, so whatever is still open is cancelled before the
// object goes.
PushMessaging::~PushMessaging() {
    for (auto id : requests_) web_.cancel(id);
    if (stream_) web_.cancel(*stream_);
}

void PushMessaging::log(const std::string& line) const {
    if (log_) log_->line(kLogPrefix + line);
}

// Ids come from one counter for both kinds of listener, which lets removeListener() search both
// lists with one id. A listener added when the token is already there is not told of it;
// getToken() gives the current one.
int PushMessaging::addTokenListener(TokenListener listener) {
    tokenListeners_.emplace_back(++lastListener_, std::move(listener));
    ensureRegistered();
    return lastListener_;
}

int PushMessaging::addMessageListener(MessageListener listener) {
    messageListeners_.emplace_back(++lastListener_, std::move(listener));
    ensureRegistered();
    return lastListener_;
}

void PushMessaging::removeListener(int id) {
    std::erase_if(tokenListeners_, [id](const auto& l) { return l.first == id; });
    std::erase_if(messageListeners_, [id](const auto& l) { return l.first == id; });
}

// A known token is handed over through the queue, not inside this call, and is the one held at the
// time of the call. Otherwise done waits for the running or newly started registration and also
// hears of its failure.
void PushMessaging::getToken(TokenDone done) {
    if (registration_ == Registration::Done) {
        queue_.post([done = std::move(done), token = token_] { if (done) done(ServiceTask::completed(), token); });
        return;
    }
    tokenWaiters_.push_back(std::move(done));
    ensureRegistered();
}

// The subscribe call carries the token, so a topic asked for earlier waits until issueToken()
// sends it.
void PushMessaging::subscribe(const std::string& topic, std::function<void(ServiceTask)> done) {
    PendingSubscription subscription{topic, std::move(done)};
    if (registration_ == Registration::Done) {
        sendSubscription(std::move(subscription));
        return;
    }
    subscriptionsWaiting_.push_back(std::move(subscription));
    ensureRegistered();
}

// The setting is read now, but permission_ changes only when the queue runs. A denial still
// completes the task; the outcome is in permission_.
void PushMessaging::requestPermission(std::function<void(ServiceTask)> done) {
    const bool allowed = source_.notificationsAllowed;
    queue_.post([this, allowed, done = std::move(done)] {
        permission_ = allowed ? Permission::Granted : Permission::Denied;
        if (done) done(ServiceTask::completed());
    });
}

// Does nothing while a registration is under way or done. State Asked is set before anything is
// sent, so further callers join the same attempt. Called during a retry pause, it registers at
// once and drops the planned retry.
void PushMessaging::ensureRegistered() {
    if (registration_ != Registration::None) return;
    registration_ = Registration::Asked;
    retryAt_.reset();
    if (!source_.remote()) {
        if (!saidNoSender_) log("no services address, so no sender: no push message will arrive");
        saidNoSender_ = true;
        // scriptedToken_ is read when the queue runs, so a token scripted after this call but
        // before then is still used.
        queue_.post([this] { issueToken(scriptedToken_.empty() ? embeddedToken() : scriptedToken_); });
        return;
    }
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = source_.call(kRegisterCall);
    request.kind = WebKind::JsonDocument;
    request.body = nlohmann::json{{"platform", "desktop"}}.dump();
    request.connectTimeout = connectTimeout;
    request.totalTimeout = totalTimeout;
    // The callback needs the id that send() has yet to return, so both share a holder that is
    // filled afterwards. This relies on the answer coming after send() has returned.
    auto id = std::make_shared<WebRequests::RequestId>();
    *id = web_.send(std::move(request), [this, id](const WebResponse& r) {
        std::erase(requests_, *id);
        registrationAnswered(r);
    });
    requests_.push_back(*id);
}

void PushMessaging::registrationAnswered(const WebResponse& response) {
    std::string token;
    ServiceError error = errorOf(response);
    if (response.ok()) {
        token = parseRegistrationToken(response.body).value_or(std::string{});
        error = {"Internal", "the registration answer has no \"token\" text"};
    }
    if (!token.empty()) {
        issueToken(token);
        return;
    }
    // The state and both lists are reset before any callback runs: a callback may ask again, and
    // its new request then joins a fresh attempt instead of the lists being walked. Those who
    // waited get the error now and are not kept for the retry.
    registration_ = Registration::None;
    auto waiters = std::move(tokenWaiters_);
    tokenWaiters_.clear();
    auto subscriptions = std::move(subscriptionsWaiting_);
    subscriptionsWaiting_.clear();
    for (auto& done : waiters)
        if (done) done(ServiceTask::faulted(error), "");
    for (auto& s : subscriptions)
        if (s.done) s.done(ServiceTask::faulted(error));
    retryLater("the registration failed: " + error.text);
}

// State and token are set first, because the callbacks below may call getToken() or subscribe(),
// which act on them. Waiters come first, then listeners, then waiting subscriptions, and the
// stream last.
void PushMessaging::issueToken(const std::string& token) {
    registration_ = Registration::Done;
    token_ = token;
    auto waiters = std::move(tokenWaiters_);
    tokenWaiters_.clear();
    for (auto& done : waiters)
        if (done) done(ServiceTask::completed(), token_);
    notify(tokenListeners_, token_);
    auto subscriptions = std::move(subscriptionsWaiting_);
    subscriptionsWaiting_.clear();
    for (auto& s : subscriptions) sendSubscription(std::move(s));
    if (source_.remote()) openStream();
}

void PushMessaging::sendSubscription(PendingSubscription subscription) {
    if (!source_.remote()) {
        queue_.post([done = std::move(subscription.done)] { if (done) done(ServiceTask::completed()); });
        return;
    }
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = source_.call(kSubscribeCall);
    request.kind = WebKind::JsonDocument;
    request.body = nlohmann::json{{"token", token_}, {"topic", subscription.topic}}.dump();
    request.connectTimeout = connectTimeout;
    request.totalTimeout = totalTimeout;
    auto id = std::make_shared<WebRequests::RequestId>();
    *id = web_.send(std::move(request), [this, id, done = std::move(subscription.done)](const WebResponse& r) {
        std::erase(requests_, *id);
        if (done) done(r.ok() ? ServiceTask::completed() : ServiceTask::faulted(errorOf(r)));
    });
    requests_.push_back(*id);
}

void PushMessaging::openStream() {
    if (stream_) return;
    retryAt_.reset();
    events_.restart();
    WebRequest request;
    request.url = source_.call(kStreamCall) + "?token=" + queryEncoded(token_);
    request.kind = WebKind::EventStream;
    request.headers = {"Accept: text/event-stream", "Cache-Control: no-cache"};
    // By the event-stream standard this header tells the server the last event received, so that
    // it can continue from there.
    if (!events_.lastId().empty()) request.headers.push_back("Last-Event-ID: " + events_.lastId());
    request.connectTimeout = connectTimeout;
    // A stream has no expected length, so it is limited by silence rather than by totalTimeout.
    request.streamIdleTimeout = streamIdleTimeout;
    ++streamConnections_;
    stream_ = web_.send(
        std::move(request), [this](const WebResponse& r) { streamEnded(r); },
        [this](const std::string& bytes) { streamBytes(bytes); });
}

void PushMessaging::streamBytes(const std::string& bytes) {
    // Only received bytes reset the backoff. A stream that ends before sending any keeps
    // lengthening the pause.
    if (!streamConnected_) {
        streamConnected_ = true;
        backoff_ = 0;
    }
    const bool fits = events_.feed(bytes, [this](const ServerSentEvent& event) {
        if (event.type != kMessageEvent) return;
        std::string error;
        if (auto message = parsePushMessage(event.data, error)) deliver(*message);
        else log("a message is ignored: " + error);
    });
    // An overlong line gives up the whole connection, while an unreadable message above is only
    // skipped. The stream fields are cleared here so that openStream() can start a new one.
    if (!fits && stream_) {
        web_.cancel(*stream_);
        stream_.reset();
        streamConnected_ = false;
        retryLater("the message stream sent a line over " + std::to_string(ServerSentEvents::kMaxLine) + " bytes");
    }
}

void PushMessaging::streamEnded(const WebResponse& response) {
    stream_.reset();
    streamConnected_ = false;
    // With the state back at None, the retry in update() registers instead of reopening the stream
    // with the old token.
    if (response.status == kUnauthorised || response.status == kNotFound) {
        // The server forgot the token: ask for a new one, which reopens the stream.
        registration_ = Registration::None;
        retryLater("the message stream does not know the token (" + response.errorText + ")");
        return;
    }
    retryLater("the message stream ended" + (response.errorText.empty() ? std::string{} : " (" + response.errorText + ")"));
}

void PushMessaging::retryLater(const std::string& why) {
    const double serverAsked = events_.retryMilliseconds() ? *events_.retryMilliseconds() / 1000.0 : 0;
    // The server's retry time counts only for the first pause of a series. With an initialBackoff
    // of 1 and 3000 ms from the server, the pauses are 3, 6 and 12 s, on up to maxBackoff.
    backoff_ = backoff_ == 0 ? std::max(initialBackoff, serverAsked) : std::min(backoff_ * 2, maxBackoff);
    retryAt_ = now_ + backoff_;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", backoff_);
    log(why + "; trying again in " + seconds + " s");
}

void PushMessaging::update(double realSeconds) {
    now_ += realSeconds;
    if (!retryAt_ || now_ < *retryAt_) return;
    retryAt_.reset();
    if (registration_ == Registration::Done) openStream();
    else ensureRegistered();
}

// The message is recorded before the listeners run, so they already find it in delivered_.
void PushMessaging::deliver(const PushMessage& message) {
    delivered_.push_back(message);
    notify(messageListeners_, message);
}

// Before a token exists, this one is only stored for the local registration to pick up. Afterwards
// it replaces the current token through the queue and the token listeners are told, as with a
// renewed token.
void PushMessaging::issueScriptedToken(const std::string& token) {
    scriptedToken_ = token;
    if (registration_ != Registration::Done) return;
    queue_.post([this, token] {
        token_ = token;
        notify(tokenListeners_, token_);
    });
}

// Takes the same path as a streamed message from deliver() on, but needs no registration.
void PushMessaging::sendScripted(PushMessage message) {
    queue_.post([this, message = std::move(message)] { deliver(message); });
}

}  // namespace busrun
