#pragma once
// The second ad network: our local stand-in for a network that serves
// full-screen app-open ads, so that the game's app-open code meets what it
// would meet on a device. It loads simulated ads with the fill, latency and
// forced failures of its settings, shows them to a simulated viewer and
// reports when the application goes to the background and comes back.
//
// Time is the caller's: update(realSeconds) advances the network's clock on
// the main thread. Every load result and every ad notification is delivered
// from update(), at the earliest in the update after the call that caused
// it, never inside that call. Only the app-state notification is raised at
// once, because it relays an event that already arrives on the main thread.
//
// A shown ad stays on screen until the viewer closes it with closeAd(). The
// screen is shared with the device's other ad networks (see shareScreen):
// while any of them shows a full-screen ad, an app-open ad fails to present.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Event.h"
#include "platform/sdk/FullScreenSlot.h"

namespace busrun {

struct Device;
struct AppOpenSettingsRead;

// How the network behaves.
//
// Keys of a JSON document and of "key=value" overrides:
//   fillRate            0..1, the share of loads that get an ad
//   loadLatencySeconds  seconds of network time from a load to its result
//   failLoad            true: every load fails with a network error
//   failPresent         true: every show fails to present
//   expirySeconds       seconds of network time a loaded ad stays usable
//   seed                the seed of the fill and revenue draws
struct AppOpenNetworkSettings {
    static constexpr double kDefaultExpirySeconds = 4.0 * 60.0 * 60.0;

    double fillRate = 1.0;
    double loadLatencySeconds = 1.0;
    bool failLoad = false;
    bool failPresent = false;
    double expirySeconds = kDefaultExpirySeconds;
    unsigned seed = 1;

    // A key with a wrong type or value keeps its default, and a key that
    // names no setting changes nothing; both are named in the returned error
    // text (an unknown one as apply() names it). The other keys still apply.
    static AppOpenSettingsRead fromJson(const nlohmann::json& document);

    // Applies one "key=value" text; the value is JSON ("0.5", "true").
    // Returns an error, or empty text when applied; on an error the
    // settings are left as they were.
    std::string apply(std::string_view keyValue);
};

struct AppOpenSettingsRead {
    AppOpenNetworkSettings settings;
    std::string error;  // empty when every key was read
};

enum class AppOpenOrientation { Portrait, Landscape };

struct AppOpenAdRequest {
    static constexpr const char* kNonPersonalisedKey = "npa";
    static constexpr const char* kNonPersonalisedYes = "1";

    // Free-form extras; "npa" = "1" asks for non-personalised ads.
    std::map<std::string, std::string> extras;
    AppOpenOrientation orientation = AppOpenOrientation::Landscape;

    bool nonPersonalised() const;
};

// A load request as the network received it.
struct AppOpenLoadRecord {
    std::string adUnitId;
    AppOpenAdRequest request;
};

enum class AppOpenErrorCode {
    InvalidRequest,    // the ad unit identifier is empty
    NetworkError,      // the load failed on its way (forced by failLoad)
    NoFill,            // the network had no ad for this request
    AdExpired,         // shown after its expiry
    AdAlreadyUsed,     // shown a second time
    AnotherAdShowing,  // shown while another full-screen ad is on screen
    PresentFailed,     // the ad could not be presented (forced by failPresent)
};

struct AppOpenError {
    AppOpenErrorCode code;
    std::string message;
};

enum class AdValuePrecision { Unknown, Estimated, PublisherProvided, Precise };

// The revenue of one impression.
struct AdValue {
    long long valueMicros = 0;  // millionths of a currency unit
    std::string currencyCode;
    AdValuePrecision precision = AdValuePrecision::Unknown;
};

enum class AppState { Foreground, Background };
// "Foreground" or "Background".
const char* appStateName(AppState state);

struct AppOpenNetworkCore;

// A loaded app-open ad. It can be shown once; after its expiry it is no
// longer loaded and a show fails to present.
class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    AppOpenAd(const AppOpenAd&) = delete;
    AppOpenAd& operator=(const AppOpenAd&) = delete;

    // True until the ad is shown or expires, and while the network lives.
    bool isLoaded() const;
    void show();

    const std::string& adUnitId() const { return adUnitId_; }
    const AppOpenAdRequest& request() const { return request_; }
    // True for an ad asked for after the application came back from the
    // background in this run (an ad that greets a returning player); false
    // for one asked for at launch.
    bool forReturn() const { return forReturn_; }

    Event<> presented;
    Event<> impression;
    Event<AdValue> paid;
    Event<AppOpenError> failedToPresent;
    Event<> dismissed;

private:
    friend struct AppOpenNetworkCore;

    AppOpenAd(std::weak_ptr<AppOpenNetworkCore> core, std::string adUnitId, AppOpenAdRequest request, double expiresAt,
              bool forReturn);
    std::optional<AppOpenError> showProblem(double now) const;

    std::weak_ptr<AppOpenNetworkCore> core_;
    std::string adUnitId_;
    AppOpenAdRequest request_;
    double expiresAt_;
    bool forReturn_;
    // Any show uses the ad up, whether or not it then presents.
    bool shown_ = false;
};

// Exactly one of ad and error is set.
struct AppOpenLoadResult {
    std::shared_ptr<AppOpenAd> ad;
    std::optional<AppOpenError> error;
};

class AppOpenNetwork {
public:
    using LoadCompletion = std::function<void(AppOpenLoadResult)>;

    explicit AppOpenNetwork(AppOpenNetworkSettings settings = {});
    ~AppOpenNetwork();
    AppOpenNetwork(const AppOpenNetwork&) = delete;
    AppOpenNetwork& operator=(const AppOpenNetwork&) = delete;

    const AppOpenNetworkSettings& settings() const;
    // Changes apply from the next load or show on; the seed only at
    // construction.
    AppOpenNetworkSettings& settings();

    // Loads need no initialisation first: like a device's network, this one
    // starts itself on the first request. A second call changes nothing.
    void initialize();
    bool initialized() const;
    Event<> initializationComplete;

    // The result reaches done after the load latency (at once, in the next
    // update, for an invalid request).
    void load(const std::string& adUnitId, const AppOpenAdRequest& request, LoadCompletion done);
    const std::vector<AppOpenLoadRecord>& loadRequests() const;

    void update(double realSeconds);
    double clock() const;

    // The screen this network shares with the device's other ad networks;
    // alone, it has one of its own. The slot must outlive the network, and
    // is changed only while no ad of this network is on screen.
    void shareScreen(FullScreenSlot& screen);

    // The simulated viewer.
    bool adOnScreen() const;
    // The ad on screen; nullptr when none is.
    const AppOpenAd* onScreenAd() const;
    void closeAd();

    // The app-state notifier: raises appStateChanged when the state changes.
    void setForeground(bool foreground);
    AppState appState() const { return appState_; }
    Event<AppState> appStateChanged;

    // Feeds setForeground from the device's pause event until disconnect()
    // or destruction. The device must outlive the connection.
    void connect(Device& device);
    void disconnect();

private:
    std::shared_ptr<AppOpenNetworkCore> core_;
    AppState appState_ = AppState::Foreground;
    Device* device_ = nullptr;
    Subscription pauseSubscription_;
};

}  // namespace busrun
