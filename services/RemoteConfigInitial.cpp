/*
 * Runs as a chain of service callbacks that begins in awake. Once the dependencies are available,
 * the defaults are registered, a fetch is begun and messaging is set up. A successful fetch is
 * activated, its documents are checked, and only then are the values logged and the waiting parts
 * told. The public getters read the service's values at each call, but the three document getters
 * go through the set of keys set aside, which the check fills after each activation.
 */
#include "services/RemoteConfigInitial.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/LongLived.h"
#include "platform/Runtime.h"
#include "platform/net/WebRequests.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {
namespace {

using DependencyStatus = RemoteConfigService::DependencyStatus;
using FetchStatus = RemoteConfigService::FetchStatus;
using FailureReason = RemoteConfigService::FailureReason;

// Every fetch asks the server.
constexpr double kCacheExpiration = 0;
constexpr const char* kFirstCampaign = "VRN352";
constexpr const char* kSecondCampaign = "VRN347";
constexpr const char* kPromoImageUrl = "url";
// A remote document longer than a fetched document may be is not read.
constexpr std::size_t kDocumentCap = WebRequests::kJsonCap;

// The ordered type writes the members as listed here; plain json would sort them by name.
nlohmann::ordered_json campaign(const char* name, const std::string& link) {
    return {{"campaign_name", name}, {"store_url", link}, {"promoImage_url", kPromoImageUrl}};
}

// Laid out over several lines, with CR LF ends and two-space indentation.
std::string crlfLines(const nlohmann::ordered_json& document) {
    // The dump escapes line breaks inside strings, so each '\n' in the text is a line end of the
    // layout and gets its '\r' without touching a value.
    const std::string text = document.dump(2);
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string tokenEnd(const std::string& token) {
    const std::size_t shown = RemoteConfigInitial::kTokenCharactersShown;
    // With six characters shown, "abcdefghij" gives "efghij" after the ellipsis. The size test
    // keeps the unsigned subtraction from wrapping round on a shorter token.
    return "\u2026" + (token.size() > shown ? token.substr(token.size() - shown) : token);
}

}  // namespace

void RemoteConfigInitial::awake() {
    // An instance that is not kept stops here: it asks the services for nothing and its listener
    // ids stay zero.
    if (!keepFirst(Instance, *this)) return;
    // The callbacks in this class hold a Ref and test it before use, since an answer can come
    // after the object is destroyed; a captured raw pointer would then dangle.
    Ref<RemoteConfigInitial> self(this);
    config().checkDependencies([self](DependencyStatus status) {
        if (auto* me = self.get()) me->CalledAfterSomeTime(status);
    });
}

void RemoteConfigInitial::onDestroy() {
    // Both ids are zero until InitializeMessaging sets them, so there is nothing to remove when
    // the dependencies failed or this instance was not kept.
    if (!tokenListener_ && !messageListener_) return;
    messaging().removeListener(tokenListener_);
    messaging().removeListener(messageListener_);
}

RemoteConfigService& RemoteConfigInitial::config() const { return runtime().sdk().remoteConfig; }
PushMessaging& RemoteConfigInitial::messaging() const { return runtime().sdk().push; }
void RemoteConfigInitial::log(const std::string& line) const { runtime().log().line(line); }

std::string RemoteConfigInitial::localTimeText(DateTime utc) const {
    // The offset is in minutes and the shift in seconds: an offset of 120 adds 7200 seconds.
    return runtime().culture().format(utc.plusSeconds(runtime().clock().utcOffsetMinutes() * 60LL));
}

void RemoteConfigInitial::CalledAfterSomeTime(DependencyStatus status) {
    dependencyStatus = status;
    // Any other status ends the start-up here, with no defaults registered, no fetch and no
    // messaging.
    if (status != DependencyStatus::Available) {
        log(std::string("RemoteConfigInitial failed: could not resolve all dependencies: ") +
            RemoteConfigService::name(status));
        return;
    }
    // The default app instance is the runtime's own services: nothing to get.
    registerDefaults();
    // The defaults are handed over before the fetch begins. None of these steps waits for the
    // answer of another; each reports through its own callback.
    FetchDataAsync();
    GetTokenAsync();
    InitializeMessaging();
}

std::string RemoteConfigInitial::defaultPopupCampaigns() const {
    nlohmann::ordered_json first = campaign(kFirstCampaign, firstCampaignLink);
    first["buttonText"] = "Continue";
    nlohmann::ordered_json second = campaign(kSecondCampaign, secondCampaignLink);
    second["buttonText"] = "Download Now!";
    // The inner braces become an array because their elements are objects, while the name and
    // array pair becomes an object member. The text is on one line, unlike the icon document.
    return nlohmann::ordered_json{{"xpromo_campaigns", {first, second}}}.dump();
}

std::string RemoteConfigInitial::defaultIconCampaigns() const {
    return crlfLines(nlohmann::ordered_json{
        {"xpromo_campaigns_icon", {campaign(kFirstCampaign, firstCampaignLink), campaign(kSecondCampaign, secondCampaignLink)}}});
}

void RemoteConfigInitial::registerDefaults() {
    // The two live-ops keys have no entry here. The document defaults are built by the same
    // functions that supply the fallback for a document set aside.
    std::map<std::string, std::string> defaults = {
        {_flag, "false"},
        {_flagCurrentCampain, kNoCampaign},
        {_flagXpromoCampains, defaultPopupCampaigns()},
        {_flagCurrentCampaignIconKey, kNoCampaign},
        {_flagCampaignsIconKey, defaultIconCampaigns()},
    };
    Ref<RemoteConfigInitial> self(this);
    config().setDefaults(std::move(defaults), [self](ServiceTask) {
        if (auto* me = self.get()) me->log("RemoteConfig configured and ready!");
    });
}

// Can be called again after the start. Each successful fetch activates and checks the values anew
// and raises the event again, so subscribers must bear more than one call.
void RemoteConfigInitial::FetchDataAsync() {
    log("Fetching data...");
    Ref<RemoteConfigInitial> self(this);
    config().fetch(kCacheExpiration, [self](ServiceTask task) {
        if (auto* me = self.get()) me->FetchComplete(task);
    });
}

void RemoteConfigInitial::FetchComplete(const ServiceTask& task) {
    if (task.status == ServiceTask::Status::Canceled) log("Fetch canceled.");
    else if (task.status == ServiceTask::Status::Faulted) log("Fetch encountered an error.");
    else log("Fetch completed successfully!");

    // The task's status above only chooses a log line; what happens next depends on the service's
    // own record of the last fetch.
    const RemoteConfigService::FetchInfo& info = config().info();
    switch (info.lastFetchStatus) {
        case FetchStatus::Success: {
            Ref<RemoteConfigInitial> self(this);
            // Fetched values are read only after activation, so the rest of the work waits in its
            // callback.
            config().activate([self](ServiceTask) {
                if (auto* me = self.get()) me->FetchCompleted();
            });
            return;
        }
        case FetchStatus::Failure:
            if (info.failureReason == FailureReason::Throttled)
                log("Fetch throttled until " + localTimeText(info.throttledEndTime));
            else if (info.failureReason == FailureReason::Error)
                log("Fetch failed for unknown reason");
            return;
        case FetchStatus::Pending:
            log("Latest Fetch call still pending.");
            return;
    }
}

// The fetched values are active: tell the parts that wait for them.
void RemoteConfigInitial::FetchCompleted() {
    // Must come before the logging and the event: both lead to getters that consult setAside_, and
    // would otherwise hand out text that cannot be parsed or a stale verdict from the fetch
    // before.
    setAsideUnreadableDocuments();
    log("Remote data loaded and ready (last fetch time " + localTimeText(config().info().fetchTime) + ").");
    ShowFetchData();
    // Raised on this path only, so a failed or pending fetch tells subscribers nothing.
    if (FetchCompleated.hasSubscribers()) FetchCompleated.raise();
}

void RemoteConfigInitial::ShowFetchData() {
    // Reads through the public getters, so the log shows what callers get: for a document set
    // aside, its fallback and not the fetched text.
    log(_flag + ": " + (InterstitialInDriveActive() ? "True" : "False"));
    log(_flagCurrentCampain + ": " + CurrentCampain());
    log(_flagXpromoCampains + ": " + CurrentCampainsData());
    log(_flagCurrentCampaignIconKey + ": " + CurrentCampainIcon());
    log(_flagCampaignsIconKey + ": " + CurrentCampainsIconData());
    log(_flagLiveOpsEventInfo + ": " + LiveOpsEventData());
    log(_flagLiveOpsEventName + ": " + CurrentLiveOpsEventName());
}

void RemoteConfigInitial::InitializeMessaging() {
    PushMessaging& push = messaging();
    Ref<RemoteConfigInitial> self(this);
    // The listeners are added before the topic is subscribed, so they are in place when its
    // messages begin to arrive. The ids are kept for onDestroy.
    tokenListener_ = push.addTokenListener([self](const std::string& token) {
        if (auto* me = self.get()) me->OnTokenReceived(token);
    });
    messageListener_ = push.addMessageListener([self](const PushMessage& message) {
        if (auto* me = self.get()) me->OnMessageReceived(message);
    });
    push.subscribe(_topic, [self](ServiceTask task) {
        if (auto* me = self.get()) me->LogTaskCompletion(task, "SubscribeAsync");
    });
    log("Messaging Initialized");
    // The answer is only logged; neither the listeners nor the subscription depends on it here.
    push.requestPermission([self](ServiceTask task) {
        if (auto* me = self.get()) me->LogTaskCompletion(task, "RequestPermissionAsync");
    });
}

void RemoteConfigInitial::GetTokenAsync() {
    Ref<RemoteConfigInitial> self(this);
    messaging().getToken([self](const ServiceTask& task, const std::string& token) {
        auto* me = self.get();
        // A canceled or faulted request leaves no line in the log.
        if (me && task.isCompleted()) me->log("GET TOKEN ASYNC " + tokenEnd(token));
    });
}

void RemoteConfigInitial::OnTokenReceived(const std::string& token) {
    log("Received Registration Token: " + tokenEnd(token));
}

void RemoteConfigInitial::OnMessageReceived(const PushMessage& message) {
    log("Received a new message");
    // Each part of a message is optional and logged only when present. The message id is tied to
    // the sender: without a sender, neither is logged.
    if (message.notification) {
        log("title: " + message.notification->title);
        log("body: " + message.notification->body);
        if (message.notification->channelId) log("android channel_id: " + *message.notification->channelId);
    }
    if (!message.from.empty()) {
        log("from: " + message.from);
        log("Message ID: " + message.messageId);
    }
    if (!message.link.empty()) log("link: " + message.link);
    if (!message.data.empty()) {
        log("data:");
        for (const auto& [key, value] : message.data) log("  " + key + ": " + value);
    }
}

// Returns true for a completed task only.
bool RemoteConfigInitial::LogTaskCompletion(const ServiceTask& task, const std::string& operation) {
    switch (task.status) {
        case ServiceTask::Status::Canceled:
            log(operation + " canceled.");
            return false;
        case ServiceTask::Status::Faulted:
            log(operation + " encounted an error.");
            // A code "Timeout" with the text "no answer" is logged as "Error.Timeout: no answer";
            // without a code, the text stands alone.
            for (const ServiceError& e : task.errors) log(e.code.empty() ? e.text : "Error." + e.code + ": " + e.text);
            return false;
        case ServiceTask::Status::Completed:
            log(operation + " completed");
            return true;
    }
    // Reached only by a status value outside the three cases.
    return false;
}

void RemoteConfigInitial::setAsideUnreadableDocuments() {
    // Starts afresh so that a document which was unreadable after one fetch is used again once a
    // later fetch brings a readable one.
    setAside_.clear();
    for (const std::string* key : {&_flagXpromoCampains, &_flagCampaignsIconKey, &_flagLiveOpsEventInfo}) {
        const std::string text = config().stringValue(*key);
        // An empty value is not counted as unreadable, so its getter returns the empty text and
        // not the fallback.
        if (text.empty()) continue;
        std::string why;
        // Size is tested first, so an overlong text is never parsed; one of exactly the cap still
        // is. The accept call reports bad JSON as false and does not throw.
        if (text.size() > kDocumentCap) why = "it is over " + std::to_string(kDocumentCap) + " bytes";
        else if (!nlohmann::json::accept(text)) why = "it is not valid JSON";
        if (why.empty()) continue;
        setAside_.insert(*key);
        log("The remote value of " + *key + " is ignored and its default stays: " + why);
    }
}

std::string RemoteConfigInitial::document(const std::string& key, const std::string& fallback) const {
    // The service still holds the activated text of a key set aside, so the fallback must come
    // from the caller.
    return setAside_.contains(key) ? fallback : config().stringValue(key);
}

bool RemoteConfigInitial::InterstitialInDriveActive() const { return config().boolValue(_flag); }
std::string RemoteConfigInitial::CurrentCampain() const { return config().stringValue(_flagCurrentCampain); }
std::string RemoteConfigInitial::CurrentCampainsData() const {
    return document(_flagXpromoCampains, defaultPopupCampaigns());
}
std::string RemoteConfigInitial::CurrentCampainIcon() const { return config().stringValue(_flagCurrentCampaignIconKey); }
std::string RemoteConfigInitial::CurrentCampainsIconData() const {
    return document(_flagCampaignsIconKey, defaultIconCampaigns());
}
// With an empty fallback, an event document set aside reads as empty text, which callers must take
// as no event data.
std::string RemoteConfigInitial::LiveOpsEventData() const { return document(_flagLiveOpsEventInfo, {}); }
std::string RemoteConfigInitial::CurrentLiveOpsEventName() const { return config().stringValue(_flagLiveOpsEventName); }

void RemoteConfigInitial::describe(Describe<RemoteConfigInitial>& d) {
    d.field("_topic", &RemoteConfigInitial::_topic)
        .field("firstCampaignLink", &RemoteConfigInitial::firstCampaignLink)
        .field("secondCampaignLink", &RemoteConfigInitial::secondCampaignLink)
        .operation("FetchDataAsync", &RemoteConfigInitial::FetchDataAsync)
        .operation("ShowFetchData", &RemoteConfigInitial::ShowFetchData)
        .operation("InterstitialInDriveActive", &RemoteConfigInitial::InterstitialInDriveActive)
        .operation("CurrentCampain", &RemoteConfigInitial::CurrentCampain)
        .operation("CurrentCampainsData", &RemoteConfigInitial::CurrentCampainsData)
        .operation("CurrentCampainIcon", &RemoteConfigInitial::CurrentCampainIcon)
        .operation("CurrentCampainsIconData", &RemoteConfigInitial::CurrentCampainsIconData)
        .operation("LiveOpsEventData", &RemoteConfigInitial::LiveOpsEventData)
        .operation("CurrentLiveOpsEventName", &RemoteConfigInitial::CurrentLiveOpsEventName);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(RemoteConfigInitial)
