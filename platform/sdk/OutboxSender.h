#pragma once
// Sends the events of an outbox to the services server in batches, oldest
// first, one batch at a time: POST {address}/v1/events (see
// docs/services-protocol.md). The events of a batch leave the outbox only
// when the server acknowledged it with a 2xx answer; on any failure they
// stay and the batch goes again after a pause that doubles up to a limit,
// with the same ids, so the server can recognise what it already has.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/WebRequests.h"

namespace busrun {

class EventOutbox;
class Log;

class OutboxSender {
public:
    static constexpr const char* kEventsCall = "/v1/events";
    static constexpr std::size_t kBatchSize = 50;
    // A throttling answer whose Retry-After cannot be read waits this long.
    static constexpr double kDefaultRetryAfter = 60;

    OutboxSender(EventOutbox& outbox, WebRequests& web, Log* log);
    ~OutboxSender();
    OutboxSender(const OutboxSender&) = delete;
    OutboxSender& operator=(const OutboxSender&) = delete;

    // The whole address of the events call; empty sends nothing.
    void setUrl(std::string url) { url_ = std::move(url); }
    // The game's installation id, sent with every batch (also with the
    // events an older game left in the outbox); empty sends none.
    void setInstallation(std::string id) { installation_ = std::move(id); }

    // Pauses after a failure, in real seconds.
    double initialBackoff = 1;
    double maxBackoff = 60;
    double connectTimeout = 10;
    double totalTimeout = 30;

    // Starts the next batch when none is in flight and the pause is over.
    void update(double realSeconds);

    bool sending() const { return request_.has_value(); }
    // Seconds until the next try after a failure; 0 when none is pending.
    double pause() const { return retryAt_ > now_ ? retryAt_ - now_ : 0; }

private:
    void answered(const WebResponse& response, const std::vector<std::string>& ids);
    void log(const std::string& line) const;

    EventOutbox& outbox_;
    WebRequests& web_;
    Log* log_;
    std::string url_;
    std::string installation_;
    std::optional<WebRequests::RequestId> request_;
    double now_ = 0;
    double retryAt_ = 0;
    double backoff_ = 0;
    bool failing_ = false;
};

}  // namespace busrun
