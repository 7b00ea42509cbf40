/*
 * Moves events from the outbox to the server in JSON batches. update() adds up the clock and posts
 * a batch when none is open and the pause is over; answered() then removes the batch's events or
 * sets the next try. request_ keeps a second batch from starting, and retryAt_ is a time on the
 * clock of update(), so without its calls no pause ends.
 */
#include "platform/sdk/OutboxSender.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/sdk/EventOutbox.h"

namespace busrun {
namespace {

constexpr long kTooManyRequests = 429;
constexpr const char* kEventsMember = "events";
constexpr const char* kInstallationMember = "installation";

// Takes only whole, non-negative seconds: "120" gives 120, while an empty header, a date, "5s" or
// a number too large for int gives kDefaultRetryAfter.
double retryAfterSeconds(const std::string& header) {
    int seconds = 0;
    const char* end = header.data() + header.size();
    auto [p, ec] = std::from_chars(header.data(), end, seconds);
    if (ec != std::errc() || p != end || seconds < 0) return OutboxSender::kDefaultRetryAfter;
    return seconds;
}

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", seconds);
    return text;
}

}  // namespace

OutboxSender::OutboxSender(EventOutbox& outbox, WebRequests& web, Log* log) : outbox_(outbox), web_(web), log_(log) {}

// The answer callback holds this, so an open request is cancelled first.
OutboxSender::~OutboxSender() {
    if (request_) web_.cancel(*request_);
}

void OutboxSender::log(const std::string& line) const {
    if (log_) log_->line(line);
}

void OutboxSender::update(double realSeconds) {
    now_ += realSeconds;
    if (url_.empty() || request_ || now_ < retryAt_) return;
    std::vector<EventOutbox::Entry> batch = outbox_.oldest(kBatchSize);
    if (batch.empty()) return;
    std::vector<std::string> ids;
    nlohmann::json events = nlohmann::json::array();
    for (auto& entry : batch) {
        ids.push_back(entry.id);
        events.push_back(std::move(entry.event));
    }
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = url_;
    request.kind = WebKind::Text;
    request.contentType = "application/json";
    nlohmann::json body{{kEventsMember, std::move(events)}};
    if (!installation_.empty()) body[kInstallationMember] = installation_;
    request.body = body.dump();
    request.connectTimeout = connectTimeout;
    request.totalTimeout = totalTimeout;
    // The callback keeps its own ids, so the answer removes exactly what this batch carried, even
    // if the outbox has changed meanwhile.
    request_ = web_.send(std::move(request), [this, ids](const WebResponse& r) { answered(r, ids); });
}

void OutboxSender::answered(const WebResponse& response, const std::vector<std::string>& ids) {
    request_.reset();
    if (response.ok()) {
        outbox_.remove(ids);
        if (failing_) log("Events reach the server again; " + std::to_string(outbox_.size()) + " still wait in the outbox.");
        failing_ = false;
        backoff_ = 0;
        retryAt_ = 0;
        return;
    }
    // With the default limits, failures in a row wait 1, 2, 4, 8, 16, 32 and then 60 s.
    backoff_ = backoff_ == 0 ? initialBackoff : std::min(backoff_ * 2, maxBackoff);
    double wait = backoff_;
    // The server can lengthen the pause but not shorten it: with a backoff of 4, "30" waits 30 s
    // and "2" waits 4. backoff_ stays 4, so the next failure doubles from there.
    if (response.status == kTooManyRequests) wait = std::max(wait, retryAfterSeconds(response.header("retry-after")));
    retryAt_ = now_ + wait;
    // Once per outage: the first failure, and the recovery above.
    if (!failing_)
        log("Events not sent (" + response.errorText + "); " + std::to_string(outbox_.size()) +
            " wait in the outbox, next try in " + secondsText(wait) + " s.");
    failing_ = true;
}

}  // namespace busrun
