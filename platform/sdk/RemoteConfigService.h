#pragma once
// The remote configuration service: defaults registered as a key -> value
// map, a fetch of the values from the services source, and the values made
// visible only when the fetched ones are activated. Every asynchronous call
// answers on the main thread, a frame or more later.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/net/WebRequests.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/ScriptedConfigSource.h"
#include "platform/sdk/ServiceTask.h"
#include "platform/sdk/ServicesSource.h"

namespace busrun {

class Log;

class RemoteConfigService {
public:
    enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
    enum class FetchStatus { Success, Failure, Pending };
    // Invalid: no fetch has succeeded or failed yet, or the answer was no
    // configuration document.
    enum class FailureReason { Invalid, Throttled, Error };

    struct FetchInfo {
        FetchStatus lastFetchStatus = FetchStatus::Failure;
        FailureReason failureReason = FailureReason::Invalid;
        DateTime throttledEndTime;  // UTC
        DateTime fetchTime;         // UTC, of the last successful fetch
    };

    // A throttling answer without Retry-After holds the fetches off this long.
    static constexpr int kDefaultRetryAfterSeconds = 60;
    static constexpr const char* kConfigCall = "/v1/config";

    RemoteConfigService(WebRequests& web, MainThreadQueue& queue, Log* log);
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;
    ~RemoteConfigService();

    void setSource(ServicesSource source) { source_ = std::move(source); }
    const ServicesSource& source() const { return source_; }
    void useClock(const Clock& clock) { clock_ = &clock; }
    // Timeouts of the configuration call, in seconds.
    double connectTimeout = 10;
    double totalTimeout = 30;
    // Set to make the dependency check answer unavailable.
    bool forceUnavailable = false;
    // A test run's own source: from the first call on, every fetch asks it.
    ScriptedConfigSource& script();

    void checkDependencies(std::function<void(DependencyStatus)> done);
    void setDefaults(std::map<std::string, std::string> defaults, std::function<void(ServiceTask)> done = {});
    // Asks the source unless the last successful fetch is younger than
    // cacheExpirationSeconds (zero: always ask) or fetches are throttled.
    void fetch(double cacheExpirationSeconds, std::function<void(ServiceTask)> done);
    // The fetch in flight ends as canceled.
    void cancelFetch();
    void activate(std::function<void(ServiceTask)> done = {});

    // A value every later successful fetch brings, over what the source
    // answers for that key (the scenario runner's stand-in for the server).
    void setScriptedValue(const std::string& key, std::string value) { scripted_[key] = std::move(value); }

    const FetchInfo& info() const { return info_; }
    // The activated value, else the default, else empty.
    std::string stringValue(const std::string& key) const;
    // True only for a boolean text ("true" in any letter case).
    bool boolValue(const std::string& key) const;

    static const char* name(DependencyStatus status);

private:
    void answered(const WebResponse& response);
    void fetchScripted(std::function<void(ServiceTask)> done);
    void finishFetch(FetchInfo info, ServiceTask task);
    DateTime now() const;
    void log(const std::string& line) const;

    WebRequests& web_;
    MainThreadQueue& queue_;
    Log* log_;
    const Clock* clock_ = nullptr;
    Clock ownClock_;
    ServicesSource source_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> scripted_;
    std::map<std::string, std::string> active_;
    bool hasFetched_ = false;
    FetchInfo info_;
    std::optional<FetchInfo> infoBeforeFetch_;
    std::optional<DateTime> lastSuccess_;
    std::optional<WebRequests::RequestId> request_;
    std::optional<ScriptedConfigSource> script_;
    // A scripted fetch that never ends is in flight.
    bool scriptedInFlight_ = false;
    std::function<void(ServiceTask)> fetchDone_;
};

}  // namespace busrun
