/*
 * Fetches configuration values as JSON and keeps them apart until they are activated. A call to
 * fetch may be settled at once by a fetch in flight, a recent success or a throttle; otherwise it
 * goes to the scripted source, the web, or neither when there is no address. Replies meet in
 * answered, which sorts them into throttled, failed or good and leaves through finishFetch. Good
 * values wait in fetched_ until activate moves them to active_, and reads look there first and
 * then in defaults_. While a fetch runs, fetchDone_ and infoBeforeFetch_ hold what its end or its
 * cancellation needs.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace busrun {
namespace {

// Shared by readValues and the scripted answer, so both agree on the document's shape.
constexpr const char* kValuesMember = "values";
constexpr const char* kLogPrefix = "remote configuration: ";
constexpr long kTooManyRequests = 429;

// The whole header must be a non-negative integer: "120" gives 120, while an empty header, "-5",
// "12s", a date or a number too large for int gives the default of 60.
int retryAfterSeconds(const std::string& header) {
    int seconds = 0;
    const char* end = header.data() + header.size();
    auto [p, ec] = std::from_chars(header.data(), end, seconds);
    if (ec != std::errc() || p != end || seconds < 0) return RemoteConfigService::kDefaultRetryAfterSeconds;
    return seconds;
}

// The values of a configuration document: texts as they are, anything else
// as its compact JSON text.
bool readValues(const std::string& body, std::map<std::string, std::string>& values, std::string& error) {
    // Read with the game's limits: an answer nested deeper than any of ours
    // is refused here, before its values are turned back into text.
    JsonReadFailure failure;
    const std::optional<nlohmann::json> read = readJson(body, "the configuration answer", failure);
    if (!read || !read->is_object()) {
        // Broken JSON and valid JSON of another type, such as an array, share one text; other
        // refusals, such as too deep nesting, keep the reader's own message.
        error = read || failure.syntax ? "the answer is not a JSON object" : failure.message;
        return false;
    }
    const nlohmann::json& document = *read;
    auto it = document.find(kValuesMember);
    if (it == document.end() || !it->is_object()) {
        error = "the answer has no \"values\" object";
        return false;
    }
    // A JSON true becomes "true", so boolValue treats it like the text "true". A null becomes the
    // text "null" and still hides the default for its key.
    for (const auto& [key, value] : it->items()) values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return true;
}

ServiceTask fetchFailed(const std::string& code, const std::string& text) { return ServiceTask::faulted({code, text}); }

}  // namespace

RemoteConfigService::RemoteConfigService(WebRequests& web, MainThreadQueue& queue, Log* log)
    : web_(web), queue_(queue), log_(log) {}

RemoteConfigService::~RemoteConfigService() {
    // The reply callback holds this, so a request in flight must not outlive the service.
    if (request_) web_.cancel(*request_);
}

const char* RemoteConfigService::name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: break;
    }
    return "UnavailableOther";
}

// The clock from useClock is kept by pointer and must outlive the service.
DateTime RemoteConfigService::now() const { return (clock_ ? *clock_ : ownClock_).utcNow(); }

void RemoteConfigService::log(const std::string& line) const {
    if (log_) log_->line(kLogPrefix + line);
}

// The status is settled during the call; changes made before the answer arrives don't alter it.
// The forced answer goes before the address check, which applies only to a remote source.
void RemoteConfigService::checkDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    if (forceUnavailable) status = DependencyStatus::UnavailableOther;
    else if (source_.remote() && !checkServicesAddress(source_.address).empty()) status = DependencyStatus::UnavailableMissing;
    queue_.post([done = std::move(done), status] { if (done) done(status); });
}

void RemoteConfigService::setDefaults(std::map<std::string, std::string> defaults, std::function<void(ServiceTask)> done) {
    // Replaces the earlier defaults as a whole, and reads see the new ones before done is called.
    defaults_ = std::move(defaults);
    queue_.post([done = std::move(done)] { if (done) done(ServiceTask::completed()); });
}

void RemoteConfigService::fetch(double cacheExpirationSeconds, std::function<void(ServiceTask)> done) {
    auto answerLater = [this](std::function<void(ServiceTask)> call, ServiceTask task) {
        queue_.post([call = std::move(call), task = std::move(task)] { if (call) call(task); });
    };
    if (request_ || scriptedInFlight_) {
        // The fetch in flight stays the one that counts; this one ends at
        // once and leaves the status pending.
        answerLater(std::move(done), ServiceTask::completed());
        return;
    }
    const DateTime at = now();
    // With an expiration of 3600 and a success at second 1000, a fetch at 4599 completes without
    // asking and one at 4600 asks again. This comes before the throttle check, so a fresh enough
    // success completes even while throttled.
    if (cacheExpirationSeconds > 0 && lastSuccess_ &&
        at.secondsSinceEpoch - lastSuccess_->secondsSinceEpoch < cacheExpirationSeconds) {
        answerLater(std::move(done), ServiceTask::completed());
        return;
    }
    // The throttle lapses by itself once the clock reaches throttledEndTime; a refused fetch
    // leaves info_ as it was.
    if (info_.lastFetchStatus == FetchStatus::Failure && info_.failureReason == FailureReason::Throttled &&
        at < info_.throttledEndTime) {
        answerLater(std::move(done), fetchFailed("Throttled", "fetches are throttled until " + info_.throttledEndTime.iso()));
        return;
    }
    if (script_) {
        fetchScripted(std::move(done));
        return;
    }
    const std::string url = source_.remote() ? source_.call(kConfigCall) : source_.embeddedConfigUrl();
    if (url.empty()) {
        // No source at all: a fetch that brings nothing.
        info_.lastFetchStatus = FetchStatus::Success;
        info_.fetchTime = at;
        lastSuccess_ = at;
        // Only the values from setScriptedValue are staged. If there are none, the next activate
        // empties active_ and reads fall back to the defaults.
        fetched_ = scripted_;
        hasFetched_ = true;
        answerLater(std::move(done), ServiceTask::completed());
        return;
    }
    WebRequest request;
    request.url = url;
    request.kind = WebKind::JsonDocument;
    request.headers = {"Accept: application/json"};
    request.connectTimeout = connectTimeout;
    request.totalTimeout = totalTimeout;
    fetchDone_ = std::move(done);
    // Must be copied before the status turns to Pending, since cancelFetch puts this copy back.
    infoBeforeFetch_ = info_;
    info_.lastFetchStatus = FetchStatus::Pending;
    request_ = web_.send(std::move(request), [this](const WebResponse& r) { answered(r); });
}

void RemoteConfigService::cancelFetch() {
    if (!request_ && !scriptedInFlight_) return;
    if (request_) web_.cancel(*request_);
    request_.reset();
    scriptedInFlight_ = false;
    // The canceled fetch leaves no trace in info_: a Success before it is a Success again, with
    // the same fetchTime. The callback is posted, so it never runs inside cancelFetch.
    FetchInfo before = infoBeforeFetch_.value_or(FetchInfo{});
    auto done = std::move(fetchDone_);
    fetchDone_ = {};
    info_ = before;
    queue_.post([done = std::move(done)] { if (done) done(ServiceTask::canceled()); });
}

ScriptedConfigSource& RemoteConfigService::script() {
    // Created once and never replaced, so references handed out earlier stay valid as long as the
    // service.
    if (!script_) script_.emplace();
    return *script_;
}

// The scripted source answers as a server would, a frame later.
void RemoteConfigService::fetchScripted(std::function<void(ServiceTask)> done) {
    using Outcome = ScriptedConfigSource::Outcome;
    fetchDone_ = std::move(done);
    infoBeforeFetch_ = info_;
    info_.lastFetchStatus = FetchStatus::Pending;
    WebResponse response;
    switch (script_->outcome) {
        // Nothing is posted here, so only cancelFetch ends this fetch; until then further fetches
        // complete at once without asking.
        case Outcome::Pending:
            scriptedInFlight_ = true;
            return;
        case Outcome::Canceled:
            scriptedInFlight_ = true;
            queue_.post([this] { cancelFetch(); });
            return;
        case Outcome::Fails:
            response.error = WebError::Connection;
            response.errorText = "the scripted source refused the connection";
            break;
        case Outcome::Throttled:
            // Carries an error as well as the status, and the header makes the same trip as a real
            // one: a throttleSeconds of 90 is written as "90" and parsed back by
            // retryAfterSeconds.
            response.error = WebError::Connection;
            response.errorText = "HTTP 429";
            response.status = kTooManyRequests;
            response.headers["retry-after"] = std::to_string(script_->throttleSeconds);
            break;
        case Outcome::Ok: {
            nlohmann::json values = nlohmann::json::object();
            for (const auto& [key, value] : script_->values) values[key] = value;
            response.body = nlohmann::json{{kValuesMember, values}}.dump();
            break;
        }
    }
    queue_.post([this, response = std::move(response)] { answered(response); });
}

void RemoteConfigService::answered(const WebResponse& response) {
    // Cleared first so that the done callback, run from finishFetch, can start a new fetch.
    request_.reset();
    FetchInfo info = info_;
    const DateTime at = now();
    // Tested before ok(), because the scripted throttle also sets an error and would otherwise end
    // as a plain Error with no end time to hold later fetches off.
    if (response.status == kTooManyRequests) {
        const int seconds = retryAfterSeconds(response.header("retry-after"));
        info.lastFetchStatus = FetchStatus::Failure;
        info.failureReason = FailureReason::Throttled;
        info.throttledEndTime = at.plusSeconds(seconds);
        finishFetch(info, fetchFailed("Throttled", response.errorText));
        return;
    }
    if (!response.ok()) {
        log("the fetch failed: " + response.errorText);
        info.lastFetchStatus = FetchStatus::Failure;
        // A connection error is reported as Error and "Unavailable"; other failures count as
        // Invalid and "Internal".
        info.failureReason = response.error == WebError::Connection ? FailureReason::Error : FailureReason::Invalid;
        finishFetch(info, fetchFailed(response.error == WebError::Connection ? "Unavailable" : "Internal", response.errorText));
        return;
    }
    std::map<std::string, std::string> values;
    std::string error;
    if (!readValues(response.body, values, error)) {
        log("the fetched values are ignored: " + error);
        info.lastFetchStatus = FetchStatus::Failure;
        info.failureReason = FailureReason::Invalid;
        finishFetch(info, fetchFailed("Internal", error));
        return;
    }
    // Laid over the answer last, so a scripted value wins over the source's value for the same
    // key.
    for (const auto& [key, value] : scripted_) values[key] = value;
    // Only a good answer gets here; after a failure, values fetched earlier still wait for
    // activation. The failureReason isn't reset on success, so it has meaning only beside a
    // Failure status.
    fetched_ = std::move(values);
    hasFetched_ = true;
    info.lastFetchStatus = FetchStatus::Success;
    info.fetchTime = at;
    lastSuccess_ = at;
    finishFetch(info, ServiceTask::completed());
}

void RemoteConfigService::finishFetch(FetchInfo info, ServiceTask task) {
    info_ = info;
    infoBeforeFetch_.reset();
    // Taken out before the call, with info_ already final: done may call fetch again, and the new
    // callback then isn't overwritten.
    auto done = std::move(fetchDone_);
    fetchDone_ = {};
    if (done) done(task);
}

void RemoteConfigService::activate(std::function<void(ServiceTask)> done) {
    // The flag, not the map's size, decides, so an empty answer also replaces the active values.
    // Without a new fetch the active values stay, and the task still completes.
    if (hasFetched_) {
        active_ = std::move(fetched_);
        fetched_.clear();
        hasFetched_ = false;
    }
    queue_.post([done = std::move(done)] { if (done) done(ServiceTask::completed()); });
}

std::string RemoteConfigService::stringValue(const std::string& key) const {
    // Presence decides, not content: an activated empty text hides the default.
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

bool RemoteConfigService::boolValue(const std::string& key) const {
    std::string text = stringValue(key);
    // The unsigned char parameter matters, as tolower is undefined for negative char values.
    // "TRUE" passes; "1" and "yes" don't.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

}  // namespace busrun
